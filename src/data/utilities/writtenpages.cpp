#include "data/utilities/writtenpages.h"

#include "base/database.h"
#include "base/workapart.h"

#include <sqlite3.h>

bool WrittenPages::sync(const std::function<void()> &turn)
{
    sqlite3 *handle = m_db.handle();
    if (!handle || m_syncing)
        return false;
    int written = 0;
    int highest = 0;
    if (sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 0) != SQLITE_OK || written == m_written)
        return false;
    m_written = written;
    // The connection's own handle of the file: no other descriptor is opened, whose closing would
    // drop the locks SQLite holds on the file.
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    const auto synced = [file] { return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK; };
    m_syncing = true;
    const bool ok = runApartOrHere(synced, turn);
    m_syncing = false;
    return ok;
}
