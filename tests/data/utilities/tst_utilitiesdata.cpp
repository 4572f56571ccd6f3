// The Database Utilities' own writes without their window: Compress Database and the GMT offset
// update, each with the database's reason when it fails.

#include "data/import/gmtoffsets.h"
#include "data/utilities/compressdatabase.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "fulldiskconnections.h"
#include "testfiles.h"

#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

class TestUtilitiesData : public DataTest
{
    Q_OBJECT

    QStringList committed(const QString &sql) const { return committedRows(t->databasePath(), sql); }

private slots:
    void init() { startWithDatabase(); }

    // The space of deleted rows is given back and nothing stays pending.
    void compressGivesSpaceBack()
    {
        alter(t->databasePath(), {"create table pad (x)", "insert into pad values (zeroblob(2000000))", "delete from pad"});
        const qint64 before = QFileInfo(t->databasePath()).size();
        const CompressOutcome outcome = compressDatabase(t->db(), t->changes);
        QVERIFY(outcome.ok);
        QVERIFY(outcome.error.isEmpty());
        QVERIFY(QFileInfo(t->databasePath()).size() < before - 1000000);
        QVERIFY(!t->db().inTransaction());
    }

    void compressFailures()
    {
        // A pending change keeps a transaction open, inside which the file cannot be compacted.
        QVERIFY(t->db().execute("insert into categories (category) values ('x')"));
        CompressOutcome outcome = compressDatabase(t->db(), t->changes);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, QString("cannot VACUUM from within a transaction"));
        QVERIFY(t->db().rollback());

        // Another connection reading keeps the file as it is.
        Database other;
        other.setDatabaseFile(t->databasePath());
        QVERIFY(other.connect());
        sqlite3_busy_timeout(t->db().handle(), 0);
        QVERIFY(other.execute("begin"));
        QVERIFY(other.select("select count(*) from classes"));
        outcome = compressDatabase(t->db(), t->changes);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, QString("database is locked"));
        QVERIFY(!outcome.diskFull);
        QCOMPARE(compressFailure(outcome), QString("database is locked"));
    }

    // A full disk, on the connection of its own that Compress opens, is told apart; nothing of
    // the file changes.
    void compressOnAFullDisk()
    {
        alter(t->databasePath(), {"create table pad (x)", "insert into pad values (zeroblob(200000))", "delete from pad"});
        const QByteArray before = readFile(t->databasePath());
        CompressOutcome outcome;
        {
            const FullDiskForNewConnections full;
            outcome = compressDatabase(t->db(), t->changes, [] {});
        }
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, QString("database or disk is full"));
        QVERIFY(outcome.diskFull);
        QCOMPARE(readFile(t->databasePath()), before);
        QVERIFY(!t->db().inTransaction());
    }

    // All or nothing: an update that fails leaves every offset as it was and names what failed.
    void gmtOffsets_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("locked"); // another connection is writing
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("offsets"); // LHR, JFK afterwards
        QTest::addColumn<int>("yields");
        const QString cancelled = "Airports table GMT offset update\n\nError updating table. : %1  Changes cancelled.";
        // clang-format off
        QTest::newRow("updated") << QStringList({"LHR\t0", "", "QQQ\t3", "JFK\t-5.5"}) << false << "GMT offsets updated from file." << QStringList({"0", "-5.5"}) << 3;
        QTest::newRow("bad line") << QStringList({"LHR\t0", "JFK\tfive"}) << false << cancelled.arg("JFK on line 2") << QStringList({"1", "-4"}) << 1;
        QTest::newRow("locked") << QStringList({"LHR\t0"}) << true << cancelled.arg("database is locked") << QStringList({"1", "-4"}) << 0;
        // clang-format on
    }
    void gmtOffsets()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, locked);
        QFETCH(QString, message);
        QFETCH(QStringList, offsets);
        QFETCH(int, yields);
        alter(t->databasePath(), {"insert into airports (airportCode, GMToffset) values ('LHR', 1), ('JFK', -4)"});
        Database other;
        if (locked) {
            other.setDatabaseFile(t->databasePath());
            QVERIFY(other.connect());
            QVERIFY(other.execute("insert into categories (category) values ('X')"));
            sqlite3_busy_timeout(t->db().handle(), 0);
        }
        int yielded = 0;
        writeFile(t->path("gmt.txt"), lines.join('\n').toUtf8());
        QCOMPARE(updateGmtOffsets(t->db(), t->changes, t->path("gmt.txt"), [&yielded] { ++yielded; }), message);
        if (locked)
            QVERIFY(other.rollback());
        QCOMPARE(committed("select GMToffset from airports order by airportCode = 'JFK'"), offsets);
        QCOMPARE(yielded, yields);
        QVERIFY(!t->db().inTransaction());
    }

    // A line at fault is named by its number, and by its code where the code is printable text: a
    // code of any byte between two letters, the rest of its line refused. A byte outside UTF-8
    // makes the line read as Latin-1.
    void gmtOffsetsQuotePrintableCodesOnly()
    {
        const QString cancelled = "Airports table GMT offset update\n\nError updating table. : %1  Changes cancelled.";
        for (int byte = 0; byte < 256; ++byte) {
            const QByteArray line = QByteArray("A") + char(byte) + "B\tbad";
            QString expected;
            if (byte == '\t' || byte == '\n' || byte == '\r')
                expected = "A on line 1"; // the code ends at the byte
            else if ((byte >= 0x20 && byte < 0x7f) || (byte >= 0xa0 && byte != 0xad))
                expected = "A" + QString(QChar(byte)) + "B on line 1";
            else
                expected = "line 1 is not text";
            writeFile(t->path("gmt.txt"), line);
            QCOMPARE(updateGmtOffsets(t->db(), t->changes, t->path("gmt.txt"), {}), cancelled.arg(expected));
        }
    }
};

QTEST_MAIN(TestUtilitiesData)
#include "tst_utilitiesdata.moc"
