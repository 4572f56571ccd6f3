// A data-layer source that opens the log by SQLite's own call and erases it there, past the
// Database and past the one place that decides where work on the file runs. Its in-memory database
// is no file and passes; the log's opening does not.
#include <sqlite3.h>

bool eraseTheLogApart(const char *logFile)
{
    sqlite3 *scratch = nullptr;
    sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_close(scratch);
    sqlite3 *log = nullptr;
    const bool erased = sqlite3_open_v2(logFile, &log, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                        && sqlite3_exec(log, "delete from flightlog", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(log);
    return erased;
}
