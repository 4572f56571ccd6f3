// The re-creation's statements without the application: setting a table's rows aside and dropping
// it, creating it anew, giving it back its rows, and re-creating timePrefs, each against a database
// file, with the database's reason when it fails and nothing pending afterwards.

#include "data/common/changenotice.h"
#include "data/common/schema.h"
#include "data/utilities/tablerecreation.h"
#include "data/utilities/writtenpages.h"
#include "dbfixtures.h"
#include "filesyncs.h"
#include "newconnections.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

const QString kTables = "select name from sqlite_master where type = 'table' order by name";
const QString kSetAside = "select count(*) from sqlite_master where name = 'vexa_previous_classes'";

} // namespace

class TestTableRecreation : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    Database db;
    ChangeNotice changes;

    QStringList committed(const QString &sql) const { return committedRows(path, sql); }

    // A commit that fails: a row that breaks a deferred foreign key is pending.
    void pendingRowThatFailsTheCommit()
    {
        QCOMPARE(sqlite3_exec(db.handle(), "pragma foreign_keys = on", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(db.execute("create temp table parent (id integer primary key)"));
        QVERIFY(db.execute("create temp table child (id references parent (id) deferrable initially deferred)"));
        QVERIFY(db.execute("insert into child values (7)"));
    }

    static int refuseTimePrefsInsert(void *, int action, const char *table, const char *, const char *, const char *)
    {
        return action == SQLITE_INSERT && qstrcmp(table, "timePrefs") == 0 ? SQLITE_DENY : SQLITE_OK;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath("VexaDB.rbd");
        db.setDatabaseFile(path);
        QVERIFY(db.createDatabaseFile());
        db.close();
        // classes in an older structure: a column the new one lacks, and one it has not.
        alter(path, {"create table classes (class VarChar, oldColumn VarChar, className VarChar)",
                     "insert into classes values ('F', 'gone', 'First')", "insert into classes values ('Y', 'gone', 'Economy')",
                     Schema::timePrefs, Schema::insertTimeFormat("12")});
        QVERIFY(db.connect());
    }
    void cleanup()
    {
        db.close();
        dir.reset();
    }

    // The steps of a table whose reload was declined: its rows come back in the new structure.
    void declinedReloadKeepsTheRows()
    {
        const RecreationStep setAside = setAsideAndDropTable(db, "classes");
        QVERIFY(setAside.ok);
        QCOMPARE(setAside.keptIn, QString("vexa_previous_classes"));
        QVERIFY(db.inTransaction());
        QCOMPARE(rows(db, kTables), QStringList({"timePrefs", "vexa_previous_classes"}));
        QCOMPARE(committed(kTables), QStringList({"classes", "timePrefs"}));
        QVERIFY(createTableAnew(db, Schema::classes).ok);
        const PreviousRowsOutcome restored = restorePreviousRows(db, "classes", Schema::classes);
        QCOMPARE(int(restored.result), int(PreviousRowsOutcome::Restored));
        QVERIFY(!db.inTransaction());
        QCOMPARE(committed("select lower(sql) from sqlite_master where name = 'classes'"),
                 QStringList(Schema::classes.toLower()));
        QCOMPARE(committed("select * from classes order by rowid"), QStringList({"F|First|<NULL>", "Y|Economy|<NULL>"}));

        QCOMPARE(committed(kSetAside), QStringList("1"));
        QVERIFY(dropRowsSetAside(db, "classes"));
        QCOMPARE(committed(kSetAside), QStringList("0"));
        QVERIFY(!db.inTransaction());
    }

    // A long table is set aside at once and given back a step of rows at a time, yielding after
    // each step: every row, in its order, over gaps between rowids.
    void longTableGoesInSteps()
    {
        const int steps = 3;
        QVERIFY(db.execute(QString("insert into classes (rowid, class) with recursive n(i) as (select 3 union all "
                                   "select i + 1 from n where i < %1) select 3 * i, 'c' || i from n")
                               .arg(steps * kRecreationRowsPerStep)));
        QVERIFY(db.commit());
        const QString inOrder = "select count(*) from classes where class = 'c' || rowid";
        int yields = 0;
        QVERIFY(setAsideAndDropTable(db, "classes", [&yields] { ++yields; }).ok);
        QCOMPARE(yields, 0);
        QVERIFY(createTableAnew(db, Schema::classes).ok);
        yields = 0;
        const PreviousRowsOutcome restored = restorePreviousRows(db, "classes", Schema::classes, [&yields] { ++yields; });
        QCOMPARE(int(restored.result), int(PreviousRowsOutcome::Restored));
        QCOMPARE(yields, steps);
        QCOMPARE(committed("select count(*) from classes"), QStringList(QString::number(steps * kRecreationRowsPerStep)));
        QCOMPARE(committed("select class, className from classes where rowid in (1, 2)"), QStringList({"F|First", "Y|Economy"}));
        QCOMPARE(committed(inOrder), QStringList(QString::number(steps * kRecreationRowsPerStep - 2)));
    }

    // The rows set aside are dropped on a connection of their own while the caller's pause runs, this
    // connection running no statement that frees them; where that connection cannot drop them, they
    // are dropped here.
    void rowsSetAsideGoApart_data()
    {
        QTest::addColumn<bool>("apartFails");
        QTest::newRow("apart") << false;
        QTest::newRow("refused apart") << true;
    }
    void rowsSetAsideGoApart()
    {
        QFETCH(bool, apartFails);
        QVERIFY(setAsideAndDropTable(db, "classes").ok);
        QVERIFY(createTableAnew(db, Schema::classes).ok);
        QCOMPARE(int(restorePreviousRows(db, "classes", Schema::classes).result), int(PreviousRowsOutcome::Restored));
        const StatementCounter dropsHere(db, "drop");
        const StatementsOnNewConnections dropsApart("drop");
        const ProgressOnNewConnections refuse(
            [apartFails](sqlite3 *other) { return !apartFails || !runsStatement(other, "drop"); }, 1);
        int pauses = 0;
        QVERIFY(dropRowsSetAside(db, "classes", [&pauses] { ++pauses; }));
        QVERIFY(pauses >= 1);
        QCOMPARE(dropsApart.count(), 1);
        QCOMPARE(dropsHere.count(), apartFails ? 1 : 0);
        QCOMPARE(committed(kSetAside), QStringList("0"));
        QCOMPARE(committed("select * from classes order by rowid"), QStringList({"F|First|<NULL>", "Y|Economy|<NULL>"}));
        QVERIFY(!db.inTransaction());
    }

    // Rows a broken-off re-creation left set aside give way: the reload is held to the rows the
    // table holds now.
    void rowsLeftSetAsideGiveWay()
    {
        alter(path, {"create table vexa_previous_classes (class VarChar)", "insert into vexa_previous_classes values ('old')"});
        const RecreationStep setAside = setAsideAndDropTable(db, "classes", [] {});
        QVERIFY(setAside.ok);
        QCOMPARE(rows(db, "select class from " + setAside.keptIn + " order by rowid"), QStringList({"F", "Y"}));
        QVERIFY(createTableAnew(db, Schema::classes).ok);
        QCOMPARE(int(restorePreviousRows(db, "classes", Schema::classes).result), int(PreviousRowsOutcome::Restored));
        QCOMPARE(committed("select class from classes order by rowid"), QStringList({"F", "Y"}));
    }

    // Pages a pending transaction wrote to the file (its cache spilled) are synced, and so are those
    // of a commit; with nothing written since, nothing is.
    void writtenPagesAreSynced()
    {
        QVERIFY(db.execute("pragma cache_size = 10"));
        WrittenPages written(db);
        int syncs = 0;
        // The file is synced by sync() alone, and by the commit.
        auto synced = [&](bool expected, int count) {
            const int before = syncs;
            return written.sync() == expected && syncs - before == count;
        };
        {
            const FileSyncs counted(db, [&syncs] { ++syncs; });
            QVERIFY(synced(false, 0));
            QVERIFY(db.execute("insert into classes (class, className) with recursive n(i) as (select 1 union all select i + 1 "
                               "from n where i < 20000) select i, printf('%.100c', 'x') from n"));
            QVERIFY(synced(true, 1));
            QVERIFY(synced(false, 0));
            QVERIFY(db.commit());
            QVERIFY(syncs >= 2);
            // With pause, the sync runs while pause does; a sync asked for from pause is left alone.
            int pauses = 0;
            bool nestedRefused = true;
            const int before = syncs;
            QVERIFY(written.sync([&] {
                ++pauses;
                nestedRefused = nestedRefused && !written.sync();
            }));
            QVERIFY(pauses >= 1);
            QVERIFY(nestedRefused);
            QCOMPARE(syncs - before, 1);
            QVERIFY(synced(false, 0));
        }
        db.close();
        QVERIFY(!written.sync());
    }

    // A reload that rolled back has brought the old table back: it is dropped and created anew.
    void rolledBackReloadKeepsTheRows()
    {
        QVERIFY(setAsideAndDropTable(db, "classes").ok);
        QVERIFY(createTableAnew(db, Schema::classes).ok);
        QVERIFY(db.rollback());
        const PreviousRowsOutcome restored = restorePreviousRows(db, "classes", Schema::classes);
        QCOMPARE(int(restored.result), int(PreviousRowsOutcome::Restored));
        QCOMPARE(committed("select lower(sql) from sqlite_master where name = 'classes'"),
                 QStringList(Schema::classes.toLower()));
        QCOMPARE(committed("select * from classes order by rowid"), QStringList({"F|First|<NULL>", "Y|Economy|<NULL>"}));
    }

    // Each step that fails rolls back what it left pending: the table keeps its rows and structure.
    void failedStepsChangeNothing_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("no such table") << "drop other" << "no such table: other";
        QTest::newRow("create") << "create" << "table classes already exists";
        QTest::newRow("restore refused") << "restore" << "CHECK constraint failed: class <> 'F'";
        QTest::newRow("create after a rollback") << "create after rollback" << "near \"nonsense\": syntax error";
        QTest::newRow("drop after a rollback") << "drop after rollback" << "no such table: classes";
        // clang-format on
    }
    void failedStepsChangeNothing()
    {
        QFETCH(QString, step);
        QFETCH(QString, error);
        const QStringList before = committed("select * from classes order by rowid");
        QString reason;
        if (step == "drop other") {
            reason = setAsideAndDropTable(db, "other").error;
        } else {
            QVERIFY(setAsideAndDropTable(db, "classes").ok);
            if (step == "create") {
                // A temporary table of that name took the drop, so the create meets the real one.
                QVERIFY(db.rollback());
                QVERIFY(db.execute("create temp table classes (class VarChar)"));
                QVERIFY(db.commit());
                QVERIFY(setAsideAndDropTable(db, "classes").ok);
                reason = createTableAnew(db, Schema::classes).error;
            } else if (step == "restore") {
                const QString refusing = "create table classes (class VarChar check (class <> 'F'), className VarChar)";
                QVERIFY(createTableAnew(db, refusing).ok);
                const PreviousRowsOutcome restored = restorePreviousRows(db, "classes", refusing);
                QCOMPARE(int(restored.result), int(PreviousRowsOutcome::RestoreFailed));
                reason = restored.error;
            } else {
                QVERIFY(db.rollback());
                if (step == "drop after rollback")
                    QVERIFY(db.execute("alter table classes rename to renamed") && db.commit());
                const PreviousRowsOutcome restored = restorePreviousRows(db, "classes", "nonsense");
                QCOMPARE(int(restored.result), int(step == "drop after rollback" ? PreviousRowsOutcome::DropFailed
                                                                                 : PreviousRowsOutcome::CreateFailed));
                reason = restored.error;
            }
        }
        QCOMPARE(reason, error);
        QVERIFY(!db.inTransaction());
        if (step != "drop after rollback")
            QCOMPARE(committed("select * from classes order by rowid"), before);
    }

    // Another connection that is writing keeps the table from being dropped.
    void lockedTableIsNotDropped()
    {
        Database other;
        other.setDatabaseFile(path);
        QVERIFY(other.connect());
        QVERIFY(other.execute("insert into timePrefs values ('24')"));
        sqlite3_busy_timeout(db.handle(), 0);
        const RecreationStep step = setAsideAndDropTable(db, "classes");
        QVERIFY(!step.ok);
        QCOMPARE(step.error, QString("database is locked"));
        QVERIFY(!db.inTransaction());
        QVERIFY(other.rollback());
        QCOMPARE(committed(kTables), QStringList({"classes", "timePrefs"}));
    }

    void timePrefs_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("stored");
        // clang-format off
        QTest::newRow("24") << "" << "24" << int(TimePrefsOutcome::Recreated) << "" << QStringList("24");
        QTest::newRow("neither stores 24") << "" << "x" << int(TimePrefsOutcome::Recreated) << "" << QStringList("24");
        QTest::newRow("no table") << "drop table timePrefs" << "24" << int(TimePrefsOutcome::DropFailed) << "no such table: timePrefs" << QStringList("query failed: no such table: timePrefs");
        QTest::newRow("create fails") << "temp table" << "24" << int(TimePrefsOutcome::CreateFailed) << "table timePrefs already exists" << QStringList("12");
        QTest::newRow("format refused") << "refuse insert" << "24" << int(TimePrefsOutcome::StoreFailed) << "not authorized" << QStringList("12");
        QTest::newRow("commit fails") << "commit" << "24" << int(TimePrefsOutcome::CommitFailed) << "FOREIGN KEY constraint failed" << QStringList("12");
        // clang-format on
    }
    void timePrefs()
    {
        QFETCH(QString, setup);
        QFETCH(QString, format);
        QFETCH(int, result);
        QFETCH(QString, error);
        QFETCH(QStringList, stored);
        if (setup == "commit") {
            pendingRowThatFailsTheCommit();
        } else if (setup == "temp table") {
            // It takes the drop, so the create meets the real table.
            QVERIFY(db.execute("create temp table timePrefs (timeFormat VarChar)"));
            QVERIFY(db.commit());
        } else if (setup == "refuse insert") {
            sqlite3_set_authorizer(db.handle(), &refuseTimePrefsInsert, nullptr);
        } else if (!setup.isEmpty()) {
            alter(path, {setup});
        }
        const TimePrefsOutcome outcome = recreateTimePrefs(db, format);
        sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.error, error);
        QVERIFY(!db.inTransaction());
        QCOMPARE(committed("select timeFormat from timePrefs"), stored);
    }
};

QTEST_MAIN(TestTableRecreation)
#include "tst_tablerecreation.moc"
