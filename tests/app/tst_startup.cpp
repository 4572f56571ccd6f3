#include "app/vexaapplication.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/schema.h"
#include "data/flights/flightlisting.h"
#include "data/setup/logschema.h"
#include "dbfixtures.h"
#include "newconnections.h"
#include "testapp.h"
#include "testfiles.h"
#include "turncounter.h"
#include "windows/flights/vexawindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace {

class Thrower : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("disk on fire");
        return QObject::event(e);
    }
};

// Notes whether the wait cursor was up when each message was shown.
class PointerPrompts : public FakePrompts
{
public:
    QList<bool> busy;
    void msgBox(const QString &text) override
    {
        FakePrompts::msgBox(text);
        busy << (QApplication::overrideCursor() != nullptr);
    }
};

// Ends the run from inside the first message shown, as a handler running under a message box can.
class QuittingPrompts : public FakePrompts
{
public:
    void msgBox(const QString &text) override
    {
        FakePrompts::msgBox(text);
        if (messages.size() == 1)
            Vexa::instance()->Quit();
    }
};

const QString kOldVersion =
    "This VexaDB is an old version.\n\nThe new Arrival Date (toDate) column will be added to the flightlog table.";
const QString kDiskFull = "database or disk is full\n\nThe disk that holds the flight log is full. Nothing was changed: "
                          "free some space on it, then start Vexa again.";
const QString kArrivalDatesAssigned = "Arrival dates have been assigned the value of the Departure date. "
                                      "You can manually update records where this is not the case.";

// Makes the database an old version (no toDate) holding 3,000 flights, then runs the statements.
void makeOldLogOf3000Flights(const QString &databasePath, const QStringList &statements = {})
{
    alter(databasePath, {"drop table flightlog", "create table flightlog (fltDate date, fltAirline VarChar)"});
    Database db;
    db.setDatabaseFile(databasePath);
    QVERIFY(db.connect());
    for (int i = 0; i < 3000; ++i)
        QVERIFY(db.execute("insert into flightlog (fltDate, fltAirline) values (?, 'BA')",
                           {QDate(2000, 1, 1).addDays(i).toString(Qt::ISODate)}));
    for (const QString &sql : statements)
        QVERIFY(db.execute(sql));
    QVERIFY(db.commit());
}

// A new start on the folder upgrades the old log of 3,000 flights, with the usual two messages.
void nextStartUpgrades(const QString &folder)
{
    auto prompts = std::make_unique<FakePrompts>();
    FakePrompts *fake = prompts.get();
    Vexa again(folder, std::move(prompts), std::make_unique<FixedClock>());
    QVERIFY(again.Event_Open());
    QCOMPARE(fake->messages, QStringList({kOldVersion, kArrivalDatesAssigned}));
    QCOMPARE(rows(again.database(), "select count(*), count(toDate = fltDate or null) from flightlog"), QStringList("3000|3000"));
    QCOMPARE(rows(again.database(), "select timeFormat from timePrefs"), QStringList("24"));
}

