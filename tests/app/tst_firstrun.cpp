/*
 * Qt Test cases for the program's first start with no database file. Each case queues the prompt
 * answers and chosen files on t.prompts, in the order the start-up asks for them, then runs
 * t.open() and checks what was recorded: messages, questions, file dialog starts and titles. The
 * asking order seen here is a Continue question, then one Yes/No question per reference table
 * (airports, airlines, aircraft, classes), each followed by a file choice on Yes, then the
 * sample-flights question and, after Yes, a reload question and its file. Table contents are read
 * through t.db(), and the tables that reached the file are read through committedTables' separate
 * connection.
 */
#include "base/textfile.h"
#include "controls/windowregistry.h"
#include "data/common/schema.h"
#include "data/reports/statreports.h"
#include "dbfixtures.h"
#include "testapp.h"
#include "testfiles.h"
#include "windows/flights/vexawindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Expected row count of a file: the number of lines TextFile::readLines gives. Comparing it with
// count(*) assumes every line loads as one row.
int lineCount(const QString &path)
{
    QStringList lines;
    TextFile::readLines(path, lines);
    return int(lines.size());
}

// The six tables the first run creates; timePrefs is added and the list sorted before it is
// compared with committedTables.
const QStringList kTables = {"flightlog", "classes", "categories", "airports", "airlines", "aircraft"};
// The two default category rows in the form rows() returns, fields joined by '|'; they are stored
// even when every load is declined.
const QStringList kCategories = {"Business|Business", "Personal|Personal"};
// kChooseFiles is the message before the first table question; kChooseSample is shown after Yes to
// the sample question, before its reload question.
const QString kChooseFiles = "In the next dialogs, choose the backup files that came with Vexa.";
const QString kChooseSample =
    "In the next dialogs, click Yes and then choose the 'Flightlog Sample.txt' file that came with Vexa.";

} // namespace

