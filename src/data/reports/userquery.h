#pragma once

#include "base/listrows.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class Database;
struct sqlite3;

// A statement typed on the query page, run on a connection of its own that cannot write.
struct UserQueryResult
{
    // Cut: the statement ran until its next row would have taken the query past the memory it may
    // take, then it was stopped; the rows read are kept.
    enum Outcome { Refused, Failed, Stopped, Cut, Ran };
    Outcome outcome = Refused;
    // Refused: the page's message; Failed: the database's; Stopped: kStopped; Cut: cutMessage()
    QString message;
    QStringList headings; // the result's column names; empty when no row came back
    ListRows rows;        // each value a plain cell, straight from the statement
};

namespace UserQuery {

// Stops a run from another thread than the one running it: the run's progress handler reads the
// flag, and the statement on the run's connection is interrupted at once, also while it is being
// compiled, which calls no progress handler. Meant for one run.
class Stop
{
public:
    // From any thread, any number of times; a run asked to stop before it starts does not start.
    void request();
    bool requested() const { return m_requested.load(); }

    // The run's own: the connection it compiles and steps on, from its opening to its closing
    // (null), so that request() can interrupt it and never touches it once closed.
    void watch(sqlite3 *db);

private:
    std::atomic<bool> m_requested = false;
    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
};

inline const QString kRefused = QStringLiteral("Please issue only select statements.");
inline const QString kStopped = QStringLiteral("The query was stopped.");
// A value or row longer than the query's connection allows (ReadConnection::kQueryValueBytes).
extern const QString kTooLong;
// The most memory a query may take: the text of its rows together with what SQLite holds to make
// them. Past it, the query stops with the rows read. Each value may take up to
// ReadConnection::kQueryValueBytes.
inline constexpr qint64 kMostRowsBytes = 300'000'000;
// Says that a query was stopped once it needed more than mostBytes, with this many rows read and
// listed; with none, that it gives no rows.
QString cutMessage(qsizetype rows, qint64 mostBytes);

// Only a text whose first six characters after trimming are "select" or "pragma" (case ignored).
bool accepted(const QString &text);

// A pragma in a form that only reports: a setting read without an argument, a list of the
// database's parts, a check, or a table or index described by the name in its argument. A setting
// given a value (with "=" or an argument) would change the connection or, for the heap limits, the
// whole process; an action (optimize, a checkpoint) does more than report: both are refused.
bool reportingPragma(const QString &text);

// Runs the text, trimmed of white space, once on a read-only connection to the database file,
// opened for the run and closed after it. The statement is compiled once: a select that would
// write (sqlite3_stmt_readonly false) is refused before it runs, and so is a pragma in any but a
// reporting form, which its text tells. Once stop, when given, is requested the statement is
// interrupted and the outcome is Stopped, whatever the statement had done by then. A statement
// that makes or reads a value longer than the connection allows fails with kTooLong, printf()
// and format() included. From its first step the statement and its rows take at most mostBytes
// (SqliteProcess::ThreadMemoryLimit): a row that would pass it is not read and the statement is
// stopped, the outcome Cut with the rows read before it, or Failed with cutMessage(0) when none was.
UserQueryResult run(const QString &databaseFile, const QString &text, Stop *stop = nullptr, qint64 mostBytes = kMostRowsBytes);
// The same on the file of an open connection, which the run itself leaves alone. With turn, the
// whole run (the opening, the compiling, the steps and the reading of the rows) goes on a thread
// of its own while turn is called here every few ms, so that the caller can let the windows paint
// and take a request to stop meanwhile.
UserQueryResult run(const Database &log, const QString &text, Stop *stop = nullptr, const std::function<void()> &turn = {},
                    qint64 mostBytes = kMostRowsBytes);

} // namespace UserQuery
