// The read-only connections that reports and free queries run on: each set up as its use needs,
// unable to change the log, and a step that fails reported with SQLite's text.

#include "base/database.h"
#include "data/common/readconnection.h"
#include "dbfixtures.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using Use = ReadConnection::Use;
// Registering Use lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ReadConnection::Use)

class TestReadConnection : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A log of three flights, padded with a blob of padBytes so that the file has about that size.
    QString makeLog(const QString &name, qint64 padBytes = 0)
    {
        // m_dir lives as long as the test object, and rows reuse the same file names, so the old
        // file is removed and each row starts from a fresh log.
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        Database db;
        db.setDatabaseFile(path);
        if (!db.createDatabaseFile())
            return QString();
        // The && chain stops at the first step that fails, and makeLog then returns an empty path,
        // which callers check with QVERIFY. The padding blob is bound as zeroblob(?), so a
        // padBytes of 12'000'000 grows the file to about 12 MB.
        const bool ok = db.execute(QStringLiteral("create table flightlog (fltMiles integer)"))
                        && db.execute(QStringLiteral("insert into flightlog values (100), (200), (300)"))
                        && (padBytes == 0
                            || (db.execute(QStringLiteral("create table pad (b)"))
                                && db.execute(QStringLiteral("insert into pad values (zeroblob(?))"), {padBytes})))
                        && db.commit();
        return ok ? path : QString();
    }

    // Passing -1 as the new setting only reads the current one into value. If the call writes
    // nothing, the -1 comes back.
    static int dbConfig(Database &db, int option)
    {
        int value = -1;
        sqlite3_db_config(db.handle(), option, -1, &value);
        return value;
    }

private slots:
    void setUpForItsUse_data()
    {
        QTest::addColumn<Use>("use");
        QTest::addColumn<qint64>("logBytes");
        QTest::addColumn<QStringList>("pragmas");  // each read on the connection...
        QTest::addColumn<QStringList>("expected"); // ...gives this
        const QStringList common = {"pragma busy_timeout"};
        const QStringList commonValues = {QString::number(Database::kBusyTimeoutMs)};
        // For a query, the log itself is the connection's main database, as the database_list row
        // shows. A cache_size of -768 is SQLite's form for 768 KiB.
        QTest::newRow("query") << Use::Query << qint64(0) << common + QStringList{"pragma cache_size", "pragma database_list"}
                               << commonValues + QStringList{"-768", "0|main|" + m_dir.filePath("query.db")};
        // The report's own database holds the sorter's pages: their size follows the log's.
        QTest::newRow("report, small log") << Use::Report << qint64(0)
                                           << common
                                                  + QStringList{"pragma main.page_size", "pragma main.cache_size",
                                                                "pragma log.cache_size"}
                                           << commonValues + QStringList{"1024", "-16", "-768"};
        // A 12 MB log gives the report database a page_size of 2048, where a small log gives 1024.
        QTest::newRow("report, log of 12 MB")
            << Use::Report << qint64(12'000'000) << QStringList{"pragma main.page_size"} << QStringList{"2048"};
    }

    void setUpForItsUse()
    {
        QFETCH(Use, use);
        QFETCH(qint64, logBytes);
        QFETCH(QStringList, pragmas);
        QFETCH(QStringList, expected);
        const QString path = makeLog(use == Use::Query ? QStringLiteral("query.db") : QStringLiteral("report.db"), logBytes);
        QVERIFY(!path.isEmpty());
        Database db;
        QVERIFY2(ReadConnection::open(db, path, use), qPrintable(db.errorMessage()));
        for (qsizetype i = 0; i < pragmas.size(); ++i)
            QCOMPARE(rows(db, pragmas[i]).join(QLatin1Char(',')), expected[i]);
        // The log is read, with extension loading off and the schema guarded.
        QCOMPARE(rows(db, QStringLiteral("select sum(fltMiles) from flightlog")), QStringList{"600"});
        // 0 means extension loading is off and 1 means defensive mode is on, as read back through
        // dbConfig.
        QCOMPARE(dbConfig(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION), 0);
        QCOMPARE(dbConfig(db, SQLITE_DBCONFIG_DEFENSIVE), 1);
    }

    void writesAreRefused_data()
    {
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("statement");
        // Every statement is tried under both uses. The schema prefix follows where each use holds
        // the log: main for a query, log for a report.
        for (const Use use : {Use::Query, Use::Report}) {
            const char *name = use == Use::Query ? "query" : "report";
            const QString schema = use == Use::Query ? QStringLiteral("main.") : QStringLiteral("log.");
            for (const QString &statement :
                 {QStringLiteral("delete from flightlog"), QStringLiteral("insert into flightlog values (1)"),
                  QStringLiteral("update flightlog set fltMiles = 0"), "create table " + schema + "extra (a)",
                  "drop table " + schema + "flightlog", "pragma " + schema + "user_version = 7"})
                QTest::addRow("%s: %s", name, qPrintable(statement)) << use << statement;
        }
    }

    void writesAreRefused()
    {
        QFETCH(Use, use);
        QFETCH(QString, statement);
        const QString path = makeLog(QStringLiteral("write.db"));
        QVERIFY(!path.isEmpty());
        {
            Database db;
            QVERIFY(ReadConnection::open(db, path, use));
            // A write counts as refused if either the execute or the commit fails.
            QVERIFY(!db.execute(statement) || !db.commit());
        }
        // The connection closed at the end of the block above, so committedRows reads the file as
        // stored. Its three rows, its single table and a user_version of 0 must all be unchanged.
        QCOMPARE(committedRows(path, QStringLiteral("select group_concat(fltMiles) from flightlog")), QStringList{"100,200,300"});
        QCOMPARE(committedRows(path, QStringLiteral("select count(*) from sqlite_master")), QStringList{"1"});
        QCOMPARE(committedRows(path, QStringLiteral("pragma user_version")), QStringList{"0"});
    }

    // Each step that fails leaves no connection, and SQLite's text for that step.
    void failingStepIsReported_data()
    {
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // For the same missing file the two uses get different SQLite texts, and only the start of
        // each text is compared.
        QTest::newRow("query, missing file") << Use::Query << "missing.db"
                                             << "unable to open database file";
        QTest::newRow("report, missing file") << Use::Report << "missing.db"
                                              << "unable to open database";
        QTest::newRow("query, not a database") << Use::Query << "text.db"
                                               << "file is not a database";
        QTest::newRow("report, not a database") << Use::Report << "text.db"
                                                << "file is not a database";
    }

    void failingStepIsReported()
    {
        QFETCH(Use, use);
        QFETCH(QString, file);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(file);
        // 300 copies of a 17-byte text line make a 5100-byte file that is not a database.
        if (file == QLatin1String("text.db"))
            writeFile(path, QByteArray("not a flight log\n").repeated(300));
        Database db;
        QVERIFY(!ReadConnection::open(db, path, use));
        QVERIFY(!db.isOpen());
        QVERIFY(db.error());
        QVERIFY2(db.errorMessage().startsWith(message), qPrintable(db.errorMessage()));
        // The failed open must not have created the missing file. This is checked in every row,
        // the text.db rows included.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.db"))));
    }
};

QTEST_GUILESS_MAIN(TestReadConnection)
#include "tst_readconnection.moc"
