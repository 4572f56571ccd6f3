#pragma once

#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// While it lives, every connection this process opens (on any thread) calls keepGoing with itself
// every `steps` steps of SQLite's machine, as a progress handler: returning false interrupts the
// connection's statement. It reaches the connections a step opens for itself, which a test cannot
// get hold of otherwise. keepGoing may run on another thread than the test's.
class ProgressOnNewConnections
{
public:
    explicit ProgressOnNewConnections(std::function<bool(sqlite3 *)> keepGoing, int steps = 4000);
    ~ProgressOnNewConnections();
    ProgressOnNewConnections(const ProgressOnNewConnections &) = delete;
    ProgressOnNewConnections &operator=(const ProgressOnNewConnections &) = delete;

private:
    std::function<bool(sqlite3 *)> m_keepGoing;
};

// Counts the statements whose text begins with a prefix (case ignored) that the connections this
// process opens while it lives run, on any thread: the connections a step opens for itself, as
// StatementCounter counts those of one connection.
class StatementsOnNewConnections
{
public:
    explicit StatementsOnNewConnections(const QString &prefix);
    ~StatementsOnNewConnections();
    StatementsOnNewConnections(const StatementsOnNewConnections &) = delete;
    StatementsOnNewConnections &operator=(const StatementsOnNewConnections &) = delete;
    int count() const;
};

// While it lives, every connection this process opens (on any thread) calls eachRow with the
// statement each time one of its statements gives a row, on the thread that steps it.
class RowsOnNewConnections
{
public:
    explicit RowsOnNewConnections(std::function<void(sqlite3_stmt *)> eachRow);
    ~RowsOnNewConnections();
    RowsOnNewConnections(const RowsOnNewConnections &) = delete;
    RowsOnNewConnections &operator=(const RowsOnNewConnections &) = delete;

private:
    std::function<void(sqlite3_stmt *)> m_eachRow;
};

// Whether a statement whose text starts with prefix is running on the connection.
bool runsStatement(sqlite3 *db, const char *prefix);
