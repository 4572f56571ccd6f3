#pragma once

#include "base/database.h"

#include <QString>
#include <QStringList>

// Reading and changing test databases outside the application.

// Runs the statements on the database file through a connection of its own and commits them,
// behind the application's back. A statement that fails fails the test.
void alter(const QString &databasePath, const QStringList &statements);

// Runs tests/fixtures/flightlog/smalllog.sql (one statement a line, "--" starts a comment line)
// into the database file, committed.
void loadFixture(const QString &databasePath);

// Every row of a query, its values joined by "|", NULL written as <NULL>; a query that fails gives
// one row naming the error.
QStringList rows(Database &db, const QString &sql);

// The rows of a query as another connection to the database file sees them: only what was committed.
QStringList committedRows(const QString &databasePath, const QString &sql);

// Counts the statements that the connection runs whose text begins with a prefix (case ignored),
// while it lives. Several counters on one connection each count their own.
class StatementCounter
{
public:
    StatementCounter(Database &db, const QString &prefix);
    ~StatementCounter();
    int count() const { return m_count; }

private:
    static int traced(unsigned type, void *context, void *statement, void *);
    Database &m_db;
    QByteArray m_prefix;
    int m_count = 0;
};
