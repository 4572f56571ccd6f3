/*
 * Reaches connections a test never sees by registering SQLite auto-extensions, which run on every
 * connection opened afterwards and install a progress handler, a statement trace or a row trace.
 * The callbacks read process-wide atomics that point at the owning object's function. Destructors
 * cancel the extension and clear the pointer, so connections opened earlier still call back but
 * find nothing and go on. runsStatement instead inspects one connection the caller already holds.
 */
#include "newconnections.h"

#include <QByteArray>

#include <atomic>
#include <sqlite3.h>

namespace {

// The handler in force; connections that outlive it find none and go on.
std::atomic<const std::function<bool(sqlite3 *)> *> current = nullptr;
// Read only when a connection opens, so a new step count reaches only connections opened after it
// is set.
std::atomic<int> everySteps = 4000;

int step(void *db)
{
    const std::function<bool(sqlite3 *)> *keepGoing = current.load();
    // A nonzero return makes SQLite interrupt the statement: keepGoing returning false gives 1.
    // With no handler in force the result is 0 and the statement goes on.
    return keepGoing && !(*keepGoing)(static_cast<sqlite3 *>(db)) ? 1 : 0;
}

// The prefix counted, lower case, and the count.
QByteArray countedPrefix;
// One count and one prefix for the whole process: a second StatementsOnNewConnections overwrites
// the prefix and zeroes the count of the first.
std::atomic<int> counted = 0;

int traced(unsigned, void *, void *statement, void *)
{
    if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).toLower().startsWith(countedPrefix))
        ++counted;
    return 0;
}

int tracing(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &traced, nullptr);
    return SQLITE_OK;
}

// The row handler in force; connections that outlive it find none.
std::atomic<const std::function<void(sqlite3_stmt *)> *> rowHandler = nullptr;

int rowGiven(unsigned, void *, void *statement, void *)
{
    if (const std::function<void(sqlite3_stmt *)> *each = rowHandler.load())
        (*each)(static_cast<sqlite3_stmt *>(statement));
    return 0;
}

int tracingRows(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_ROW, &rowGiven, nullptr);
    return SQLITE_OK;
}

int opened(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    // everySteps is read here, when the connection opens, so it holds for that connection's whole
    // life.
    sqlite3_progress_handler(db, everySteps, &step, db);
    return SQLITE_OK;
}

} // namespace

ProgressOnNewConnections::ProgressOnNewConnections(std::function<bool(sqlite3 *)> keepGoing, int steps)
    : m_keepGoing(std::move(keepGoing))
{
    current = &m_keepGoing;
    everySteps = steps;
    // The handler is published before registering, so the first connection opened afterwards
    // already finds it. The cast fits the function to the no-argument pointer type that
    // sqlite3_auto_extension takes.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&opened));
}

ProgressOnNewConnections::~ProgressOnNewConnections()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&opened));
    // The extension is cancelled before the pointer is cleared; connections still open then call
    // step, find null and go on.
    current = nullptr;
}

RowsOnNewConnections::RowsOnNewConnections(std::function<void(sqlite3_stmt *)> eachRow) : m_eachRow(std::move(eachRow))
{
    rowHandler = &m_eachRow;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&tracingRows));
}

RowsOnNewConnections::~RowsOnNewConnections()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&tracingRows));
    rowHandler = nullptr;
}

StatementsOnNewConnections::StatementsOnNewConnections(const QString &prefix)
{
    countedPrefix = prefix.toUtf8().toLower();
    counted = 0;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&tracing));
}

StatementsOnNewConnections::~StatementsOnNewConnections()
{
    // Connections opened meanwhile keep their trace and go on adding to counted; only the next
    // constructor zeroes it.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&tracing));
}

int StatementsOnNewConnections::count() const
{
    return counted;
}

bool runsStatement(sqlite3 *db, const char *prefix)
{
    // sqlite3_next_stmt walks every prepared statement of the connection; busy ones have been
    // stepped and not yet reset or finished. Unlike the counters, this prefix match is
    // case-sensitive.
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s) && QByteArray(sqlite3_sql(s)).startsWith(prefix))
            return true;
    return false;
}
