#pragma once

#include "base/listrows.h"

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// A statement typed on the query page, run on a connection of its own that cannot write.
struct UserQueryResult
{
    enum Outcome { Refused, Failed, Stopped, Ran };
    Outcome outcome = Refused;
    QString message;      // Refused: the page's message; Failed: the database's; Stopped: kStopped
    QStringList headings; // the result's column names; empty when no row came back
    ListRows rows;        // each value a plain cell, straight from the statement
};

namespace UserQuery {

inline const QString kRefused = QStringLiteral("Please issue only select statements.");
inline const QString kStopped = QStringLiteral("The query was stopped.");
// A value or row longer than the query's connection allows (ReadConnection::kQueryValueBytes).
extern const QString kTooLong;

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
// reporting form, which its text tells. keepGoing, when given, is called every few thousand steps
// of the statement; once it returns false the statement is interrupted and the outcome is Stopped.
// A statement that makes or reads a value longer than the connection allows fails with kTooLong.
UserQueryResult run(const QString &databaseFile, const QString &text, std::function<bool()> keepGoing = {});
// The same on the file of an open connection, which the run itself leaves alone.
UserQueryResult run(const Database &log, const QString &text, std::function<bool()> keepGoing = {});

} // namespace UserQuery