class TestFirstRun : public QObject
{
    Q_OBJECT

private:
    // Tables of the database file, read through a connection of their own (so committed).
    static QStringList committedTables(const QString &path)
    {
        // Ordered by name, which is why each expected list of tables is alphabetical.
        return committedRows(path, "select name from sqlite_master where type = 'table' order by name");
    }

private slots:
    // A full first run with every shipped file: four table loads, then the sample flights,
    // answering all seven questions.
    void newUserLoadsTheShippedFiles()
    {
        const QDir data(VEXA_DATA_DIR);
        const QStringList files = {"Airports.txt", "Airlines.txt", "Aircraft.txt", "Classes.txt", "Flightlog Sample.txt"};
        for (const QString &file : files)
            QVERIFY2(data.exists(file), qPrintable("the shipped file is not there: " + file));

        TestApp t;
        t.prompts->answer("Continue");
        // The first four files go to the four table questions in order; the sample file is chosen
        // after the two sample questions.
        for (const QString &file : files.mid(0, 4)) {
            t.prompts->answer("Yes");
            t.prompts->chooseFile(data.filePath(file));
        }
        t.prompts->answer("Yes"); // the sample flights
        t.prompts->answer("Yes"); // their reload
        t.prompts->chooseFile(data.filePath(files.last()));
        QVERIFY(t.open());

        QCOMPARE(t.prompts->messages,
                 QStringList({kChooseFiles, "Airports\n\nTable load complete.", "Airlines\n\nTable load complete.",
                              "Aircraft\n\nTable load complete.", "Classes\n\nTable load complete.", kChooseSample,
                              "Flightlog\n\nTable load complete."}));
        // Seven questions: Continue, the four table questions, the sample question at index 5 and
        // its reload at index 6.
        QCOMPARE(t.prompts->questions.size(), 7);
        const Question &sample = t.prompts->questions.at(5);
        QCOMPARE(sample.message,
                 QString("Do you want to load the Vexa sample flights?\n\nTo load your own data instead, click No.\n"
                         "To load the sample flights, click Yes."));
        QCOMPARE(sample.explanation,
                 QString("The sample flights let you use Vexa right away without having to load your own flights. "
                         "You can delete them before you import your own data."));
        // The No/Yes question of every bulk load: only an explicit Yes loads.
        QCOMPARE(sample.actionCaption, QString("No"));
        // Escape gives No and there is no cancel button, so leaving the dialog never loads
        // anything.
        QCOMPARE(sample.alternateCaption, QString("Yes"));
        QCOMPARE(sample.cancelCaption, QString());
        QCOMPARE(sample.escapeCaption, QString("No"));
        // Five file dialogs, all starting in the program's folder.
        QCOMPARE(t.prompts->fileDialogStarts, QStringList(5, t.app->appDir()));
        QCOMPARE(t.prompts->fileDialogTitles, QStringList({"Load Airports\nSelect a valid airports file you wish to load.",
                                                           "Load Airlines\nSelect a valid airlines file you wish to load.",
                                                           "Load Aircraft\nSelect a valid aircraft file you wish to load.",
                                                           "Load Classes\nSelect a valid classes file you wish to load.",
                                                           "Load Flightlog\nSelect a valid flightlog file you wish to load."}));

        // Same order as files, so tables[i] is compared with files[i]; i = 4 pairs flightlog with
        // the sample file. Equal counts mean each line of each file became a row.
        const QStringList tables = {"airports", "airlines", "aircraft", "classes", "flightlog"};
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(rows(t.db(), "select count(*) from " + tables[i]),
                     QStringList(QString::number(lineCount(data.filePath(files[i])))));
        QCOMPARE(rows(t.db(), "select * from categories order by rowid"), kCategories);
        // Each sample flight's airline code names one airline: the flight window shows its name and
        // the reports, which join airlines by code, count the flight once.
        QCOMPARE(rows(t.db(), "select fltAirline from flightlog where (select count(*) from airlines where iataCode = "
                              "fltAirline) <> 1"),
                 QStringList());
        // Sums the last '|' field of every report row; matching the sample's line count shows each
        // flight was counted exactly once.
        int counted = 0;
        for (const QString &row : rows(t.db(), StatReports::find("Number of Flights by Airline")->statement))
            counted += row.section('|', -1).toInt();
        QCOMPARE(counted, lineCount(data.filePath(files.last())));
        // Nothing is left uncommitted on the app's connection after start-up.
        QVERIFY(!t.db().inTransaction());
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        QVERIFY(window);
        QCOMPARE(committedTables(t.databasePath()),
                 QStringList({"aircraft", "airlines", "airports", "categories", "classes", "flightlog", "timePrefs"}));

        // A new airport of the shipped file: a flight typed FRA-BER shows Berlin and its distance.
        // The loaded flight's codes are not selected in fields without the focus: empty them first.
        window->findChild<QLineEdit *>("FromCity")->clear();
        window->findChild<QLineEdit *>("ToCity")->clear();
        QTest::keyClicks(window->findChild<QLineEdit *>("FromCity"), "fra");
        QTest::keyClicks(window->findChild<QLineEdit *>("ToCity"), "ber");
        QCOMPARE(window->findChild<QLabel *>("toCityLong")->text(), QString("Berlin"));
        QCOMPARE(window->findChild<QLabel *>("fromCityLong")->text(), QString("Frankfurt"));
        const double miles = window->findChild<QLineEdit *>("fltMiles")->text().toDouble();
        QVERIFY2(miles > 265 && miles < 270, qPrintable(QString::number(miles)));
    }

    // Two ways to decline the sample flights: No at once, or Yes followed by No to the reload,
    // which adds kChooseSample to the messages.
    void declinedLoadsLeaveEmptyTables_data()
    {
        QTest::addColumn<QStringList>("sampleAnswers");
        QTest::addColumn<QStringList>("messages");
        // clang-format off
        QTest::newRow("sample flights: No") << QStringList("No") << QStringList(kChooseFiles);
        QTest::newRow("sample flights: Yes, reload: No") << QStringList({"Yes", "No"}) << QStringList({kChooseFiles, kChooseSample});
        // clang-format on
    }

    void declinedLoadsLeaveEmptyTables()
    {
        QFETCH(QStringList, sampleAnswers);
        QFETCH(QStringList, messages);
        TestApp t;
        t.prompts->answer("Continue");
        // All four table questions are answered No, so no file dialog opens. The tables end empty,
        // yet the categories, time format and flight window are still set up.
        for (int i = 0; i < 4; ++i)
            t.prompts->answer("No");
        for (const QString &answer : sampleAnswers)
            t.prompts->answer(answer);
        QVERIFY(t.open());

        QCOMPARE(t.prompts->messages, messages);
        QCOMPARE(t.prompts->fileDialogStarts, QStringList());
        for (const QString &table : QStringList{"airports", "airlines", "aircraft", "classes", "flightlog"})
            QCOMPARE(rows(t.db(), "select count(*) from " + table), QStringList("0"));
        QCOMPARE(rows(t.db(), "select * from categories order by rowid"), kCategories);
        QVERIFY(!t.db().inTransaction());
        // The start-up went on: the time format is stored and the flight window is shown.
        QCOMPARE(rows(t.db(), "select timeFormat from timePrefs"), QStringList(t.app->timeFormat()));
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        QVERIFY(window && window->isVisible());
    }

