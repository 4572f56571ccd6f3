/*
 * Helpers that read and change a test database through connections separate from the
 * application's. alter opens its own Database, runs the statements and commits them. loadFixture
 * reads a SQL file and passes its lines to alter. rows flattens a query into strings, and
 * committedRows runs it on a new connection so only committed data shows. StatementCounter uses
 * SQLite's statement trace: counters on one connection share a map entry keyed by the connection
 * handle, the first one installs the callback and the last one removes it.
 */
#include "dbfixtures.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <vector>

void alter(const QString &databasePath, const QStringList &statements)
{
    Database db;
    db.setDatabaseFile(databasePath);
    // QVERIFY returns from alter on failure, so after a failed connect or statement the commit is
    // never reached.
    QVERIFY(db.connect());
    for (const QString &sql : statements)
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage() + QStringLiteral(": ") + sql));
    QVERIFY(db.commit());
}

void loadFixture(const QString &databasePath)
{
    QFile file(QStringLiteral(VEXA_FIXTURES_DIR "/flightlog/smalllog.sql"));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    QStringList statements;
    // Each line is taken as one whole statement, trimmed first so indented comment lines are
    // skipped too; a statement spread over two lines would reach alter as two fragments and fail
    // there.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString sql = line.trimmed();
        if (!sql.isEmpty() && !sql.startsWith(QLatin1String("--")))
            statements << sql;
    }
    alter(databasePath, statements);
}

QStringList rows(Database &db, const QString &sql)
{
    QStringList out;
    auto rs = db.select(sql);
    if (!rs)
        return {QStringLiteral("query failed: ") + db.errorMessage()};
    for (; !rs->eof(); rs->moveNext()) {
        QStringList values;
        // Field indexes run from 1 to fieldCount inclusive; a row (1, NULL, 'x') becomes
        // "1|<NULL>|x".
        for (int i = 1; i <= rs->fieldCount(); ++i)
            values << (rs->idxField(i).isNull() ? QStringLiteral("<NULL>") : rs->idxField(i).stringValue());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList committedRows(const QString &databasePath, const QString &sql)
{
    Database db;
    db.setDatabaseFile(databasePath);
    // A failed connect gives one "no database" row instead of failing the test.
    if (!db.connect())
        return {QStringLiteral("no database")};
    return rows(db, sql);
}

namespace {

// SQLite keeps one trace callback per connection: the counters of each connection are called, in
// turn, from the one callback it gets.
std::mutex g_countersMutex;
std::map<sqlite3 *, std::vector<StatementCounter *>> g_counters;

} // namespace

// The prefix is stored as lower-case UTF-8 so traced can compare it with the statement text after
// lower-casing that too.
StatementCounter::StatementCounter(Database &db, const QString &prefix) : m_db(db), m_prefix(prefix.toUtf8().toLower())
{
    const std::lock_guard lock(g_countersMutex);
    std::vector<StatementCounter *> &counters = g_counters[m_db.handle()];
    counters.push_back(this);
    // Only the first counter on a connection installs the callback, and the handle is passed as
    // its context so traced can find that connection's counters.
    if (counters.size() == 1)
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &StatementCounter::traced, m_db.handle());
}

StatementCounter::~StatementCounter()
{
    const std::lock_guard lock(g_countersMutex);
    std::vector<StatementCounter *> &counters = g_counters[m_db.handle()];
    // Only this counter leaves; the others on the same connection go on counting.
    std::erase(counters, this);
    if (counters.empty()) {
        g_counters.erase(m_db.handle());
        // The last counter removes the entry and the trace, so a later connection that gets the
        // same handle starts with no counters.
        sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
    }
}

int StatementCounter::traced(unsigned, void *context, void *statement, void *)
{
    // The trace fires each time a statement starts running, so one prepared statement run three
    // times counts three. A prefix "Insert" stored as "insert" matches "INSERT INTO t ...".
    const QByteArray sql = QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).toLower();
    const std::lock_guard lock(g_countersMutex);
    for (StatementCounter *counter : g_counters[static_cast<sqlite3 *>(context)])
        if (sql.startsWith(counter->m_prefix))
            ++counter->m_count;
    return 0;
}