// The other process of killedDuringTheUpgradeLeavesTheOldVersion: runs the start-up on the folder
// and kills itself once the upgrade has filled 1,000 arrival dates.
int killedUpgrade(const QString &folder)
{
    class KillingPrompts : public FakePrompts
    {
    public:
        void msgBox(const QString &text) override
        {
            if (!text.startsWith("This VexaDB is an old version"))
                return;
            sqlite3_update_hook(
                App()->database().handle(),
                [](void *, int, const char *, const char *, sqlite3_int64) {
                    static int filled = 0;
                    if (++filled == 1000)
                        ::raise(SIGKILL);
                },
                nullptr);
        }
    };
    Vexa app(folder, std::make_unique<KillingPrompts>(), std::make_unique<FixedClock>());
    app.Event_Open();
    return 0; // not reached when the upgrade ran
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void stageNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("stage");
        // clang-format off
        QTest::newRow("final") << 3 << "Final";
        QTest::newRow("beta") << 2 << "Beta";
        QTest::newRow("alpha") << 1 << "Alpha";
        QTest::newRow("dev") << 0 << "Dev";
        QTest::newRow("other") << 7 << "";
        // clang-format on
    }

    void stageNames()
    {
        QFETCH(int, code);
        QFETCH(QString, stage);
        QTemporaryDir dir;
        Vexa app(dir.path(), std::make_unique<FakePrompts>(), std::make_unique<FixedClock>(), code);
        auto *prompts = static_cast<FakePrompts *>(&app.prompts());
        prompts->answer("Quit");
        QVERIFY(!app.Event_Open());
        QCOMPARE(app.stageType(), stage);
    }

    void currentDatabaseOpensWithoutAnyPrompt()
    {
        TestApp t;
        t.createCurrentDatabase("24");
        QVERIFY(t.open());
        QCOMPARE(t.prompts->shown, QStringList());
        QCOMPARE(t.app->timeFormat(), QString("24"));
        QVERIFY(t.app->mbarActive);
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Vexa"));
        t.app->Event_Close();
        t.app->Event_Close();
        QVERIFY(!t.db().isOpen());
    }

    void storedValueIsTakenUnchanged_data()
    {
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("24") << "24";
        QTest::newRow("12") << "12";
        QTest::newRow("unexpected") << "13";
        // clang-format on
    }

    void storedValueIsTakenUnchanged()
    {
        QFETCH(QString, stored);
        TestApp t;
        t.createCurrentDatabase(stored);
        QVERIFY(t.open());
        QCOMPARE(t.app->timeFormat(), stored);
        QVERIFY(!t.db().inTransaction());
    }

    void missingOrEmptyTimePrefsGetsTheDefault_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("dropTable");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("en_US, no table") << "en_US" << true << "12";
        QTest::newRow("en_US, empty table") << "en_US" << false << "12";
        QTest::newRow("de_DE, no table") << "de_DE" << true << "24";
        QTest::newRow("en_GB, empty table") << "en_GB" << false << "24";
        // clang-format on
    }

    void missingOrEmptyTimePrefsGetsTheDefault()
    {
        QFETCH(QString, locale);
        QFETCH(bool, dropTable);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(), {dropTable ? "drop table timePrefs" : "delete from timePrefs"});
        QVERIFY(t.open());
        QCOMPARE(t.prompts->shown, QStringList());
        QCOMPARE(t.app->timeFormat(), expected);
        // Committed: another connection sees exactly one row.
        QCOMPARE(committedRows(t.databasePath(), "select timeFormat from timePrefs"), QStringList(expected));
    }

    void oldFlightLogGetsArrivalDates()
    {
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(),
              {"drop table flightlog", "create table flightlog (fltDate date, fltAirline VarChar, fromCity VarChar)",
               "insert into flightlog (fltDate, fltAirline) values ('2001-05-06', 'BA')",
               "insert into flightlog (fltDate, fltAirline) values ('2010-01-02', 'BA')",
               "insert into flightlog (fltDate, fltAirline) values ('2024-12-31', 'BA')"});
        QVERIFY(t.open());
        QCOMPARE(
            t.prompts->messages,
            QStringList(
                {"This VexaDB is an old version.\n\nThe new Arrival Date (toDate) column will be added to the flightlog table.",
                 "Arrival dates have been assigned the value of the Departure date. You can manually update records where this is not the case."}));
        t.app.reset();

        // A restart finds the column, filled, and says nothing.
        auto prompts = std::make_unique<FakePrompts>();
        FakePrompts *second = prompts.get();
        Vexa again(t.dir.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(again.Event_Open());
        QCOMPARE(second->shown, QStringList());
        auto rs = again.database().select("select fltDate, toDate from flightlog");
        QVERIFY(rs);
        QCOMPARE(rs->recordCount(), 3);
        for (; !rs->eof(); rs->moveNext())
            QCOMPARE(rs->field("toDate").stringValue(), rs->field("fltDate").stringValue());
        QCOMPARE(rs->columns().last(), QString("toDate"));
    }

    // The first start of a long older log (no arrival dates, no indexes) lets the splash paint all
    // through, but never from inside a statement of the windows' connection: at no turn of the
    // event loop is one of its statements part-way (its indexes are made on a connection of their
    // own).
    void oldLogStartsWithNoTurnInsideAStatement()
    {
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(),
              {"drop table flightlog", "create table flightlog (fltDate date, fltAirline VarChar, fltNum VarChar)",
               "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200000) "
               "insert into flightlog select date('1990-01-01', (i % 9000) || ' days'), 'BA', i from n"});
        int turns = 0, insideStatement = 0;
        TurnCounter counter([&](int) {
            ++turns;
            sqlite3 *handle = t.db().handle();
            for (sqlite3_stmt *s = handle ? sqlite3_next_stmt(handle, nullptr) : nullptr; s; s = sqlite3_next_stmt(handle, s))
                insideStatement += sqlite3_stmt_busy(s);
        });
        QVERIFY(t.open());
        counter.stop();
        QVERIFY(turns >= 1);
        QCOMPARE(insideStatement, 0);
        QCOMPARE(committedRows(t.databasePath(), "select count(*) from sqlite_master where name = 'flightlog_fltDate'"),
                 QStringList("1"));
    }

    void emptyOldFlightLogKeepsTheNewColumn()
    {
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(), {"drop table flightlog", "create table flightlog (fltDate date)"});
        QVERIFY(t.open());
        QCOMPARE(t.prompts->messages.size(), 2);
        t.app->Event_Close();
        Database db;
        db.setDatabaseFile(t.databasePath());
        QVERIFY(db.connect());
        QVERIFY(db.select("select toDate from flightlog"));
    }

    // A row that cannot be filled costs only that row, whether the database stops the statement
    // before it changed anything (abort) or after the rows before it (fail).
    void unfillableRowIsReportedAndTheOthersFilled_data()
    {
        QTest::addColumn<QString>("resolution");
        // clang-format off
        QTest::newRow("abort") << "abort";
        QTest::newRow("fail") << "fail";
        // clang-format on
    }

    void unfillableRowIsReportedAndTheOthersFilled()
    {
        QFETCH(QString, resolution);
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(),
              {"drop table flightlog", "create table flightlog (fltDate date, fltAirline VarChar)",
               "insert into flightlog (fltDate) values ('2001-05-06')", "insert into flightlog (fltDate) values ('2010-01-02')",
               "insert into flightlog (fltDate) values ('2024-12-31')",
               "create trigger refuse before update on flightlog when old.fltDate = '2010-01-02' "
               "begin select raise("
                   + resolution + ", 'row locked'); end"});
        t.app.reset();
        auto prompts = std::make_unique<PointerPrompts>();
        PointerPrompts *fake = prompts.get();
        Vexa app(t.dir.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(app.Event_Open());
        QCOMPARE(fake->messages.size(), 3);
        QCOMPARE(fake->messages.at(1), QString("A new arrival date field could not be updatedrow locked\n\n"
                                               " Please report this error to the developer."));
        // Every message comes after the pointer is back.
        QCOMPARE(fake->busy, QList<bool>({false, false, false}));
        QCOMPARE(committedRows(t.databasePath(), "select fltDate, toDate from flightlog order by rowid"),
                 QStringList({"2001-05-06|2001-05-06", "2010-01-02|<NULL>", "2024-12-31|2024-12-31"}));
    }

    // An error that ends the transaction or concerns the whole file (here a full disk, and a
    // trigger that rolls back) stops the upgrade at once with one message naming the cause; the
    // file stays the old version, byte for byte, and the next start upgrades it.
    void failureThatEndsTheUpgradeLeavesTheOldVersion_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("disk full") << "disk full"
                                   << kDiskFull;
        QTest::newRow("transaction rolled back") << "rollback"
                                                 << "flight 700 is locked\n\nNothing was changed. Vexa will try the upgrade again at its next start.";
        // clang-format on
    }

    void failureThatEndsTheUpgradeLeavesTheOldVersion()
    {
        QFETCH(QString, failure);
        QFETCH(QString, cause);
        TestApp t;
        t.createCurrentDatabase();
        // No time format stored yet: it belongs to the same transaction as the upgrade.
        alter(t.databasePath(),
              {"drop table flightlog", "drop table timePrefs", "create table flightlog (fltDate date, fltAirline VarChar)"});
        {
            Database db;
            db.setDatabaseFile(t.databasePath());
            QVERIFY(db.connect());
            for (int i = 0; i < 3000; ++i)
                QVERIFY(db.execute("insert into flightlog (fltDate, fltAirline) values (?, 'BA')",
                                   {QDate(2000, 1, 1).addDays(i).toString(Qt::ISODate)}));
            if (failure == "rollback")
                QVERIFY(db.execute("create trigger refuse before update on flightlog when old.rowid = 700 "
                                   "begin select raise(rollback, 'flight 700 is locked'); end"));
            QVERIFY(db.commit());
        }
        const QByteArray before = readFile(t.databasePath());
        if (failure == "disk full") {
            // The disk fills up as soon as the file would grow.
            t.prompts->whileShown = [&](const QString &text) {
                if (!text.startsWith("This VexaDB is an old version"))
                    return;
                auto pages = t.db().select("pragma page_count");
                const QByteArray limit = "pragma max_page_count = " + pages->idxField(1).stringValue().toLatin1();
                QCOMPARE(sqlite3_exec(t.db().handle(), limit.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            };
        }
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList({kOldVersion, "The flight log could not be upgraded: " + cause}));
        QVERIFY(!t.db().isOpen());
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        QCOMPARE(readFile(t.databasePath()), before);
        t.app.reset();

        if (failure == "rollback")
            alter(t.databasePath(), {"drop trigger refuse"});
        nextStartUpgrades(t.dir.path());
    }

    // An old log on a disk with no room left: the first write of the upgrade fails, and the message
    // says what to do about it. The log stays as it was.
    void upgradeOnAFullDiskSaysWhatToDo_data()
    {
        QTest::addColumn<bool>("timeFormatStored");
        QTest::addColumn<QStringList>("messages");
        // clang-format off
        QTest::newRow("time format stored") << true << QStringList({kOldVersion, "Table flightlog could not be altered to add toDate column. " + kDiskFull});
        QTest::newRow("no time format yet") << false << QStringList("Table could not be created. " + kDiskFull);
        // clang-format on
    }

    void upgradeOnAFullDiskSaysWhatToDo()
    {
        QFETCH(bool, timeFormatStored);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        const QString folder = dir.filePath("small");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray mountPoint = QFile::encodeName(folder);
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP("a small tmpfs cannot be mounted here (root only)");
        struct Unmount
        {
            QByteArray path;
            ~Unmount() { ::umount(path.constData()); }
        } unmount{mountPoint};
        const QString database = folder + "/VexaDB.rbd";
        {
            Database db;
            db.setDatabaseFile(database);
            QVERIFY(db.createDatabaseFile());
            QVERIFY(db.execute("create table flightlog (fltDate date, fltAirline VarChar)"));
            QVERIFY(db.execute("insert into flightlog values ('2001-05-06', 'BA')"));
            if (timeFormatStored) {
                QVERIFY(db.execute(Schema::timePrefs));
                QVERIFY(db.execute(Schema::insertTimeFormat("24")));
            }
            QVERIFY(db.commit());
        }
        // Every byte left on the disk taken.
        const int filler = ::open(QFile::encodeName(folder + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(filler >= 0);
        const QByteArray block(4096, 'x');
        while (::write(filler, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(filler);
        const QByteArray before = readFile(database);

        auto prompts = std::make_unique<FakePrompts>();
        FakePrompts *fake = prompts.get();
        Vexa app(folder, std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(!app.Event_Open());
        QCOMPARE(fake->messages, messages);
        QVERIFY(!app.database().isOpen());
        QCOMPARE(readFile(database), before);
    }

    // A Vexa killed in the middle of filling the dates leaves the old version: the next start
    // (here in this process) upgrades it.
    void killedDuringTheUpgradeLeavesTheOldVersion()
    {
        TestApp t;
        t.createCurrentDatabase();
        makeOldLogOf3000Flights(t.databasePath());
        t.app.reset();
        QProcess killed;
        killed.start(QCoreApplication::applicationFilePath(), {"--killed-upgrade", t.dir.path()});
        QVERIFY(killed.waitForFinished());
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(t.databasePath() + "-journal"));
        QCOMPARE(committedRows(t.databasePath(), "select count(*) from pragma_table_info('flightlog') where name = 'toDate'"),
                 QStringList("0"));
        nextStartUpgrades(t.dir.path());
    }

    // The look-ups' indexes are added to a file that lacks them, old version or current, and a
    // report's airline join uses them; the tables' rows are untouched. The flight list's index
    // comes with them; a flight log that lacks one of its columns keeps the others. Rows a
    // re-creation broken off after its commit left set aside, with the indexes' names, are dropped
    // first, so that the re-created table gets its indexes.
    void startUpAddsTheLookupIndexes_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("flightlogIndexes");
        const QStringList bothIndexes = {"flightlog_fltDate flightlog", "flightlog_list flightlog"};
        // clang-format off
        QTest::newRow("current") << QStringList() << bothIndexes;
        QTest::newRow("old version of two columns") << QStringList({"drop table flightlog", "create table flightlog (fltDate date, fltAirline VarChar)"}) << QStringList({"flightlog_fltDate flightlog"});
        QTest::newRow("rows left set aside") << QStringList({"create index flightlog_fltDate on flightlog (fltDate)", "alter table flightlog rename to vexa_previous_flightlog", Schema::flightlog, "alter table classes rename to vexa_previous_classes", Schema::classes}) << bothIndexes;
        // clang-format on
    }

    void startUpAddsTheLookupIndexes()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, flightlogIndexes);
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(), {"insert into airlines (airlineName, iataCode, icaoCode) values ('British Airways', 'BA', 'BAW')",
                                 "insert into airports (airportCode, cityName) values ('LHR', 'London')"});
        if (!statements.isEmpty())
            alter(t.databasePath(), statements);
        QVERIFY(t.open());
        QCOMPARE(committedRows(t.databasePath(), "select count(*) from sqlite_master where name like 'vexa_previous_%'"),
                 QStringList("0"));
        QCOMPARE(committedRows(t.databasePath(),
                               "select name || ' ' || tbl_name from sqlite_master where type = 'index' order by name"),
                 QStringList({"aircraft_iataAircraftCode_nocase aircraft", "aircraft_icaoAircraftCode_nocase aircraft",
                              "airlines_iataCode_nocase airlines", "airlines_icaoCode_nocase airlines",
                              "airports_airportCode_nocase airports", "classes_class_nocase classes"})
                     + flightlogIndexes);
        QCOMPARE(committedRows(t.databasePath(), "select * from airlines"),
                 QStringList("British Airways|BA|BAW|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>"));
        const QStringList plan =
            rows(t.db(), "explain query plan select f.fltAirline, a.airlineName from flightlog f, airlines a "
                         "where f.fltAirline = a.iataCode collate nocase or f.fltAirline = a.icaoCode collate nocase");
        QVERIFY2(plan.join(' ').contains("airlines_iataCode_nocase") && plan.join(' ').contains("airlines_icaoCode_nocase"),
                 qPrintable(plan.join('\n')));
        t.app.reset();

        // A second start has nothing to add and writes nothing.
        const QByteArray before = readFile(t.databasePath());
        auto prompts = std::make_unique<FakePrompts>();
        Vexa again(t.dir.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(again.Event_Open());
        again.Event_Close();
        QCOMPARE(readFile(t.databasePath()), before);
    }

    // The flight window is shown with the first rows of a long list before the rest are read:
    // the first paint of the list that shows rows shows only those; the start-up ends with every
    // flight listed, the newest selected.
    void firstRowsArePaintedBeforeTheListIsRead()
    {
        TestApp t;
        t.createCurrentDatabase();
        const int flights = FlightListing::Rows::kFirstRows + 2 * FlightListing::Rows::kRowsBetweenPauses;
        alter(t.databasePath(), {QString("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                         "insert into flightlog (fltDate, fltNum) select date('2000-01-01', i || ' days'), i "
                                         "from n")
                                     .arg(flights)});
        struct FirstPaint : QObject
        {
            std::atomic<int> rows = -1;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *list = qobject_cast<ListBox *>(watched->parent());
                if (event->type() == QEvent::Paint && rows < 0 && list && list->objectName() == "queryListing"
                    && list->viewport() == watched && list->listCount() > 0)
                    rows = list->listCount();
                return false;
            }
        } firstPaint;
        // The rows after the first wait (a few seconds at most) until rows are painted: however
        // busy the machine, the reading does not end before the window can paint.
        std::atomic<int> read = 0;
        RowsOnNewConnections slowRest([&firstPaint, &read](sqlite3_stmt *statement) {
            const char *sql = sqlite3_sql(statement);
            if (!sql || std::strncmp(sql, "select fltDate", 14) != 0 || ++read != FlightListing::Rows::kFirstRows + 1)
                return;
            for (int wait = 0; firstPaint.rows < 0 && wait < 500; ++wait)
                QThread::msleep(10);
        });
        qApp->installEventFilter(&firstPaint);
        QVERIFY(t.open());
        qApp->removeEventFilter(&firstPaint);
        QCOMPARE(firstPaint.rows, FlightListing::Rows::kFirstRows);
        auto *list = WindowRegistry::existing<VexaWindow>()->findChild<ListBox *>("queryListing");
        QCOMPARE(list->listCount(), flights);
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(list->cell(0, 2), QString::number(flights));
    }

    // On a log that has its indexes, the start-up writes nothing after opening it, and the list's
    // first rows are read from then on, apart, while the windows are built: the list's connection
    // is opened before the flight window is made, and the start-up's first turn of the event loop
    // (a paint of the splash or of the window) comes once that reading has given rows.
    void listIsReadBeforeTheFirstTurn()
    {
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(),
              Schema::lookupIndexes
                  + QStringList{Schema::flightListIndex, QString("with recursive n(i) as (select 1 union all "
                                                                 "select i + 1 from n where i < %1) insert into "
                                                                 "flightlog (fltDate, fltNum) select "
                                                                 "date('2000-01-01', i || ' days'), i from n")
                                                             .arg(2 * FlightListing::Rows::kFirstRows)});
        std::atomic<bool> read = false;
        RowsOnNewConnections listRows([&read](sqlite3_stmt *statement) {
            const char *sql = sqlite3_sql(statement);
            if (sql && std::strncmp(sql, "select fltDate", 14) == 0
                && sqlite3_db_readonly(sqlite3_db_handle(statement), "main") == 1)
                read = true;
        });
        // Whether a flight window existed when each read-only connection was opened on this thread.
        static QList<bool> windowAtReadOnlyOpen;
        windowAtReadOnlyOpen.clear();
        struct OpenWatch
        {
            static int opened(sqlite3 *db, const char **, const sqlite3_api_routines *)
            {
                if (QThread::currentThread() == qApp->thread() && sqlite3_db_readonly(db, "main") == 1) {
                    const QWidgetList widgets = QApplication::allWidgets();
                    windowAtReadOnlyOpen << std::any_of(widgets.begin(), widgets.end(), [](const QWidget *w) {
                        return w->objectName() == QLatin1String("VexaWindow");
                    });
                }
                return SQLITE_OK;
            }
            OpenWatch() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&opened)); }
            ~OpenWatch() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&opened)); }
        } openWatch;
        QList<bool> readAtTurn;
        TurnCounter counter([&](int) {
            // However busy the machine, the reading gets a few seconds to give its first row.
            for (int wait = 0; !read && wait < 300; ++wait)
                QThread::msleep(10);
            readAtTurn << read;
        });
        QVERIFY(t.open());
        counter.stop();
        QVERIFY(!windowAtReadOnlyOpen.isEmpty());
        QCOMPARE(windowAtReadOnlyOpen.first(), false);
        QVERIFY(!readAtTurn.isEmpty());
        QCOMPARE(readAtTurn.first(), true);
        auto *list = WindowRegistry::existing<VexaWindow>()->findChild<ListBox *>("queryListing");
        QCOMPARE(list->listCount(), 2 * FlightListing::Rows::kFirstRows);
    }

    void timeFormatThatCannotBeStoredEndsTheRun()
    {
        TestApp t;
        t.createCurrentDatabase();
        alter(t.databasePath(), {"drop table timePrefs", "create table timePrefs (timeFormat VarChar check (timeFormat = 'x'))"});
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages,
                 QStringList("Time format could not be stored in table timePrefs. CHECK constraint failed: timeFormat = 'x'\n\n"
                             " Please report this error to the developer."));
        QVERIFY(!t.db().isOpen());
        QCOMPARE(committedRows(t.databasePath(), "select count(*) from timePrefs"), QStringList("0"));
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
    }

    void quitDuringAMessageStopsTheStartup()
    {
        TestApp t; // only for its folder and database
        t.createCurrentDatabase();
        alter(t.databasePath(), {"drop table flightlog", "create table flightlog (fltDate date)",
                                 "insert into flightlog (fltDate) values ('2001-05-06')"});
        t.app.reset();
        auto prompts = std::make_unique<QuittingPrompts>();
        QuittingPrompts *fake = prompts.get();
        Vexa app(t.dir.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(!app.Event_Open());
        QCOMPARE(fake->messages, QStringList(kOldVersion));
        QVERIFY(!app.database().isOpen());
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        QCOMPARE(committedRows(t.databasePath(), "select count(*) from sqlite_master where sql like '%toDate%'"),
                 QStringList("0"));
    }

    // A file that SQLite opens but that holds no flight log is not taken for an old version:
    // the run ends with the database's own words and nothing is written to the file.
    void foreignOrUnreadableFileEndsTheRunUnwritten_data()
    {
        QTest::addColumn<QStringList>("statements"); // run on a current database; empty: a zero-byte file
        QTest::addColumn<QString>("message");
        const QString notVexa = "The VexaDB.rbd file in the folder with Vexa is not a Vexa database. no such table: flightlog\n\n"
                                " Please move it out of the folder with Vexa.";
        // clang-format off
        QTest::newRow("zero bytes") << QStringList() << notVexa;
        QTest::newRow("no flightlog table") << QStringList({"drop table flightlog", "drop table timePrefs"}) << notVexa;
        QTest::newRow("flightlog cannot be read")
            << QStringList({"drop table flightlog", "create table other (a)", "create view flightlog as select a, b from other"})
            << "The VexaDB.rbd database could not be read. no such column: b\n\n Please report this error to the developer.";
        // clang-format on
    }

    void foreignOrUnreadableFileEndsTheRunUnwritten()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        TestApp t;
        if (statements.isEmpty()) {
            writeFile(t.databasePath(), QByteArray());
        } else {
            t.createCurrentDatabase();
            alter(t.databasePath(), statements);
        }
        const QByteArray before = readFile(t.databasePath());
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList(message));
        QVERIFY(!t.db().isOpen());
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        QCOMPARE(readFile(t.databasePath()), before);
    }

    // A damaged page among the flights is no sign of an old version: the start-up reads the
    // column list only, says nothing of an upgrade and writes nothing.
    void damagedFlightPageIsNotAnOldVersion()
    {
        TestApp t;
        t.createCurrentDatabase();
        {
            Database db;
            db.setDatabaseFile(t.databasePath());
            QVERIFY(db.connect());
            QVERIFY(db.execute("create table filler (a)")); // the flights' pages come after page 2
            // So that the start-up has nothing to add.
            QVERIFY(createLookupIndexes(db));
            for (int i = 0; i < 300; ++i)
                QVERIFY(
                    db.execute("insert into flightlog (fltDate, remarks) values ('2024-01-01', ?)", {QString(200, QChar('r'))}));
            QVERIFY(db.commit());
        }
        QByteArray bytes = readFile(t.databasePath());
        const int pageSize = 4096;
        QVERIFY(bytes.size() > 12 * pageSize);
        bytes.replace(10 * pageSize, pageSize, QByteArray(pageSize, '\xff'));
        writeFile(t.databasePath(), bytes);

        t.open(); // the damaged list may be reported by the window; no upgrade is attempted
        for (const QString &shown : std::as_const(t.prompts->messages))
            QVERIFY2(!shown.contains("old version") && !shown.contains("altered"), qPrintable(shown));
        t.app->Event_Close();
        QCOMPARE(readFile(t.databasePath()), bytes);
    }

    void fileThatIsNotADatabaseEndsTheRun()
    {
        TestApp t;
        writeFile(t.databasePath(), QByteArray(2048, 'j'));
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->shown, QStringList("Cannot connect to the Vexa database. file is not a database"));
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        QVERIFY(!t.db().isOpen());
    }

    void quitAtTheMissingFileQuestionCreatesNothing()
    {
        TestApp t;
        t.prompts->answer("Quit");
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->questions.size(), 1);
        const Question &q = t.prompts->questions.first();
        QCOMPARE(q.message, QString("The VexaDB.rbd file is not in the folder with Vexa.\n"
                                    "If it is your first run, click Continue and follow the instructions.\n"
                                    "If you moved it by mistake, click Quit and move it back to the Vexa folder."));
        QCOMPARE(q.actionCaption, QString("Continue"));
        QCOMPARE(q.cancelCaption, QString("Quit"));
        QCOMPARE(q.escapeCaption, QString("Quit"));
        QVERIFY(!QFile::exists(t.databasePath()));
        QVERIFY(!t.db().isOpen());
    }

    void folderWithoutWriteAccessEndsTheRun()
    {
        // A regular file stands where the folder should be, so nothing can be created in it
        // (a read-only folder does not stop root, who runs CI).
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath("app");
        writeFile(notAFolder, QByteArray());
        auto prompts = std::make_unique<FakePrompts>();
        FakePrompts *fake = prompts.get();
        fake->answer("Continue");
        Vexa app(notAFolder, std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(!app.Event_Open());
        QCOMPARE(fake->messages, QStringList("Database Creation Error\n\nCould not create the VexaDB.rbd database. "
                                             "Make sure you have write access to the folder containing Vexa."));
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
    }

    void unhandledExceptionShowsItsMessageAndQuits()
    {
        TestApp t;
        t.createCurrentDatabase();
        QVERIFY(t.open());
        Thrower thrower;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(t.prompts->messages, QStringList("An unhandled exception occurred\ndisk on fire"));
        QVERIFY(!t.db().isOpen());
        QVERIFY(!t.app->Event_UnhandledException("again"));
        QVERIFY(!t.db().isOpen());
    }
};

int main(int argc, char *argv[])
{
    VexaApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--killed-upgrade")
        return killedUpgrade(QString::fromLocal8Bit(argv[2]));
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