    // A failed reload rolls back its own load only: the six tables and the categories stay.
    void failedLoadsKeepTheTablesAndCategories()
    {
        TestApp t;
        const QString airports = t.path("airports.txt");
        const QString flights = t.path("flights.txt");
        // The second airports line and the second flights line each hold only two fields, so each
        // load fails on its last line and none of its rows stay, not even the valid first ones.
        QVERIFY(TextFile::writeLines(airports, {"LHR\tHeathrow\tLondon\t51\t0\t0", "ZRH\tZurich"}));
        QVERIFY(TextFile::writeLines(flights,
                                     {"2024-03-01\tBA\t117\tLHR\t\t\tJFK\t\t\t\t0\tJ\t\t\t\t\t0\t2024-03-01", "2024-03-02\tBA"}));
        // Continue; Yes and the airports file; No to airlines, aircraft and classes; then Yes to
        // the sample, Yes to the reload, and the flights file.
        t.prompts->answer("Continue");
        t.prompts->answer("Yes");
        t.prompts->chooseFile(airports);
        for (int i = 0; i < 3; ++i)
            t.prompts->answer("No");
        t.prompts->answer("Yes");
        t.prompts->answer("Yes");
        t.prompts->chooseFile(flights);
        QVERIFY(t.open());

        QCOMPARE(t.prompts->messages,
                 QStringList({kChooseFiles, "Airports table load error. line : /ZRH/Zurich////\n\nLoad not performed.",
                              kChooseSample, "Flightlog table load error. line : 2024-03-02 BA \n\nLoad not performed."}));
        QCOMPARE(rows(t.db(), "select count(*) from airports"), QStringList("0"));
        QCOMPARE(rows(t.db(), "select count(*) from flightlog"), QStringList("0"));
        QCOMPARE(rows(t.db(), "select * from categories order by rowid"), kCategories);
        // The six tables plus timePrefs, sorted as committedTables returns them.
        QStringList expected = kTables;
        expected << "timePrefs";
        expected.sort();
        QCOMPARE(committedTables(t.databasePath()), expected);
    }

    // The first run's reloads read lines as every reload does: a line of empty fields holds no
    // row, so a file of them alone loads nothing and the real rows between them load.
    void linesOfEmptyFieldsHoldNoRow()
    {
        TestApp t;
        const QString airports = t.path("airports.txt");
        const QString airlines = t.path("airlines.txt");
        // CRLF line ends. Lines of six empty fields surround the LHR and ZRH rows and are skipped,
        // so rowid order gives LHR, then ZRH.
        writeFile(airports, "\t\t\t\t\t\r\nLHR\tHeathrow\tLondon\t51\t0\t0\r\n\t\t\t\t\t\r\nZRH\tZurich\tZurich\t47\t8\t1\r\n");
        // Only empty-field lines, with LF ends: the load still completes and leaves the airlines
        // table empty.
        writeFile(airlines, "\t\t\t\t\t\t\t\n\t\t\t\t\t\t\t\n");
        t.prompts->answer("Continue");
        for (const QString &file : {airports, airlines}) {
            t.prompts->answer("Yes");
            t.prompts->chooseFile(file);
        }
        // No to aircraft and classes, and No to the sample, so no reload question follows.
        for (int i = 0; i < 3; ++i)
            t.prompts->answer("No");
        QVERIFY(t.open());

        QCOMPARE(t.prompts->messages,
                 QStringList({kChooseFiles, "Airports\n\nTable load complete.", "Airlines\n\nTable load complete."}));
        QCOMPARE(rows(t.db(), "select airportCode from airports order by rowid"), QStringList({"LHR", "ZRH"}));
        QCOMPARE(rows(t.db(), "select count(*) from airlines"), QStringList("0"));
    }

