#include "apptest.h"
#include "base/textfile.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/changenotice.h"
#include "data/common/schema.h"
#include "dbfixtures.h"
#include "filesyncs.h"
#include "newconnections.h"
#include "turncounter.h"
#include "windows/flights/vexawindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <sqlite3.h>

namespace {

const QStringList kMainTables = {"flightlog", "classes", "airports", "airlines", "aircraft"};
const QString kFinished = "Finished\n\nTable recreation and load complete.";
const QString kNoneLoaded = "Finished\n\nThe tables were recreated. No table was loaded; every table kept its previous rows.";
const QString kTables = "select name from sqlite_master where type = 'table' order by name";
// Every table of the log, with no rows left set aside.
const QStringList kTableNames = {"aircraft", "airlines", "airports", "categories", "classes", "flightlog", "timePrefs"};
const QStringList kIndexes = {"aircraft_iataAircraftCode_nocase",
                              "aircraft_icaoAircraftCode_nocase",
                              "airlines_iataCode_nocase",
                              "airlines_icaoCode_nocase",
                              "airports_airportCode_nocase",
                              "classes_class_nocase",
                              "flightlog_fltDate",
                              "flightlog_list"};

} // namespace

class TestRecreateTables : public AppTest
{
    Q_OBJECT

private:
    // Rows of a table as another connection sees them: only what was committed.
    QStringList committed(const QString &sql) { return committedRows(t->databasePath(), sql); }

    QString file(const QString &name, const QStringList &lines)
    {
        const QString path = t->path(name);
        TextFile::writeLines(path, lines);
        return path;
    }

    // Yes to the re-creation and to the flight log's reload, with a file of one flight that
    // replaces the 2,000 set aside.
    void answerYesWithOneFlight()
    {
        t->prompts->answer("Yes");
        t->prompts->answer("Yes");
        t->prompts->chooseFile(
            file("flights.txt", {"2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t0\tJ\t\t\t\t\t0\t"}));
        t->prompts->answer("Yes");
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        startWithDatabase("24");
        t->app->setTimeFormat("24");
        Database &db = t->db();
        QVERIFY(db.execute("insert into airports values ('OLD', 'Old airport', 'Old city', 1, 2, 3)"));
        QVERIFY(db.execute("insert into airlines (airlineName) values ('Old Air')"));
        QVERIFY(db.execute("insert into aircraft (iataAircraftCode) values ('OLD')"));
        QVERIFY(db.execute("insert into classes (class) values ('O')"));
        // Enough flights to leave many free pages behind once the table is dropped.
        auto insert = db.prepare("insert into flightlog (fltDate, fltAirline, remarks) values (?, 'OLD', ?)");
        for (int i = 0; i < 2000; ++i)
            QVERIFY(insert.execute({QString("2001-01-%1").arg(i % 28 + 1, 2, 10, QChar('0')), QString(200, QChar('x'))}));
        QVERIFY(db.commit());
    }

    void cleanup()
    {
        t.reset();
        QLocale::setDefault(QLocale::c());
    }

    void declinedChangesNothing_data()
    {
        QTest::addColumn<QString>("answer");
        // clang-format off
        QTest::newRow("No") << "No";
        QTest::newRow("dialog closed") << "";
        // clang-format on
    }

