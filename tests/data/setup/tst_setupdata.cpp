// The start-up's and the first run's statements without the application: reading the flight log's
// columns and the time format, the look-up indexes, the arrival-date upgrade and the making of a
// new log, each against a database file, with the database's reason when it fails.

#include "data/common/schema.h"
#include "data/setup/arrivaldate.h"
#include "data/setup/logschema.h"
#include "data/setup/newlog.h"
#include "data/utilities/tablerecreation.h"
#include "dbfixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

const QStringList kCurrentSchema = {Schema::flightlog, Schema::classes,  Schema::categories, Schema::airports,
                                    Schema::airlines,  Schema::aircraft, Schema::timePrefs};
const QStringList kOldFlightlog = {
    "create table flightlog (fltDate date, fltAirline VarChar)", "insert into flightlog values ('2001-05-06', 'BA')",
    "insert into flightlog values ('2010-01-02', 'LH')", "insert into flightlog values ('2012-03-04', 'AF')"};

} // namespace

class TestSetupData : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    Database db;

    // A database file holding what the statements make, committed, and the connection to it.
    void open(const QStringList &statements)
    {
        Database made;
        made.setDatabaseFile(path);
        QVERIFY(made.createDatabaseFile());
        made.close();
        alter(path, statements);
        db.setDatabaseFile(path);
        QVERIFY(db.connect());
    }
    QStringList committed(const QString &sql) const { return committedRows(path, sql); }
    // The file may grow no more: a write that needs a new page fails as on a full disk.
    void fillTheDisk()
    {
        const QByteArray sql = "pragma max_page_count = " + rows(db, "pragma page_count").value(0).toLatin1();
        QCOMPARE(sqlite3_exec(db.handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath("VexaDB.rbd");
    }
    void cleanup()
    {
        db.close();
        dir.reset();
    }

    void flightlogColumns_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("lacksArrivalDate");
        // clang-format off
        QTest::newRow("current") << kCurrentSchema << int(FlightlogColumns::Read) << "" << false;
        QTest::newRow("old") << kOldFlightlog << int(FlightlogColumns::Read) << "" << true;
        QTest::newRow("arrival date in other case") << QStringList("create table flightlog (fltDate date, TODATE date)") << int(FlightlogColumns::Read) << "" << false;
        QTest::newRow("no flightlog") << QStringList("create table other (x)") << int(FlightlogColumns::NoFlightlog) << "no such table: flightlog" << true;
        QTest::newRow("flightlog unreadable") << QStringList({"create table other (a)", "create view flightlog as select a, b from other"}) << int(FlightlogColumns::Unreadable) << "no such column: b" << true;
        // clang-format on
    }
    void flightlogColumns()
    {
        QFETCH(QStringList, schema);
        QFETCH(int, result);
        QFETCH(QString, error);
        QFETCH(bool, lacksArrivalDate);
        open(schema);
        const FlightlogColumns read = readFlightlogColumns(db);
        QCOMPARE(int(read.result), result);
        QCOMPARE(read.error, error);
        QCOMPARE(::lacksArrivalDate(read.columns), lacksArrivalDate);
        if (schema == kCurrentSchema)
            QCOMPARE(read.columns.first(), QString("fltDate"));
        QVERIFY(!db.inTransaction());
    }

    void timeFormat_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("pending"); // timePrefs as the connection sees it
        QTest::addColumn<QStringList>("stored");  // and as committed
        const QString refusing = "create table timePrefs (timeFormat VarChar check (timeFormat = 'x'))";
        // clang-format off
        QTest::newRow("stored") << QStringList({Schema::timePrefs, Schema::insertTimeFormat("12")}) << true << int(TimeFormatOutcome::Read) << "12" << QStringList("12") << QStringList("12");
        QTest::newRow("empty table") << QStringList(Schema::timePrefs) << true << int(TimeFormatOutcome::Stored) << "24" << QStringList("24") << QStringList("24");
        QTest::newRow("no table") << QStringList("create table other (x)") << true << int(TimeFormatOutcome::Stored) << "24" << QStringList("24") << QStringList("24");
        QTest::newRow("upgrade follows") << QStringList("create table other (x)") << false << int(TimeFormatOutcome::Stored) << "24" << QStringList("24") << QStringList("query failed: no such table: timePrefs");
        QTest::newRow("refused") << QStringList(refusing) << true << int(TimeFormatOutcome::StoreFailed) << "" << QStringList() << QStringList();
        // clang-format on
    }
    void timeFormat()
    {
        QFETCH(QStringList, schema);
        QFETCH(bool, commit);
        QFETCH(int, result);
        QFETCH(QString, format);
        QFETCH(QStringList, pending);
        QFETCH(QStringList, stored);
        open(schema);
        const TimeFormatOutcome outcome = readOrStoreTimeFormat(db, "24", commit);
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.format, format);
        QCOMPARE(outcome.error.isEmpty(), result != TimeFormatOutcome::StoreFailed);
        QVERIFY(!outcome.diskFull);
        QCOMPARE(rows(db, "select timeFormat from timePrefs"), pending);
        QCOMPARE(committed("select timeFormat from timePrefs"), stored);
        QCOMPARE(db.inTransaction(), !commit);
    }

    // A file that cannot be written gets no table, and a full disk is told apart from other failures.
    void timeFormatThatCannotBeStored()
    {
        open({"create table other (x)"});
        db.close();
        QVERIFY(db.connectReadOnly());
        TimeFormatOutcome outcome = readOrStoreTimeFormat(db, "12", true);
        QCOMPARE(int(outcome.result), int(TimeFormatOutcome::CreateFailed));
        QCOMPARE(outcome.error, QString("attempt to write a readonly database"));
        QVERIFY(!outcome.diskFull);
        db.close();

        QVERIFY(db.connect());
        fillTheDisk();
        outcome = readOrStoreTimeFormat(db, "12", true);
        QCOMPARE(int(outcome.result), int(TimeFormatOutcome::CreateFailed));
        QCOMPARE(outcome.error, QString("database or disk is full"));
        QVERIFY(outcome.diskFull);
        QVERIFY(!db.inTransaction());
        QCOMPARE(committed("select count(*) from sqlite_master"), QStringList("1"));
    }

    void lookupIndexes()
    {
        open(kCurrentSchema + QStringList({"create index airlines_iataCode on airlines (iataCode)"}));
        QVERIFY(createLookupIndexes(db));
        const QString indexes = "select name from sqlite_master where type = 'index' order by name";
        QCOMPARE(committed(indexes),
                 QStringList({"aircraft_iataAircraftCode_nocase", "aircraft_icaoAircraftCode_nocase", "airlines_iataCode_nocase",
                              "airlines_icaoCode_nocase", "airports_airportCode_nocase", "classes_class_nocase",
                              "flightlog_fltDate", "flightlog_list"}));
        // Again: nothing to do.
        QVERIFY(createLookupIndexes(db));

        // A file without the airlines table gets none of them, and nothing stays pending.
        QVERIFY(db.execute("drop index classes_class_nocase"));
        QVERIFY(db.execute("drop table airlines"));
        QVERIFY(db.commit());
        QVERIFY(!createLookupIndexes(db));
        QVERIFY(!db.inTransaction());
        QVERIFY(!committed(indexes).contains("classes_class_nocase"));
    }

    // The windows are given turns while a long log's indexes are made apart, on a connection of
    // their own, and none after; this connection runs none of their statements.
    void lookupIndexesYieldWhileMade()
    {
        open(kCurrentSchema);
        QVERIFY(db.execute("insert into flightlog (fltDate, fltAirline) with recursive n(i) as (select 1 union all "
                           "select i + 1 from n where i < 20000) select date('2000-01-01', '+' || i || ' days'), 'BA' from n"));
        QVERIFY(db.commit());
        int turns = 0;
        const StatementCounter here(db, "create index");
        QVERIFY(remakeLookupIndexes(db, [&turns] { ++turns; }));
        QCOMPARE(here.count(), 0);
        QVERIFY(turns > 0);
        const int during = turns;
        QCOMPARE(committed("select count(*) from flightlog a join flightlog b on b.rowid = a.rowid"), QStringList("20000"));
        QCOMPARE(turns, during);
    }

    // The arrival date takes the departure date, committed with what was pending before.
    void arrivalDateAdded()
    {
        open(kOldFlightlog + QStringList(Schema::timePrefs));
        QVERIFY(db.execute(Schema::insertTimeFormat("12")));
        const ArrivalDateOutcome outcome = addArrivalDate(db);
        QCOMPARE(int(outcome.result), int(ArrivalDateOutcome::Added));
        QCOMPARE(outcome.rowErrors, QStringList());
        QCOMPARE(committed("select fltDate, toDate from flightlog order by rowid"),
                 QStringList({"2001-05-06|2001-05-06", "2010-01-02|2010-01-02", "2012-03-04|2012-03-04"}));
        QCOMPARE(committed("select timeFormat from timePrefs"), QStringList("12"));
        QVERIFY(!db.inTransaction());
    }

    // A long log is filled a step of rows at a time, yielding after each step, the commit following
    // here: every row, from the least rowid there can be to the greatest, over gaps, all in one
    // transaction.
    void arrivalDateFilledInSteps()
    {
        const int steps = 3;
        open({"create table flightlog (fltDate date, fltAirline VarChar)"});
        QVERIFY(db.execute("insert into flightlog (rowid, fltDate) values (-9223372036854775808, '1999-01-01'), "
                           "(9223372036854775807, '1999-12-31')"));
        QVERIFY(db.execute(QString("insert into flightlog (rowid, fltDate) with recursive n(i) as (select 1 union all "
                                   "select i + 1 from n where i < %1) select i * 1000, date('2000-01-01', i || ' days') from n")
                               .arg(steps * kArrivalDateRowsPerStep - 2)));
        QVERIFY(db.commit());
        int yields = 0;
        bool pending = true;
        const ArrivalDateOutcome outcome = addArrivalDate(db, [&] {
            ++yields;
            pending = pending && db.inTransaction();
        });
        QCOMPARE(int(outcome.result), int(ArrivalDateOutcome::Added));
        QVERIFY(yields >= steps); // after each step (and while its pages go to the disk)
        QVERIFY(pending);
        QCOMPARE(committed("select count(*), count(toDate = fltDate or null) from flightlog"),
                 QStringList(QString("%1|%1").arg(steps * kArrivalDateRowsPerStep)));
    }

    // A row the database refuses costs only itself: the others of its step are filled row by row.
    void refusedRowIsNamedAndTheOthersFilled()
    {
        open(kOldFlightlog
             + QStringList({"create trigger refuse before update on flightlog when old.fltDate = '2010-01-02' "
                            "begin select raise(abort, 'not this one'); end"}));
        int yields = 0;
        const ArrivalDateOutcome outcome = addArrivalDate(db, [&yields] { ++yields; });
        QCOMPARE(int(outcome.result), int(ArrivalDateOutcome::Added));
        QCOMPARE(outcome.rowErrors, QStringList("not this one"));
        QVERIFY(yields >= 3 + 1); // after each row and after the step
        QCOMPARE(committed("select fltDate, toDate from flightlog order by rowid"),
                 QStringList({"2001-05-06|2001-05-06", "2010-01-02|<NULL>", "2012-03-04|2012-03-04"}));
    }

    // Every failure that ends the upgrade leaves the old version, with nothing pending.
    void failedUpgradeLeavesTheOldVersion_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("column there") << QStringList("create table flightlog (fltDate date, toDate date)") << false << int(ArrivalDateOutcome::AlterFailed) << "duplicate column name: toDate";
        QTest::newRow("no flightlog") << QStringList("create table other (x)") << false << int(ArrivalDateOutcome::AlterFailed) << "no such table: flightlog";
        QTest::newRow("trigger rolls back") << kOldFlightlog + QStringList("create trigger refuse before update on flightlog begin select raise(rollback, 'stop'); end") << false << int(ArrivalDateOutcome::FileFailed) << "stop";
        QTest::newRow("disk full") << kOldFlightlog << true << int(ArrivalDateOutcome::FileFailed) << "database or disk is full";
        // clang-format on
    }
    void failedUpgradeLeavesTheOldVersion()
    {
        QFETCH(QStringList, schema);
        QFETCH(bool, full);
        QFETCH(int, result);
        QFETCH(QString, error);
        open(schema + QStringList(Schema::timePrefs));
        if (full) {
            // Dates so long that their copies need pages the file may not grow by.
            QVERIFY(db.execute("update flightlog set fltDate = replace(hex(zeroblob(1500)), '0', 'x')"));
            QVERIFY(db.commit());
            fillTheDisk();
        }
        const QStringList before = committed("select sql from sqlite_master order by name");
        QVERIFY(db.execute(Schema::insertTimeFormat("12")));
        const ArrivalDateOutcome outcome = addArrivalDate(db);
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.diskFull, full);
        QCOMPARE(outcome.rowErrors, QStringList());
        QVERIFY(!db.inTransaction());
        QCOMPARE(committed("select sql from sqlite_master order by name"), before);
        QCOMPARE(committed("select count(*) from timePrefs"), QStringList("0"));
    }

    void newLog()
    {
        db.setDatabaseFile(path);
        NewLogOutcome created = createNewLog(db);
        QCOMPARE(int(created.result), int(NewLogOutcome::Created));
        QCOMPARE(committed("select name from sqlite_master where type = 'table' order by name"),
                 QStringList({"aircraft", "airlines", "airports", "categories", "classes", "flightlog"}));
        QCOMPARE(committed("select lower(sql) from sqlite_master where name = 'flightlog'"),
                 QStringList(Schema::flightlog.toLower()));

        const SetupOutcome categories = storeDefaultCategories(db);
        QVERIFY(categories.ok);
        QCOMPARE(committed("select count(*) from categories"), QStringList("0"));
        QVERIFY(saveNewLog(db).ok);
        QCOMPARE(committed("select * from categories order by rowid"), QStringList({"Business|Business", "Personal|Personal"}));
        db.close();

        // A file already there is never taken over.
        created = createNewLog(db);
        QCOMPARE(int(created.result), int(NewLogOutcome::FileFailed));
        QCOMPARE(created.error, QString("the database file already exists"));
    }

    void newLogThatCannotBeStored()
    {
        open({Schema::flightlog});
        // No categories table: neither category is stored.
        SetupOutcome outcome = storeDefaultCategories(db);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, QString("no such table: categories"));
        QVERIFY(!db.inTransaction());

        // A commit that fails rolls the change back.
        QCOMPARE(sqlite3_exec(db.handle(), "pragma foreign_keys = on", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(db.execute(Schema::categories));
        QVERIFY(db.execute("create table parent (id integer primary key)"));
        QVERIFY(db.execute("create table child (id references parent (id) deferrable initially deferred)"));
        QVERIFY(db.execute("insert into child values (7)"));
        outcome = saveNewLog(db);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, QString("FOREIGN KEY constraint failed"));
        QVERIFY(!db.inTransaction());
        QCOMPARE(committed("select name from sqlite_master"), QStringList("flightlog"));
    }
};

QTEST_MAIN(TestSetupData)
#include "tst_setupdata.moc"