    // A first run that fails after creating the file removes it, so the next start asks again.
    void failedFirstRunRemovesTheFile()
    {
        TestApp t;
        // A folder where SQLite wants its journal: the first write cannot start.
        QVERIFY(QDir(t.dir.path()).mkdir("VexaDB.rbd.firstrun-journal"));
        t.prompts->answer("Continue");
        // Only Continue is queued. The first write fails, so open() returns false after a single
        // message, leaving neither the final nor the new database file and no flight window.
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages.size(), 1);
        QVERIFY2(t.prompts->messages.first().startsWith("Table could not be created. "), qPrintable(t.prompts->messages.first()));
        QVERIFY(t.prompts->messages.first().endsWith("\n\n Please move Vexa to a folder where you have write access."));
        QVERIFY(!t.db().isOpen());
        QVERIFY(!QFile::exists(t.databasePath()));
        QVERIFY(!QFile::exists(t.app->newDatabasePath()));
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
    }

    // Default categories that cannot be stored end the first run with the database's reason, as a
    // table that cannot be created does.
    void unstoredCategoriesEndTheFirstRun()
    {
        TestApp t;
        t.prompts->answer("Continue");
        for (int i = 0; i < 4; ++i)
            t.prompts->answer("No");
        // Called with the text of each shown prompt. Once the classes question is up, the
        // categories table is dropped, so storing the default categories, which happens after that
        // question, fails with SQLite's reason.
        t.prompts->whileShown = [&t](const QString &text) {
            if (text.startsWith("Reload Classes Table"))
                QVERIFY(t.db().execute("drop table categories"));
        };
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList({kChooseFiles, "The default categories could not be stored. no such table: "
                                                                 "categories\n\n Please report this error to the developer."}));
        QVERIFY(!t.db().isOpen());
        QVERIFY(!QFile::exists(t.databasePath()));
        QVERIFY(!QFile::exists(t.app->newDatabasePath()));
    }

    // Until the first run has ended there is no VexaDB.rbd: a run stopped at any question (here,
    // a process killed there leaves its half-built file behind) is asked again at the next start.
    void interruptedFirstRunIsAskedAgain()
    {
        TestApp t;
        // What a run killed at the airports question leaves: the new file with empty tables.
        {
            // The block closes this connection before the start-up opens the same path.
            Database half;
            half.setDatabaseFile(t.app->newDatabasePath());
            QVERIFY(half.createDatabaseFile());
            QVERIFY(half.execute(Schema::flightlog) && half.execute(Schema::classes) && half.commit());
        }
        // A leftover journal next to the new file, as a killed run could leave.
        writeFile(t.app->newDatabasePath() + "-journal", "half a transaction");

        t.prompts->answer("Continue");
        for (int i = 0; i < 4; ++i)
            t.prompts->answer("No");
        // The sample is declined too: six questions in all.
        t.prompts->answer("No");
        QVERIFY(t.open());
        QCOMPARE(t.prompts->questions.size(), 6);
        // The final file now exists while the new file and its journal are gone, and all seven
        // tables are committed.
        QVERIFY(QFile::exists(t.databasePath()));
        QVERIFY(!QFile::exists(t.app->newDatabasePath()));
        QVERIFY(!QFile::exists(t.app->newDatabasePath() + "-journal"));
        QCOMPARE(committedTables(t.databasePath()),
                 QStringList({"aircraft", "airlines", "airports", "categories", "classes", "flightlog", "timePrefs"}));
        QCOMPARE(rows(t.db(), "select * from categories order by rowid"), kCategories);
    }

    // Builds the app directly so that a prompts subclass can look at the disk at every question.
    void noDatabaseWhileTheFirstRunAsks()
    {
        struct Watching : FakePrompts
        {
            QString database;
            QList<bool> existed;
            // Records, at each question, whether the final database file exists yet.
            QString ask(const Question &question) override
            {
                existed << QFile::exists(database);
                return FakePrompts::ask(question);
            }
        };
        QTemporaryDir dir;
        auto prompts = std::make_unique<Watching>();
        // The raw pointer is taken before ownership moves into the app, and it is read only while
        // app is alive.
        Watching *fake = prompts.get();
        fake->database = dir.filePath("VexaDB.rbd");
        fake->answer("Continue");
        for (int i = 0; i < 5; ++i)
            fake->answer("No");
        Vexa app(dir.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(app.Event_Open());
        // Six questions (Continue, four tables, the sample), with the file absent at each; it
        // exists only once Event_Open has finished.
        QCOMPARE(fake->existed, QList<bool>(6, false));
        QVERIFY(QFile::exists(fake->database));
    }
};

// QTEST_MAIN supplies main() with the application object; the moc include after it is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
