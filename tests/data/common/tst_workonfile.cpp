// Where long work on the log runs, decided in one place for Compress, the drop of the rows set
// aside, the look-up indexes, the import and a table's reload: apart on a connection of its own
// when the caller turns the loop and nothing is pending; otherwise, and when that connection
// cannot be opened, on the caller's connection, where the work is done all the same (and where a
// drop that connection could not make is made after it). A reload's
// rows left pending apart are settled by explicit steps, which turn the loop; let go, they roll
// back without a turn.

#include "base/textfile.h"
#include "base/workapart.h"
#include "data/backup/backuptables.h"
#include "data/backup/reloadfile.h"
#include "data/common/schema.h"
#include "data/import/flightlogimport.h"
#include "data/import/importconversion.h"
#include "data/utilities/compressdatabase.h"
#include "data/utilities/tablerecreation.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "newconnections.h"
#include "testfiles.h"

#include <QTest>

#include <optional>

class TestWorkOnFile : public DataTest
{
    Q_OBJECT

    QStringList committed(const QString &sql) const { return committedRows(t->databasePath(), sql); }

    // Readies the step named and gives what a query of the committed file shows once it is done.
    QStringList prepare(const QString &step)
    {
        if (step == "drop rows set aside") {
            alter(t->databasePath(), {"create table " + rowsSetAsideIn("classes") + " (x)"});
            return {"select count(*) from sqlite_master where name = '" + rowsSetAsideIn("classes") + "'", "0"};
        }
        if (step == "indexes") {
            alter(t->databasePath(), {"drop index if exists airports_airportCode_nocase"});
            return {"select count(*) from sqlite_master where name = 'airports_airportCode_nocase'", "1"};
        }
        if (step == "import") {
            writeFile(t->path("in.txt"), "2009-03-03\tBA\t3\t\t\t\t\t\t\t\t\t\t\t\n");
            return {"select fltNum from flightlog", "3"};
        }
        if (step == "reload") {
            writeFile(t->path("classes.txt"), "F\tFirst\t\nY\tEconomy\t\n");
            return {"select group_concat(class) from classes", "F,Y"};
        }
        alter(t->databasePath(), {"create table pad (x)", "insert into pad values (zeroblob(100000))", "drop table pad"});
        return {"pragma freelist_count", "0"};
    }

    // Runs the step named, with a turn; true when it says it did its work.
    bool run(const QString &step)
    {
        Database &db = t->db();
        int turns = 0;
        const auto turn = [&turns] { ++turns; };
        if (step == "compress")
            return compressDatabase(db, t->changes, turn).ok;
        if (step == "drop rows set aside")
            return dropRowsSetAside(db, "classes", turn);
        if (step == "indexes")
            return remakeLookupIndexes(db, turn);
        if (step == "import") {
            ImportSettings s;
            s.filePath = t->path("in.txt");
            for (int i = 0; i < kImportTargets; ++i)
                s.map.targets[i] = {i, true};
            s.ignoreHeaderRow = false;
            s.runStart = QDateTime(QDate(2009, 3, 14), QTime(10, 0));
            s.logPath = t->path(importLogName(s.runStart));
            return importFlightlog(db, t->changes, s, turn).imported;
        }
        ReloadFile file(BackupTables::classes(), t->path("classes.txt"), db);
        TableReplacement replacement = file.replaceRows(db, t->changes, {}, turn);
        return replacement.keep().result == ReplaceOutcome::Replaced;
    }

private slots:
    void init() { startWithDatabase(); }

    void workIsDoneWhereverItRuns_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("apartOpens");
        for (const char *step : {"compress", "drop rows set aside", "indexes", "import", "reload"})
            for (const bool opens : {true, false})
                QTest::addRow("%s, %s", step, opens ? "apart" : "no connection of its own") << QString::fromLatin1(step) << opens;
    }
    void workIsDoneWhereverItRuns()
    {
        QFETCH(QString, step);
        QFETCH(bool, apartOpens);
        // A connection of the step's own that cannot be opened: its first look at the file is
        // interrupted.
        const QStringList done = prepare(step);
        const StatementsOnNewConnections apart("");
        bool ran = false;
        {
            std::optional<ProgressOnNewConnections> refused;
            if (!apartOpens)
                refused.emplace([](sqlite3 *other) { return !runsStatement(other, "select count(*) from sqlite_master"); }, 1);
            ran = run(step);
        }
        // Apart, a connection of the step's own ran more than its first look at the file.
        QCOMPARE(apart.count() > 1, apartOpens);
        QVERIFY2(ran, qPrintable(t->db().errorMessage()));
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(committed(done.at(0)), QStringList(done.at(1)));
    }

    // Rows set aside that the connection of its own could not drop are dropped here after it.
    void aDropRefusedApartIsMadeHere()
    {
        const QStringList done = prepare("drop rows set aside");
        const StatementsOnNewConnections dropsApart("drop");
        {
            const ProgressOnNewConnections refused([](sqlite3 *other) { return !runsStatement(other, "drop"); }, 1);
            QVERIFY2(dropRowsSetAside(t->db(), "classes", [] {}), qPrintable(t->db().errorMessage()));
        }
        QCOMPARE(dropsApart.count(), 1);
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(committed(done.at(0)), QStringList(done.at(1)));
    }

    // A reload that leaves fewer rows than the table held is pending on its own connection, the
    // work under way, until it is settled: rollBack() lets the windows paint while it runs;
    // let go unsettled, it rolls back where it is, without a turn. Either way the table keeps its
    // rows and the work has ended.
    void aPendingReloadIsSettledByItsOwnStep_data()
    {
        QTest::addColumn<bool>("explicitly");
        QTest::newRow("rollBack()") << true;
        QTest::newRow("let go") << false;
    }
    void aPendingReloadIsSettledByItsOwnStep()
    {
        QFETCH(bool, explicitly);
        alter(t->databasePath(), {"insert into classes values ('A','a',''),('B','b',''),('C','c','')"});
        writeFile(t->path("classes.txt"), "A\ta\t\n");
        int pauses = 0;
        int pausesWhenSettled = -1;
        {
            ReloadFile file(BackupTables::classes(), t->path("classes.txt"), t->db());
            TableReplacement replacement = file.replaceRows(t->db(), t->changes, {}, [&pauses] { ++pauses; });
            QVERIFY(replacement.isPending());
            QVERIFY(WorkApart::running());
            pausesWhenSettled = pauses;
            if (explicitly)
                replacement.rollBack();
        }
        QCOMPARE(pauses > pausesWhenSettled, explicitly);
        QVERIFY(!WorkApart::running());
        QCOMPARE(committed("select group_concat(class) from classes"), QStringList("A,B,C"));
    }
};

QTEST_MAIN(TestWorkOnFile)
#include "tst_workonfile.moc"