    void declinedChangesNothing()
    {
        QFETCH(QString, answer);
        t->prompts->answer(answer);
        t->app->recreateTables();
        QCOMPARE(t->prompts->questions.size(), 1);
        const Question &q = t->prompts->questions.first();
        QCOMPARE(
            q.message,
            QString(
                "Recreate main tables\n\nThe main database tables will be deleted and recreated. Are you sure you want to do this?"));
        QCOMPARE(q.explanation, QString("All data in them will be lost. (If you have any data, you should back up first)"));
        QCOMPARE(q.actionCaption, QString("No"));
        QCOMPARE(q.alternateCaption, QString("Yes"));
        QCOMPARE(q.escapeCaption, QString("No"));
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList("2000"));
        QCOMPARE(rows(t->db(), "select airportCode from airports"), QStringList("OLD"));
        QVERIFY(!t->db().inTransaction());
    }

    // The 12- or 24-hour setting in force is kept whatever the system's default; a setting that is
    // neither takes the default (12 hours where times end in AM or PM).
    void everyReloadDeclined_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("format");
        const struct
        {
            const char *locale;
            const char *defaultFormat;
        } systems[] = {{"en_US", "12"}, {"de_DE", "24"}};
        for (const auto &system : systems)
            for (const char *setting : {"12", "24", "neither"})
                QTest::addRow("%s, %s", system.locale, setting)
                    << system.locale << setting << (QString(setting) == "neither" ? system.defaultFormat : setting);
    }

    void everyReloadDeclined()
    {
        QFETCH(QString, locale);
        QFETCH(QString, setting);
        QFETCH(QString, format);
        QLocale::setDefault(QLocale(locale));
        t->app->setTimeFormat(setting);
        // Deleted flights leave free pages behind, which the re-creation compacts away.
        QVERIFY(t->db().execute("delete from flightlog where rowid > 500"));
        QVERIFY(t->db().commit());
        QVERIFY(rows(t->db(), "pragma freelist_count").value(0).toInt() > 50);
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();

        QStringList asked;
        for (const Question &q : t->prompts->questions)
            asked << q.message.section('\n', 0, 0);
        QCOMPARE(asked, QStringList({"Recreate main tables", "Reload Flightlog Table", "Reload Classes Table",
                                     "Reload Airports Table", "Reload Airlines Table", "Reload Aircraft Table"}));
        QCOMPARE(t->prompts->messages, QStringList(kNoneLoaded));
        // Every table kept its rows.
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("500"));
        QCOMPARE(committed("select * from airports"), QStringList("OLD|Old airport|Old city|1|2|3"));
        QCOMPARE(committed("select airlineName from airlines"), QStringList("Old Air"));
        QCOMPARE(committed("select iataAircraftCode from aircraft"), QStringList("OLD"));
        QCOMPARE(committed("select class from classes"), QStringList("O"));
        QCOMPARE(committed(kTables), kTableNames);
        QCOMPARE(committed("select * from categories order by rowid"), QStringList({"Business|Business", "Personal|Personal"}));
        QCOMPARE(committed("select timeFormat from timePrefs"), QStringList(format));
        QCOMPARE(t->app->timeFormat(), format);
        // Compacted: no free pages left.
        QCOMPARE(rows(t->db(), "pragma freelist_count"), QStringList("0"));
        QVERIFY(!t->db().inTransaction());
    }

    // A compaction that fails is told after the outcome; the tables are re-created all the same.
    void failedCompactionIsTold()
    {
        const ProgressOnNewConnections interrupt([](sqlite3 *db) { return !runsStatement(db, "vacuum"); });
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages, QStringList(kNoneLoaded + "\n\nThe database could not be compacted. interrupted"));
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
        QCOMPARE(committed("select timeFormat from timePrefs"), QStringList("24"));
        QVERIFY(!t->db().inTransaction());
    }

    // The compaction and the look-up indexes are made apart from the application's connection:
    // the windows get turns of the event loop, under the wait cursor, while the file is compacted
    // (before the outcome is told) and while the indexes are made (after it).
    void compactionAndIndexesLetTheWindowsPaint()
    {
        int beforeOutcome = 0, afterOutcome = 0;
        TurnCounter turns([&](int) { ++(t->prompts->messages.isEmpty() ? beforeOutcome : afterOutcome); });
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();
        turns.stop();

        QCOMPARE(t->prompts->messages, QStringList(kNoneLoaded));
        QVERIFY2(beforeOutcome >= 1 && afterOutcome >= 1, qPrintable(QString("%1, %2").arg(beforeOutcome).arg(afterOutcome)));
        QVERIFY(turns.waitCursor);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(committed("select name from sqlite_master where type = 'index' order by name"), kIndexes);
        QCOMPARE(committed("pragma freelist_count"), QStringList("0"));
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
    }

    // The application's connection deletes no rows of a table it re-creates: the rows set aside are
    // dropped apart from it, once for each table, after its commit.
    void rowsSetAsideGoApart()
    {
        const StatementCounter deletes(t->db(), "delete");
        const StatementsOnNewConnections dropsApart("drop table if exists vexa_previous");
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages, QStringList(kNoneLoaded));
        QCOMPARE(deletes.count(), 0);
        QCOMPARE(dropsApart.count(), 5);
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
    }

    // A table's new rows, reloaded or put back, are told on the change notice once the table has its
    // look-up indexes again, so that the windows listing them anew read them through those indexes.
    void newRowsAreToldOnceTheirIndexesAreBack_data()
    {
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("flights put back") << false;
        QTest::newRow("flights reloaded") << true;
    }

    void newRowsAreToldOnceTheirIndexesAreBack()
    {
        QFETCH(bool, reloaded);
        QList<QStringList> indexesWhenTold;
        QObject::connect(&t->app->changes(), &ChangeNotice::flightsReplaced, t->app.get(), [&] {
            indexesWhenTold << committed("select name from sqlite_master where type = 'index' and tbl_name = 'flightlog' "
                                         "order by name");
        });
        if (reloaded) {
            answerYesWithOneFlight();
        } else {
            t->prompts->answer("Yes");
            t->prompts->answer("No");
        }
        for (int i = 0; i < 4; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();

        QVERIFY(!indexesWhenTold.isEmpty());
        for (const QStringList &indexes : std::as_const(indexesWhenTold))
            QCOMPARE(indexes, QStringList({"flightlog_fltDate", "flightlog_list"}));
        QCOMPARE(committed("select count(*) from flightlog"), QStringList(reloaded ? "1" : "2000"));
    }

    // The pages that putting a table's rows back writes to the file are synced between its steps,
    // while its transaction is open, so that its commit finds few left to write.
    void writtenPagesAreSyncedBeforeTheCommit()
    {
        QVERIFY(t->db().execute("pragma cache_size = 10"));
        int beforeCommit = 0;
        const FileSyncs syncs(t->db(), [&] { beforeCommit += t->db().inTransaction() ? 1 : 0; });
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages, QStringList(kNoneLoaded));
        QVERIFY(beforeCommit >= 1);
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
    }

    // A re-creation broken off after a table's commit (the program killed) leaves the rows it set
    // aside in the file, with the indexes they had; the next re-creation drops them, and the new
    // table gets its indexes.
    void rowsLeftSetAsideGiveWay()
    {
        alter(t->databasePath(), {"alter table flightlog rename to vexa_previous_flightlog", Schema::flightlog,
                                  "insert into flightlog (fltDate, fltAirline) values ('2024-03-01', 'NEW')"});
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages, QStringList(kNoneLoaded));
        QCOMPARE(committed("select fltAirline from flightlog"), QStringList("NEW"));
        QCOMPARE(committed(kTables), kTableNames);
        QCOMPARE(committed("select name from sqlite_master where type = 'index' and tbl_name = 'flightlog' order by name"),
                 QStringList({"flightlog_fltDate", "flightlog_list"}));
    }

    // An open flight window lists what the table holds afterwards, never flights that are gone;
    // a closed one stays closed.
    void openFlightWindowListsTheNewTable()
    {
        VexaWindow::bringForward();
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        QVERIFY(window);
        QCOMPARE(window->queryListing->listCount(), 2000);
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        QVERIFY(t->db().execute("delete from flightlog where rowid > 5"));
        QVERIFY(t->db().commit());
        t->app->recreateTables();
        QCOMPARE(window->queryListing->listCount(), 5);

        delete window;
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
    }

    // Each reload's commit or rollback settles its table's drop and create: a failed reload
    // brings the old table back.
    void tablesReloadedAsAnswered()
    {
        const QString flights = file(
            "flights.txt", {"2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t3440\tJ\t\t\t\tBusiness\t0\t2024-03-01"});
        const QString classes = file("classes.txt", {"F\tFirst\t", "Y\tEconomy\t"});
        const QString airports = file("airports.txt", {"LHR\tHeathrow\tLondon\t51\t0\t0", "ZRH"});
        t->prompts->answer("Yes");
        for (const QString &path : {flights, classes, airports}) {
            t->prompts->answer("Yes");
            t->prompts->chooseFile(path);
            // One flight for the 2,000 set aside, and classes without the one stored: asked first.
            if (path != airports)
                t->prompts->answer("Yes");
        }
        t->prompts->answer("No");
        t->prompts->answer("No");
        t->app->recreateTables();

        QCOMPARE(t->prompts->questions.at(2).message,
                 QString("flights.txt holds 1 row; the flightlog table holds 2.000; 0 of the 28 flight dates stored are among "
                         "them. Replace them?"));
        QCOMPARE(t->prompts->questions.at(4).message,
                 QString("classes.txt holds 2 rows; 0 of the 1 class code stored is among them. Replace them?"));
        QCOMPARE(t->prompts->messages, QStringList({"Flightlog\n\nTable load complete.", "Classes\n\nTable load complete.",
                                                    "Airports table load error. line : /ZRH/////\n\nLoad not performed.",
                                                    "Finished\n\nThe tables were recreated. Loaded from backup files: Flightlog, "
                                                    "Classes. Kept their previous rows: Airports, Airlines, Aircraft."}));
        QCOMPARE(committed("select fltNum from flightlog"), QStringList("117"));
        QCOMPARE(committed("select class from classes"), QStringList({"F", "Y"}));
        QCOMPARE(committed("select airportCode from airports"), QStringList("OLD"));
        QCOMPARE(committed("select airlineName from airlines"), QStringList("Old Air"));
        QCOMPARE(committed("select iataAircraftCode from aircraft"), QStringList("OLD"));
        QCOMPARE(committed("select name from sqlite_master where type = 'index' order by name"), kIndexes);
    }

    // A flight log that an older version upgraded (arrival date last) whose reload is refused keeps
    // its flights, column by column, in the table as it is created now.
    void refusedReloadKeepsTheRowsInTheNewStructure()
    {
        Database &db = t->db();
        QVERIFY(db.execute("drop table flightlog"));
        QVERIFY(db.execute("create table flightlog (fltDate date, fltAirline VarChar, fltNum VarChar, remarks VarChar, "
                           "toDate date)"));
        QVERIFY(db.execute("insert into flightlog values ('2001-02-03', 'LH', '51', 'window seat', '2001-02-04')"));
        QVERIFY(db.commit());
        t->prompts->answer("Yes");
        t->prompts->answer("Yes");
        t->prompts->chooseFile(file("wrong.txt", {"a\tb"}));
        for (int i = 0; i < 4; ++i)
            t->prompts->answer("No");
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages.size(), 2);
        QVERIFY2(t->prompts->messages.first().endsWith("Flightlog table not modified."),
                 qPrintable(t->prompts->messages.first()));
        QCOMPARE(t->prompts->messages.last(), kNoneLoaded);
        QCOMPARE(committed("select lower(sql) from sqlite_master where name = 'flightlog'"),
                 QStringList(Schema::flightlog.toLower()));
        QCOMPARE(committed("select fltDate, fltAirline, fltNum, toDate, remarks, fltMiles from flightlog"),
                 QStringList("2001-02-03|LH|51|2001-02-04|window seat|<NULL>"));
        QCOMPARE(committed("select count(*) from airports"), QStringList("1"));
    }

    void missingTableStopsAtItsDrop()
    {
        QVERIFY(t->db().execute("drop table classes"));
        QVERIFY(t->db().commit());
        answerYesWithOneFlight();
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages, QStringList({"Flightlog\n\nTable load complete.",
                                                    "Classes table could not be dropped. no such table: classes"}));
        QCOMPARE(committed("select fltNum from flightlog"), QStringList("117"));
        QCOMPARE(committed("select airportCode from airports"), QStringList("OLD"));
        QCOMPARE(committed("select timeFormat from timePrefs"), QStringList("24"));
        QVERIFY(!t->db().inTransaction());
        QVERIFY(t->db().isOpen());
    }

    // Another connection that is writing keeps the flight log from being dropped; the message gives
    // the database's reason and nothing changes.
    void lockedDatabaseStopsAtTheFirstDrop()
    {
        Database other;
        other.setDatabaseFile(t->databasePath());
        QVERIFY(other.connect());
        QVERIFY(other.execute("insert into classes (class) values ('X')"));
        sqlite3_busy_timeout(t->db().handle(), 0);
        // The drop's own connection waits a moment for the lock, not seconds.
        Database::setBusyTimeout(50);
        t->prompts->answer("Yes");
        t->app->recreateTables();
        Database::setBusyTimeout(Database::kBusyTimeoutMs);
        QVERIFY(other.rollback());

        QCOMPARE(t->prompts->messages, QStringList("Flightlog table could not be dropped. database is locked"));
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
        QVERIFY(!t->db().inTransaction());
        QVERIFY(t->db().isOpen());
    }

    // A reload whose commit another connection blocks brings the old flight log back; when that
    // connection then keeps the table from being set aside again, the re-creation stops with the
    // drop message, as it does at a table's first drop, and the flight log keeps its rows.
    void tableBroughtBackThatCannotBeSetAsideAgainIsTold()
    {
        Database other;
        other.setDatabaseFile(t->databasePath());
        QVERIFY(other.connect());
        sqlite3_busy_timeout(t->db().handle(), 0);
        t->prompts->whileShown = [&](const QString &text) {
            if (text.startsWith("Reload Flightlog Table")) {
                // A reader keeps the reload from committing.
                QVERIFY(other.execute("begin"));
                QVERIFY(other.select("select count(*) from airports"));
            } else if (text.startsWith("Flightlog table load error.")) {
                // Then it writes, and keeps the table from being set aside.
                QVERIFY(other.rollback());
                QVERIFY(other.execute("insert into classes (class) values ('X')"));
            } else if (text.startsWith("Flightlog table could not be dropped.")) {
                QVERIFY(other.rollback());
            }
        };
        answerYesWithOneFlight();
        t->app->recreateTables();
        if (other.inTransaction())
            QVERIFY(other.rollback());

        QCOMPARE(t->prompts->messages.size(), 2);
        QVERIFY2(t->prompts->messages.first().startsWith("Flightlog table load error. database is locked"),
                 qPrintable(t->prompts->messages.first()));
        QCOMPARE(t->prompts->messages.last(), QString("Flightlog table could not be dropped. database is locked"));
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
        QCOMPARE(committed("select class from classes"), QStringList("O"));
        QVERIFY(!t->db().inTransaction());
    }

    // A disk that fills up stops the re-creation at the table it was re-creating, which keeps its
    // rows; the message names the cause and every table not re-created, and gives no other advice.
    void fullDiskNamesTheTablesNotRecreated_data()
    {
        QTest::addColumn<QString>("fillsAt"); // the question shown when no page is left
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("quits");
        const QString advice = "\n\nThe disk that holds the flight log is full: free some space on it, then recreate the "
                               "tables again. Not re-created: Flightlog, Classes, Airports, Airlines, Aircraft, timePrefs.";
        // clang-format off
        QTest::newRow("the flight log created anew") << "Recreate main tables" << "Table flightlog could not be created. database or disk is full" + advice << true;
        QTest::newRow("the flights put back") << "Reload Flightlog Table" << "Flightlog table could not be recreated. database or disk is full\n\nIt keeps its rows and its previous structure." + advice << false;
        // clang-format on
    }

    void fullDiskNamesTheTablesNotRecreated()
    {
        QFETCH(QString, fillsAt);
        QFETCH(QString, message);
        QFETCH(bool, quits);
        QCOMPARE(rows(t->db(), "pragma freelist_count"), QStringList("0"));
        t->prompts->whileShown = [&](const QString &text) {
            if (text.startsWith(fillsAt)) {
                const QString pages = rows(t->db(), "pragma page_count").value(0);
                QVERIFY(t->db().execute("pragma max_page_count = " + pages));
            }
            if (text.startsWith("Recreate main tables"))
                t->prompts->answer("Yes");
            else if (text.startsWith("Reload "))
                t->prompts->answer("No");
        };
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages, QStringList(message));
        QCOMPARE(t->db().isOpen(), !quits);
        QCOMPARE(committed(kTables), kTableNames);
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
        QCOMPARE(committed("select airportCode from airports"), QStringList("OLD"));
    }

    void failedCreateRollsBackAndQuits()
    {
        // A temporary table of that name takes the drop, so the create meets the real table.
        QVERIFY(t->db().execute("create temp table classes (class VarChar)"));
        QVERIFY(t->db().commit());
        t->prompts->answer("Yes");
        t->prompts->answer("No"); // the flight log's reload: its new empty table stays pending
        t->app->recreateTables();

        QCOMPARE(t->prompts->messages, QStringList("Table classes could not be created. table classes already exists\n\n"
                                                   " Please report this error to the developer."));
        QVERIFY(!t->db().isOpen());
        QCOMPARE(committed("select count(*) from flightlog"), QStringList("2000"));
        QCOMPARE(committed("select class from classes"), QStringList("O"));
    }
};

QTEST_MAIN(TestRecreateTables)
#include "tst_recreatetables.moc"
