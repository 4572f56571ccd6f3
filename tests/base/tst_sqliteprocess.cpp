// SQLite's process-wide settings: made before the first connection and in force on every one;
// made too late, they are refused and the refusal is reported.

#include "base/database.h"
#include "base/sqliteprocess.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

constexpr int kPageBytes = 4096;

qint64 memoryUsed()
{
    return sqlite3_memory_used();
}

} // namespace

class TestSqliteProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The program's loading made them, before anything started SQLite.
    void settingsAreMadeBeforeTheFirstConnection()
    {
        QVERIFY2(SqliteProcess::configure().ok(), qPrintable(SqliteProcess::configure().message));
    }

    // Once SQLite runs, the same settings are refused: the outcome says which and why, and the
    // first outcome, which the program goes by, stays.
    void settingsMadeLateAreRefusedAndReported()
    {
        Database db;
        db.setDatabaseFile(QString());
        QVERIFY(db.connect());
        const SqliteProcess::Outcome late = SqliteProcess::apply();
        QCOMPARE(late.code, SQLITE_MISUSE);
        QVERIFY(!late.ok());
        QVERIFY2(late.message.contains(QLatin1String("SQLITE_CONFIG_PMASZ")) && late.message.contains(QLatin1String("misuse")),
                 qPrintable(late.message));
        QVERIFY(SqliteProcess::configure().ok());
    }

    // A connection's page cache takes its pages one by one as they are read, with no block of
    // pages taken up front: opening a log and reading its first page takes less than SQLite's
    // first block of 20 pages would.
    void pageCacheTakesNoBlockUpFront()
    {
        const QString path = m_dir.filePath(QStringLiteral("pages.db"));
        {
            Database writer;
            writer.setDatabaseFile(path);
            QVERIFY(writer.createDatabaseFile());
            QVERIFY(writer.execute(QStringLiteral("create table t (a)")));
            QVERIFY(writer.commit());
        }
        const qint64 before = memoryUsed();
        Database db;
        db.setDatabaseFile(path);
        QVERIFY(db.connectReadOnly()); // reads the schema's page
        const qint64 growth = memoryUsed() - before;
        QVERIFY2(growth < 20 * kPageBytes, qPrintable(QString::number(growth)));
    }

    // A sort on a connection with a small page cache writes its sorted runs to a temporary file
    // once they hold kSortPages pages: its memory at its peak stays below twice that, which
    // SQLite's own runs of 250 pages would exceed.
    void sortKeepsFewPagesInMemory()
    {
        Database db;
        db.setDatabaseFile(QString());
        QVERIFY(db.connect());
        QVERIFY(db.execute(QStringLiteral("pragma page_size = %1").arg(kPageBytes)));
        QVERIFY(db.execute(QStringLiteral("pragma cache_size = -16")));
        const qint64 before = memoryUsed();
        sqlite3_int64 current = 0, peak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 1);
        qint64 rows = 0;
        {
            // About 2.5 MB of keys in random order.
            Query q = db.query(QStringLiteral("with recursive c(i) as (select 1 union all select i + 1 from c where i < 20000) "
                                              "select randomblob(100) as x from c order by x"));
            while (q.next())
                ++rows;
            QVERIFY(q.ok());
        }
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 0);
        QCOMPARE(rows, 20000);
        const qint64 growth = peak - before;
        QVERIFY2(growth < 2 * SqliteProcess::kSortPages * kPageBytes, qPrintable(QString::number(growth)));
    }
};

QTEST_GUILESS_MAIN(TestSqliteProcess)
#include "tst_sqliteprocess.moc"
