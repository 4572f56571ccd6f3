#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A statement typed on the query page, run on a connection of its own that cannot write.
struct UserQueryResult
{
    enum Outcome { Refused, Failed, Ran };
    Outcome outcome = Refused;
    QString message;       // Refused: the page's message; Failed: the database's
    QStringList headings;  // the result's column names; empty when no row came back
    QVector<QStringList> rows;
};

namespace UserQuery {

inline const QString kRefused = QStringLiteral("Please issue only select statements.");

// Only a text whose first six characters after trimming are "select" or "pragma" (case ignored).
bool accepted(const QString &text);

// Runs the trimmed text once on a read-only connection to the database file, opened for the run
// and closed after it. A statement that would write is refused before it runs.
UserQueryResult run(const QString &databaseFile, const QString &text);

} // namespace UserQuery
