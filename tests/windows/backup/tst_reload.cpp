/*
 * Tests how Vexa reloads its five tables (airports, airlines, aircraft, classes and the flight
 * log) from a tab-separated backup file. Each test writes the file's bytes, queues the prompt
 * answers, calls the table's reload member and then checks the messages shown and the rows stored.
 * Member maps a table name to its reload member, its table, its caption word and its mark column.
 * Before every test, init seeds one committed "OLD" row in each table, so verifyUntouched can
 * prove that a refused or failed reload changed nothing. Each _data function feeds named rows to
 * the test body of the same name.
 */
#include "apptest.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "newconnections.h"
#include "shownflight.h"
#include "testfiles.h"
#include "windows/flights/vexawindow.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Describes one reloadable table: the Vexa member that asks, picks a file and reloads it, the SQL
// table it fills, and the word its messages use.
struct Member
{
    // Called as (app->*load)(); the call runs the whole question, file dialog and load before it
    // returns.
    void (Vexa::*load)();
    // Used to build the seed insert, the checking selects and the refusing triggers.
    QString table;
    // Starts the success message "<word>\n\nTable load complete." and ends a refusal as "<word>
    // table not modified."
    QString word;
    // The column the seeded row "OLD" is told apart by: not the table's code, which it leaves
    // empty, so that the files loaded over it are not asked about the codes they drop.
    QString markColumn;
};

// Any name other than the four reference tables falls through to the flight log, so "flightlog"
// and an unknown name both give the entry whose table is "flightlog".
Member member(const QString &name)
{
    if (name == "airports")
        return {&Vexa::loadAirports, name, "Airports", "airportName"};
    if (name == "airlines")
        return {&Vexa::loadAirlines, name, "Airlines", "airlineName"};
    if (name == "aircraft")
        return {&Vexa::loadAircraft, name, "Aircraft", "aircraftType"};
    if (name == "classes")
        return {&Vexa::loadClasses, name, "Classes", "className"};
    return {&Vexa::loadFlightLog, "flightlog", "Flightlog", "remarks"};
}

// One flight line of 18 fields whose last field is the arrival date. Tests chop that date to get
// the 17-field older form, append a field to get 19, or replace "\t117\t" to get distinct flights.
const QByteArray kFlight =
    "2024-03-01\tBA\t117\tLHR\t08:25:00\tNULL\tJFK\t11:20:00\t11:05:00\tremarks\t3440\tJ\t12A\t77W\tG-STBA\tBusiness\t5160\t2024-03-01\n";

} // namespace

// Each private slot runs as one test, with init run before it, so every test starts from a fresh
// database holding the five seeded rows.
class TestReload : public AppTest
{
    Q_OBJECT

private:
    // Answers "Yes", picks a file with these bytes and runs the member's reload.
    void reload(const Member &m, const QByteArray &bytes)
    {
        // Every call writes the same file, in.txt, which is why the aircraft and classes messages
        // quote "in.txt" as the file's name.
        const QString path = t->path("in.txt");
        writeFile(path, bytes);
        // The answer and the file are queued before the call because the reload asks its question
        // and opens its file dialog inside the call.
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        (t->app.get()->*m.load)();
    }

    // Puts one row holding "OLD" in its mark column into every table, committed.
    void seedOldRows()
    {
        // The flight log is seeded too, so no table starts empty: any reload that clears or
        // replaces a table shows at once as a lost "OLD" row.
        for (const QString &name : QStringList{"airports", "airlines", "aircraft", "classes", "flightlog"}) {
            const Member m = member(name);
            // Only the mark column is set, so every other column takes its default and the row's
            // code stays empty.
            QVERIFY(t->db().execute(QString("insert into %1 (%2) values ('OLD')").arg(m.table, m.markColumn)));
        }
        // Committed so the seed lies outside any transaction the reload opens and outlasts its
        // rollback; verifyUntouched also demands that no transaction is left open.
        QVERIFY(t->db().commit());
    }

    // A refused or failed reload must leave exactly the one "OLD" row, no open transaction and no
    // override cursor on the application.
    void verifyUntouched(const Member &m)
    {
        QCOMPARE(rows(t->db(), "select " + m.markColumn + " from " + m.table), QStringList("OLD"));
        QVERIFY(!t->db().inTransaction());
        QVERIFY(!QApplication::overrideCursor());
    }

private slots:
    void init()
    {
        startWithDatabase();
        // Seeding needs the database that startWithDatabase has just opened.
        seedOldRows();
    }

    // Each table's question is compared word for word. The explanations differ in small ways ("the
    // table", "this table", "since loading", "no flights entered"), so each row carries its own
    // text.
    void questionTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        // Used for airports and airlines only; the other three tables word their explanation
        // differently.
        const QString lastLoadingThe =
            "All changes you made since last loading the table will be lost. (Unless it is your first run, backup first)";
        // clang-format off
        QTest::newRow("airports") << "airports" << "Reload Airports Table\n\nThe airports table will be recreated from a backup file. Do you want to do this?" << lastLoadingThe;
        QTest::newRow("airlines") << "airlines" << "Reload Airlines Table\n\nThe airlines table will be recreated from a backup file. Do you want to do this?" << lastLoadingThe;
        QTest::newRow("aircraft") << "aircraft" << "Reload Aircraft Table\n\nThe aircraft table will be recreated from a backup file. Do you want to do this?"
                                  << "All changes you made since last loading this table will be lost. (Unless it is your first run, backup first)";
        QTest::newRow("classes") << "classes" << "Reload Classes Table\n\nThe classes table will be recreated from a backup file. Do you want to do this?"
                                 << "All changes you made since loading this table will be lost. (Unless it is your first run, backup first)";
        QTest::newRow("flightlog") << "flightlog" << "Reload Flightlog Table\n\nThe flightlog table will be recreated from a backup file. Do you want to do this?"
                                   << "All changes you made since last loading the table will be lost. (Unless you have no flights entered, backup first)";
        // clang-format on
    }

    // Only an explicit "Yes" goes on: "No", Escape (which answers "No") and closing the dialog
    // change nothing, and so does cancelling the open dialog after "Yes".
    void questionTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        const Member m = member(name);
        // Answers "No" and then "". Neither reaches the file dialog, which is why fileDialogStarts
        // holds a single entry after three calls.
        for (const QString answer : {"No", ""}) {
            t->prompts->answer(answer);
            (t->app.get()->*m.load)();
        }
        t->prompts->answer("Yes");
        // An empty choice stands for cancelling the file dialog after "Yes". It must still show no
        // message and leave the table untouched.
        t->prompts->chooseFile("");
        (t->app.get()->*m.load)();

        // Three calls give three questions, one each, because every reload asks before it does
        // anything else.
        QCOMPARE(t->prompts->questions.size(), 3);
        const Question &q = t->prompts->questions.first();
        QCOMPARE(q.message, message);
        QCOMPARE(q.explanation, explanation);
        // "No" is the action button and "Yes" only the alternate, with no cancel button and Escape
        // captioned "No".
        QCOMPARE(q.actionCaption, QString("No"));
        QCOMPARE(q.alternateCaption, QString("Yes"));
        QCOMPARE(q.cancelCaption, QString());
        QCOMPARE(q.escapeCaption, QString("No"));
        // Only the third call, the one answered "Yes", opened the file dialog, and it started in
        // the application's directory.
        QCOMPARE(t->prompts->fileDialogStarts, QStringList(t->app->appDir()));
        QCOMPARE(t->prompts->messages, QStringList());
        verifyUntouched(m);
    }

    void missingFileIsNamed()
    {
        const Member m = member("airlines");
        // The folder "gone" is never created, so the file cannot exist; the message must quote
        // this full path.
        const QString path = t->path("gone/nothing.txt");
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        t->app->loadAirlines();
        QCOMPARE(t->prompts->messages, QStringList("File does not exist: " + path));
        verifyUntouched(m);
    }

    // Each row is refused on its first line, before the table is cleared. Airports, airlines and
    // flightlog say "The file you selected", while aircraft and classes name the file "in.txt".
    void firstLineRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString airportsCount =
            "The file you selected has the wrong number of elements. Please check it. Airports table not modified.";
        const QString airportsFormat =
            "The file you selected is not of the proper format. Please check it. Airports table not modified.";
        // clang-format off
        QTest::newRow("airports, 3 fields") << "airports" << QByteArray("LHR\tHeathrow\tLondon\n") << airportsCount;
        // Six and seven fields are read (acceptedFiles ignores a seventh), so three and eight hit
        // the count message.
        QTest::newRow("airports, 8 fields") << "airports" << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\tx\ty\n") << airportsCount;
        // A four-letter code fails the format, while acceptedFiles takes one- and two-character
        // codes such as "B" and "0A".
        QTest::newRow("airports, four-letter code") << "airports" << QByteArray("EGLL\tHeathrow\tLondon\t51\t0\t0\n") << airportsFormat;
        QTest::newRow("airports, latitude no number") << "airports" << QByteArray("LHR\tHeathrow\tLondon\tnorth\t0\t0\n") << airportsFormat;
        QTest::newRow("airports, longitude no number") << "airports" << QByteArray("LHR\tHeathrow\tLondon\t51\t12x\t0\n") << airportsFormat;
        // Four fields get the format message rather than the count message that three and eight
        // fields get.
        QTest::newRow("airports, 4 fields") << "airports" << QByteArray("LHR\tHeathrow\tLondon\t51\n") << airportsFormat;
        // clang-format on
        const QString airlinesCount =
            "The file you selected has the wrong number of elements. Please check it. Airlines table not modified.";
        // clang-format off
        QTest::newRow("airlines, 7 fields") << "airlines" << QByteArray("Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\n") << airlinesCount;
        // Nine fields with a non-empty last field is refused, yet acceptedFiles accepts ten fields
        // whose last two are empty.
        QTest::newRow("airlines, 9 fields") << "airlines" << QByteArray("Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\tIreland\tx\n")
                                            << airlinesCount;
        // A flight line has 18 fields, so a flight backup picked by mistake for airlines is
        // refused by its count.
        QTest::newRow("airlines, a flight-log backup") << "airlines" << kFlight << airlinesCount;
        // Aircraft lines of three or four fields are read; five is refused.
        QTest::newRow("aircraft, 5 fields")
            << "aircraft" << QByteArray("320\tA320\tAirbus A320\tremarks\tx\n")
            << "in.txt has the wrong number of elements. Please check it. Aircraft table not modified.";
        // A four-character code is refused, while "320", "32" and "7" are accepted in
        // acceptedFiles.
        QTest::newRow("aircraft, 4-character code")
            << "aircraft" << QByteArray("A320\tA320\tAirbus A320\n")
            << "in.txt is not of the proper format. Please check it. Aircraft table not modified.";
        // Class lines need three fields, even when the third is empty.
        QTest::newRow("classes, 2 fields") << "classes" << QByteArray("F\tFirst\n")
                                           << "in.txt has the wrong number of elements. Please check it. Classes table not modified.";
        // "PEY" is refused while "PE" and "Y" are accepted, so class codes are at most two
        // characters.
        QTest::newRow("classes, 3-character code") << "classes" << QByteArray("PEY\tPremium\t\n")
                                                   << "in.txt is not of the proper format. Please check it. Classes table not modified.";
        // Sixteen fields is refused, while 17 (the older form), 18 and 19 are read.
        QTest::newRow("flightlog, 16 fields") << "flightlog" << QByteArray("2024-03-01\tBA\t117\tLHR\t\t\tJFK\t\t\t\t0\tJ\t\t\t\t\n")
                                              << "The file you selected has the wrong number of elements. Please check it. Flightlog table not modified.";
        // A file whose every line is empty or holds empty fields alone holds no row: it is an
        // empty file, which a table that holds rows refuses.
        const QString empty = " is empty. Loading it would delete every row of the %1 table. Please check it. %2 table not modified.";
        // Three bare line feeds hold no row, so this file counts as empty.
        QTest::newRow("airports, blank lines (LF)") << "airports" << QByteArray("\n\n\n") << "The file you selected" + empty.arg("airports", "Airports");
        // CRLF pairs count as line ends, so this file is empty too.
        QTest::newRow("classes, blank lines (CRLF)") << "classes" << QByteArray("\r\n\r\n") << "in.txt" + empty.arg("classes", "Classes");
        // A lone carriage return is also a line end.
        QTest::newRow("aircraft, blank line (CR)") << "aircraft" << QByteArray("\r") << "in.txt" + empty.arg("aircraft", "Aircraft");
        // The byte order mark is skipped, leaving only a line end.
        QTest::newRow("flightlog, BOM and a line end") << "flightlog" << QByteArray("\xEF\xBB\xBF\n") << "The file you selected" + empty.arg("flightlog", "Flightlog");
        // Seven tabs make eight empty fields, which is still no row.
        QTest::newRow("airlines, tabs alone") << "airlines" << QByteArray("\t\t\t\t\t\t\t\n") << "The file you selected" + empty.arg("airlines", "Airlines");
        // Two lines of 17 empty fields each, the second with no final line end; neither counts as
        // a row.
        QTest::newRow("flightlog, 17 tabs, CRLF") << "flightlog" << QByteArray(17, '\t') + "\r\n" + QByteArray(17, '\t') << "The file you selected" + empty.arg("flightlog", "Flightlog");
        // clang-format on
    }

    // A single message, together with the intact seed row, shows the check ran before any row was
    // deleted.
    void firstLineRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const Member m = member(name);
        reload(m, bytes);
        QCOMPARE(t->prompts->messages, QStringList(message));
        verifyUntouched(m);
    }

    // Each expected row lists the selected columns joined by "|"; NULL appears only where quote()
    // is selected.
    void acceptedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("stored");
        // clang-format off
        QTest::newRow("airports, no coordinates, names holding \": \"")
            << "airports" << QByteArray("0A\tAirstrip\tNowhere\t\t\t\nB\t: Fort: Worth: East\tX\t1\t\t-3\n")
            << "select airportCode, airportName, quote(latitude), quote(longitude), quote(GMToffset) from airports"
            << QStringList({"0A|Airstrip|NULL|NULL|NULL", "B|Fort: Worth: East|1.0|NULL|-3.0"});
        // The seventh field is dropped, and the numbers come back as written.
        QTest::newRow("airports, 7th field ignored")
            << "airports" << QByteArray("LHR\tHeathrow\tLondon\t51.4775\t-0.461389\t0\textra\n")
            << "select * from airports" << QStringList("LHR|Heathrow|London|51.4775|-0.461389|0");
        // Traced from the rows: "London: Heathrow" keeps "Heathrow", "A: B: C" keeps "B", and
        // "Fort:Worth" (no space) stays whole. The latitude 12.34567891 is stored rounded to
        // 12.345679.
        QTest::newRow("airports, names and rounding")
            << "airports"
            << QByteArray("AAA\tLondon: Heathrow\tLondon\t12.34567891\t-8\t5.5\n"
                          "BBB\tA: B: C\tX\t1\t1\t-3.25\n"
                          "CCC\tFort:Worth\tY\t1\t1\t1\n")
            << "select airportName, latitude, longitude, GMToffset from airports"
            << QStringList({"Heathrow|12.345679|-8|5.5", "B|1|1|-3.25", "Fort:Worth|1|1|1"});
        // "Qantas" alone is padded to eight fields, so the other seven columns are stored empty.
        QTest::newRow("airlines, short line padded")
            << "airlines" << QByteArray("Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\tIreland\nQantas\n")
            << "select airlineName, callSign, iataCode, icaoCode, ticketCode, boeingCode, formerIataCode, airlineRemarks from airlines"
            << QStringList({"Aer Lingus|SHAMROCK|EI|EIN|053|||Ireland", "Qantas|||||||"});
        // Empty fields after the eighth are ignored instead of being counted as extra elements.
        QTest::newRow("airlines, trailing empty fields aside")
            << "airlines" << QByteArray("Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\tIreland\t\t\nQantas\n")
            << "select airlineName, iataCode, airlineRemarks from airlines" << QStringList({"Aer Lingus|EI|Ireland", "Qantas||"});
        // The fourth field is stored as remarks; an empty fourth field stores empty remarks.
        QTest::newRow("aircraft, remarks as the 4th field")
            << "aircraft" << QByteArray("320\tA320\tAirbus A320\tnarrow body\n32\tA32\tAirbus A320 family\t\n")
            << "select * from aircraft" << QStringList({"320|A320|Airbus A320|narrow body", "32|A32|Airbus A320 family|"});
        // Older three-field lines, and even a lone code "7", get empty fields for the rest of the
        // row.
        QTest::newRow("aircraft, an older backup of 3 fields")
            << "aircraft" << QByteArray("320\tA320\tAirbus A320\n388\tA388\tAirbus A380\tdouble deck\n7\n")
            << "select * from aircraft" << QStringList({"320|A320|Airbus A320|", "388|A388|Airbus A380|double deck", "7|||"});
        // A two-character code on the first line passes the format check, and the later
        // one-character "Y" is read too.
        QTest::newRow("classes, two-character code first")
            << "classes" << QByteArray("PE\tPremium Economy\t\nY\tEconomy\tback\n")
            << "select * from classes" << QStringList({"PE|Premium Economy|", "Y|Economy|back"});
        // The nineteenth field is ignored; toDate still comes from the eighteenth.
        QTest::newRow("flightlog, 19 fields")
            << "flightlog" << QByteArray(QByteArray(kFlight).replace("\n", "\textra\n"))
            << "select fltNum, toDate from flightlog" << QStringList("117|2024-03-01");
        // Blank lines before, between and after the rows are skipped.
        QTest::newRow("empty lines skipped")
            << "classes" << QByteArray("\nF\tFirst\t\n\n\nY\tEconomy\t\n\n")
            << "select class from classes" << QStringList({"F", "Y"});
        // clang-format on
    }

    // A success shows exactly one message, stores exactly the expected rows and leaves no
    // transaction or override cursor behind.
    void acceptedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, select);
        QFETCH(QStringList, stored);
        const Member m = member(name);
        reload(m, bytes);
        QCOMPARE(t->prompts->messages, QStringList(m.word + "\n\nTable load complete."));
        QCOMPARE(rows(t->db(), select), stored);
        QVERIFY(!t->db().inTransaction());
        QVERIFY(!QApplication::overrideCursor());
    }

    void flightFields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("note"); // after "Table load complete."
        // fltDate|fltNum|fromScheduled|fromActual|toScheduled|toActual|fltMiles|ffMiles|toDate|fltSeat|remarks|aircraftRegNum|fltCategory
        // clang-format off
        QTest::newRow("times")
            << QByteArray(
                   "2024-03-01\tBA\t117\tLHR\t08:25:00\tnull\tJFK\tNull\t\tr\t3440\tJ\t12A\t77W\tG\tBusiness\t5160\t2024-03-02\n")
            << QStringList{"2024-03-01|117|08:25:00|<NULL>|<NULL>|<NULL>|3440|5160|2024-03-02|12A|r|G|Business"} << QString("");
        QTest::newRow("no times: out of the day, no time, half a time")
            << QByteArray("2024-03-01\tBA\t117\tLHR\t25:00:00\tabc\tJFK\t9:5\t12:60:00\t\t1\tJ\t\t\t\t\t1\t2024-03-01\n")
            << QStringList{"2024-03-01|117|<NULL>|<NULL>|<NULL>|<NULL>|1|1|2024-03-01||||"}
            << QString("\n\n4 times could not be read and were stored as no time; the first is on line 1.");
        // Traced: "9:05:00" becomes 09:05:00, a trailing space is ignored, "1405" becomes 14:05:00
        // and " 2:10 pm" becomes 14:10:00.
        QTest::newRow("what a user's file plainly means")
            << QByteArray("2024-03-01\tBA\t117\tLHR\t9:05:00\t09:05:00 \tJFK\t1405\t 2:10 pm\t\t1\tJ\t\t\t\t\t1\t2024-03-01\n")
            << QStringList{"2024-03-01|117|09:05:00|09:05:00|14:05:00|14:10:00|1|1|2024-03-01||||"} << QString();
        // Seconds are kept as given: 09:05:30 stays 09:05:30.
        QTest::newRow("seconds kept") << QByteArray(
            "2024-03-01\tBA\t117\tLHR\t09:05:30\tNULL\tJFK\tNULL\tNULL\t\t1\tJ\t\t\t\t\t1\t2024-03-01\n")
                                      << QStringList{"2024-03-01|117|09:05:30|<NULL>|<NULL>|<NULL>|1|1|2024-03-01||||"}
                                      << QString();
        QTest::newRow("no numbers read loosely")
            << QByteArray("\n2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t1\tJ\t\t\t\t\t1\t2024-03-01\n"
                          "2024-03-02\tBA\t117\tLHR\t1e88:00\t-0:30\tJFK\t1e309\tNULL\t\t1\tJ\t\t\t\t\t1\t2024-03-02\n")
            << QStringList{"2024-03-01|117|<NULL>|<NULL>|<NULL>|<NULL>|1|1|2024-03-01||||",
                           "2024-03-02|117|<NULL>|<NULL>|<NULL>|<NULL>|1|1|2024-03-02||||"}
            << QString("\n\n3 times could not be read and were stored as no time; the first is on line 3.");
        QTest::newRow("edges of the day, and hours and minutes alone")
            << QByteArray("2024-03-01\tBA\t117\tLHR\t00:00:00\t23:59:00\tJFK\t14:05\t24:00\t\t1\tJ\t\t\t\t\t1\t2024-03-01\n")
            << QStringList{"2024-03-01|117|00:00:00|23:59:00|14:05:00|<NULL>|1|1|2024-03-01||||"}
            << QString("\n\n1 time could not be read and was stored as no time: line 1.");
        // Empty mile fields store 0, and an empty arrival date takes the departure date
        // 2024-03-01.
        QTest::newRow("empty miles and arrival date")
            << QByteArray("2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t\tJ\t12A\t77W\tG\tBusiness\t\t\n")
            << QStringList{"2024-03-01|117|<NULL>|<NULL>|<NULL>|<NULL>|0|0|2024-03-01|12A||G|Business"} << QString("");
        // Miles are numbers: digits grouped with commas are one number, other text gives the
        // number it begins with, a fraction stays.
        QTest::newRow("miles as numbers")
            << QByteArray("2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t407.5\tJ\t\t\t\t\t12abc\t2024-03-01\n"
                          "2024-03-02\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t1,234\tJ\t\t\t\t\t1,234,567.5\t2024-03-02\n"
                          "2024-03-03\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\tabout 300\tJ\t\t\t\t\t 42 miles\t2024-03-03\n")
            << QStringList{"2024-03-01|117|<NULL>|<NULL>|<NULL>|<NULL>|407.5|12|2024-03-01||||",
                           "2024-03-02|117|<NULL>|<NULL>|<NULL>|<NULL>|1234|1234567.5|2024-03-02||||",
                           "2024-03-03|117|<NULL>|<NULL>|<NULL>|<NULL>|0|42|2024-03-03||||"}
            << QString("");
        // A later line of only 11 fields (up to the miles) is read after a full first line.
        // ffMiles becomes 0 and toDate the departure date; failingLineRollsBack refuses a line of
        // 10.
        QTest::newRow("later line of 11 fields")
            << kFlight + QByteArray("2024-03-02\tBA\t118\tLHR\t\t\tJFK\t\t\tr\t99\n")
            << QStringList{"2024-03-01|117|08:25:00|<NULL>|11:20:00|11:05:00|3440|5160|2024-03-01|12A|remarks|G-STBA|Business",
                           "2024-03-02|118|<NULL>|<NULL>|<NULL>|<NULL>|99|0|2024-03-02||r||"}
            << QString("");
        // An apostrophe in any field, including the last category "Mum's", is stored unchanged.
        QTest::newRow("apostrophes anywhere")
            << QByteArray("2024-03-01\tB'A\t1'7\tL'R\t08:25:00\tNULL\tJ'K\tNULL\tNULL\tit's\t1\tJ\t12'A\t7'7\tG-'B\tMum'"
                          "s\t1\t2024-03-01\n")
            << QStringList{"2024-03-01|1'7|08:25:00|<NULL>|<NULL>|<NULL>|1|1|2024-03-01|12'A|it's|G-'B|Mum's"} << QString("");
        // A line end written inside the remarks field does not split the line; it is stored as
        // "\n" within remarks.
        QTest::newRow("line end inside remarks")
            << QByteArray("2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\tline 1\xE2\x80\xA8line "
                          "2\t1\tJ\t\t\t\t\t1\t2024-03-01\n")
            << QStringList{"2024-03-01|117|<NULL>|<NULL>|<NULL>|<NULL>|1|1|2024-03-01||line 1\nline 2||"} << QString("");
        // clang-format on
    }

    void flightFields()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, stored);
        QFETCH(QString, note);
        reload(member("flightlog"), line);
        // The note is appended to the one success message; it is empty when every time was read.
        QCOMPARE(t->prompts->messages, QStringList("Flightlog\n\nTable load complete." + note));
        QCOMPARE(rows(t->db(), "select fltDate, fltNum, fromScheduled, fromActual, toScheduled, toActual, fltMiles, ffMiles, "
                               "toDate, fltSeat, remarks, aircraftRegNum, fltCategory from flightlog"),
                 stored);
    }

    void oldFormIsSaidOnceAndTakesTheDepartureDate()
    {
        QByteArray oldForm = kFlight;
        // Chopping the 12 bytes "\t2024-03-01\n" drops the arrival date, leaving the 17-field
        // older form without its line end.
        oldForm.chop(QByteArray("\t2024-03-01\n").size());
        oldForm += '\n';
        QByteArray second = oldForm;
        // Only the departure date is left, so both of its occurrences become 2024-04-05, and the
        // second row must get that date as its arrival.
        second.replace("2024-03-01", "2024-04-05");
        reload(member("flightlog"), oldForm + second);
        // The older-form notice appears once for the two lines, before the completion message.
        QCOMPARE(t->prompts->messages, QStringList({"Importing from an old backup that doesn't include the arrival date. "
                                                    "The departure date will be assigned as the arrival date for all records.",
                                                    "Flightlog\n\nTable load complete."}));
        QCOMPARE(rows(t->db(), "select fltDate, toDate from flightlog"),
                 QStringList({"2024-03-01|2024-03-01", "2024-04-05|2024-04-05"}));
    }

    // All five encodings must give the same two rows: the line end kind, a leading byte order mark
    // and a missing last line end change nothing.
    void lineEndsAndBomReadAlike_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // clang-format off
        QTest::newRow("LF") << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\nZRH\tZ\xC3\xBCrich\tZ\xC3\xBCrich\t47\t8\t1\n");
        QTest::newRow("CRLF") << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\r\nZRH\tZ\xC3\xBCrich\tZ\xC3\xBCrich\t47\t8\t1\r\n");
        QTest::newRow("CR") << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\rZRH\tZ\xC3\xBCrich\tZ\xC3\xBCrich\t47\t8\t1\r");
        // The byte order mark is dropped, so the first code reads "LHR" and not the mark followed
        // by "LHR".
        QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBFLHR\tHeathrow\tLondon\t51\t0\t0\nZRH\tZ\xC3\xBCrich\tZ\xC3\xBCrich\t47\t8\t1\n");
        // The last line is read even though no line end closes it.
        QTest::newRow("no final line end") << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\nZRH\tZ\xC3\xBCrich\tZ\xC3\xBCrich\t47\t8\t1");
        // clang-format on
    }

    void lineEndsAndBomReadAlike()
    {
        QFETCH(QByteArray, bytes);
        reload(member("airports"), bytes);
        QCOMPARE(t->prompts->messages, QStringList("Airports\n\nTable load complete."));
        QCOMPARE(rows(t->db(), "select airportCode, airportName, latitude from airports"),
                 QStringList({"LHR|Heathrow|51", "ZRH|Zürich|47"}));
    }

    // A file of zero bytes holds no row: a table that holds rows keeps them, an empty one stays
    // empty.
    void emptyFileNeverEmptiesATable_data()
    {
        // The subject matches each table's wording in firstLineRefusals: "in.txt" for aircraft and
        // classes, "The file you selected" for the others.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject");
        QTest::newRow("airports") << "airports"
                                  << "The file you selected";
        QTest::newRow("airlines") << "airlines"
                                  << "The file you selected";
        QTest::newRow("aircraft") << "aircraft"
                                  << "in.txt";
        QTest::newRow("classes") << "classes"
                                 << "in.txt";
        QTest::newRow("flightlog") << "flightlog"
                                   << "The file you selected";
    }

    // First half: a table holding the seed row refuses a zero-byte file. Second half: once that
    // table is emptied, the same file loads and reports success.
    void emptyFileNeverEmptiesATable()
    {
        QFETCH(QString, name);
        QFETCH(QString, subject);
        const Member m = member(name);
        reload(m, QByteArray());
        QCOMPARE(t->prompts->messages, QStringList(subject + " is empty. Loading it would delete every row of the " + name
                                                   + " table. Please check it. " + m.word + " table not modified."));
        verifyUntouched(m);

        // Committed so the reload sees a table with no rows.
        QVERIFY(t->db().execute("delete from " + m.table));
        QVERIFY(t->db().commit());
        // Cleared so the next comparison sees only the second reload's message.
        t->prompts->messages.clear();
        reload(m, QByteArray());
        QCOMPARE(t->prompts->messages, QStringList(m.word + "\n\nTable load complete."));
        QCOMPARE(rows(t->db(), "select * from " + m.table), QStringList());
        QVERIFY(!t->db().inTransaction());
    }

    // A device, a FIFO or a folder is refused before it is read: no endless read, no hang.
    void onlyRegularFilesAreRead_data()
    {
        // Three non-regular paths: a device that never ends, the test's own folder, and a named
        // pipe.
        QTest::addColumn<QString>("path");
        // clang-format off
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("folder") << "";
        QTest::newRow("fifo") << "fifo";
        // clang-format on
    }

    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, path);
        // QFETCH makes a local copy, so the path can be replaced; an empty row means the temporary
        // folder.
        if (path.isEmpty())
            path = t->dir.path();
        else if (path == "fifo") {
            path = t->path("fifo");
            // mkfifo returns 0 on success. Opening a FIFO for reading blocks until a writer opens
            // it, so reading it without the regular-file check would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        t->app->loadAirports();
        QCOMPARE(t->prompts->messages.size(), 1);
        // QVERIFY2 prints the message actually shown when its start does not match.
        QVERIFY2(t->prompts->messages.first().startsWith("The file could not be read: "),
                 qPrintable(t->prompts->messages.first()));
        QVERIFY(t->prompts->messages.first().endsWith("It is not a regular file: only plain text files can be read."));
        verifyUntouched(member("airports"));
    }

    // Each field is stored as the file holds it: a field that is not UTF-8 keeps its bytes and
    // spoils no other field of its line, nor another line.
    void eachFieldKeepsItsBytes()
    {
        // Only the airport name on the second line is not UTF-8. Its city on the same line and the
        // lines around it must still read normally.
        reload(member("airports"), QByteArray("ZRH\tZ\xC3\xBCrich\tZ\xC3\xBCrich\t47\t8\t1\n"
                                              "MUC\tM\xFCnchen\tM\xC3\xBCnchen\t48\t11\t1\n"
                                              "GVA\tGen\xC3\xA8ve\tGen\xC3\xA8ve\t46\t6\t1\n"));
        // hex() shows the stored bytes of each name, so the second name's raw byte is checked
        // exactly.
        QCOMPARE(rows(t->db(), "select cityName, hex(airportName) from airports"),
                 QStringList({"Zürich|5AC3BC72696368", "München|4DFC6E6368656E", "Genève|47656EC3A87665"}));
    }

    // In the airports error line the fields follow a leading "/". Latitude and longitude are
    // printed with six decimals and the offset with three: "47.5" gives 47.500000 and "1" gives
    // 1.000.
    void failingLineRollsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refuse"); // the value a trigger refuses in the insert, "" for none
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString notPerformed = "\n\nLoad not performed.";
        // clang-format off
        QTest::newRow("airports, insert refused")
            << "airports" << "airportCode = 'ZRH'"
            << QByteArray("LHR\tHeathrow\tLondon\t51.4775\t-0.461389\t0\nZRH\tZurich: Kloten\tZurich\t47.5\t8.55\t1\nAAA\tx\ty\t1\t1\t1\n")
            << "Airports table load error. line : /ZRH/Kloten/Zurich/47.500000/8.550000/1.000\n\nrefused" + notPerformed;
        // Every line is held to the rule of the first.
        QTest::newRow("airports, a later four-letter code")
            << "airports" << ""
            << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\nEGLL\tHeathrow\tLondon\t51\t1.5\t1\n")
            << "Airports table load error. line : /EGLL/Heathrow/London/51.000000/1.500000/1.000" + notPerformed;
        // A later latitude that is no number is quoted as 0.000000 and refused.
        QTest::newRow("airports, a later latitude no number")
            << "airports" << ""
            << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\nLGW\tGatwick\tLondon\tnorth\t1.5\t1\n")
            << "Airports table load error. line : /LGW/Gatwick/London/0.000000/1.500000/1.000" + notPerformed;
        // A later five-field line is refused with an empty last slot, whereas on the first line
        // the same shortness gives the count message.
        QTest::newRow("airports, short line")
            << "airports" << ""
            << QByteArray("LHR\tHeathrow\tLondon\t51\t0\t0\nZRH\tZurich\tZurich\t47.5\t8.55\n")
            << "Airports table load error. line : /ZRH/Zurich/Zurich/47.500000/8.550000/" + notPerformed;
        // An airlines error quotes the name, call sign and IATA code separated by spaces, followed
        // by the trigger's text "refused".
        QTest::newRow("airlines")
            << "airlines" << "iataCode = 'XX'"
            << QByteArray("Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\t\nBad Air\tBAD\tXX\tBAD\t\t\t\tremarks\n")
            << "Airlines table load error. line : Bad Air BAD XX\n\nrefused" + notPerformed;
        // An aircraft error quotes its three fields, each followed by a space.
        QTest::newRow("aircraft")
            << "aircraft" << "icaoAircraftCode = 'A388'"
            << QByteArray("320\tA320\tAirbus A320\n388\tA388\tAirbus A380\n")
            << "Aircraft table load error. line : 388 A388 Airbus A380 \n\nrefused" + notPerformed;
        QTest::newRow("classes")
            << "classes" << "class = 'Y'"
            << QByteArray("F\tFirst\tfront\nY\tEconomy\tback\n")
            << "Classes table load error. line : Y Economy back\n\nrefused" + notPerformed;
        // The 118 flight comes first and is inserted; the 117 flight is refused by the trigger,
        // and both are rolled back.
        QTest::newRow("flightlog, insert refused")
            << "flightlog" << "fltNum = '117'"
            << QByteArray(kFlight).replace("\t117\t", "\t118\t") + kFlight
            << "Flightlog table load error. line : 2024-03-01 BA 117\n\nrefused" + notPerformed;
        // Ten fields on a later line is one short of the eleven flightFields accepts. The message
        // then carries no driver text.
        QTest::newRow("flightlog, 10 fields")
            << "flightlog" << ""
            << kFlight + QByteArray("2024-01-02\tQF\t1\tSYD\t\t\tLHR\t\t\tremarks\n")
            << "Flightlog table load error. line : 2024-01-02 QF 1" + notPerformed;
        // clang-format on
    }

    // The trigger aborts the matching insert with the text "refused", which the error message then
    // quotes. verifyUntouched proves the rows already inserted were rolled back.
    void failingLineRollsBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, refuse);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const Member m = member(name);
        if (!refuse.isEmpty()) {
            // Committed before the reload so the trigger exists inside the reload's transaction,
            // and the reload does not find a transaction already open.
            QVERIFY(t->db().execute(QString("create trigger refuse before insert on %1 when new.%2 "
                                            "begin select raise(abort, 'refused'); end")
                                        .arg(m.table, refuse)));
            QVERIFY(t->db().commit());
        }
        reload(m, bytes);
        QCOMPARE(t->prompts->messages, QStringList(message));
        verifyUntouched(m);
    }

    // A failing line quotes no more than the start of a long value, through the window's button.
    void longValueIsQuotedShort()
    {
        // Fifty million bytes in the second field make this line fail; the message must still
        // quote only the start of the value.
        const QByteArray huge(50'000'000, 'x');
        reload(member("airports"), "LHR\tHeathrow\tLondon\t51\t0\t0\nXYZ\t" + huge + "\n");
        QCOMPARE(t->prompts->messages.size(), 1);
        const QString message = t->prompts->messages.first();
        // Exactly 200 characters are quoted, then an ellipsis. The remaining slots are empty,
        // giving "////".
        QCOMPARE(message, "Airports table load error. line : /XYZ/" + QString(200, u'x') + "…////\n\nLoad not performed.");
        verifyUntouched(member("airports"));
    }

    void failedCommitIsReported()
    {
        // A deferred foreign key makes the commit itself fail, on whichever connection the reload
        // runs: foreign keys are checked on this one and on every one opened meanwhile.
        struct ForeignKeysOnNewConnections
        {
            // Matches the signature sqlite3_auto_extension expects, and runs for each connection
            // opened while it is registered. A non-zero result from sqlite3_exec makes that open
            // fail.
            static int on(sqlite3 *db, const char **, const sqlite3_api_routines *)
            {
                return sqlite3_exec(db, "pragma foreign_keys = on", nullptr, nullptr, nullptr);
            }
            ForeignKeysOnNewConnections() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&on)); }
            ~ForeignKeysOnNewConnections() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&on)); }
        } foreignKeys;
        QVERIFY(t->db().execute("pragma foreign_keys = on"));
        QCOMPARE(rows(t->db(), "pragma foreign_keys"), QStringList("1"));
        QVERIFY(t->db().execute("create table parent (code text primary key)"));
        // A deferred foreign key is checked only at commit, so the insert succeeds and the commit
        // fails.
        QVERIFY(t->db().execute("create table child (code text references parent(code) deferrable initially deferred)"));
        // Every class inserted adds a child row with no parent row, breaking the deferred key.
        QVERIFY(t->db().execute("create trigger orphan after insert on classes begin insert into child values (new.class); end"));
        QVERIFY(t->db().commit());
        // The one class line loads, then the commit fails; the driver's text is quoted with "Load
        // not performed."
        reload(member("classes"), "F\tFirst\t\n");
        QCOMPARE(t->prompts->messages,
                 QStringList("Classes table load error. FOREIGN KEY constraint failed\n\nLoad not performed."));
        verifyUntouched(member("classes"));
    }

    void flightReloadListsTheFlights()
    {
        // With no flight window open, the reload opens one listing the new flights.
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        reload(member("flightlog"), kFlight);
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // The opened window lists exactly the one reloaded flight.
        QCOMPARE(window->queryListing->listCount(), 1);

        // An open window is refreshed.
        reload(member("flightlog"), kFlight + QByteArray(kFlight).replace("\t117\t", "\t118\t"));
        // The same window object now lists two flights, so it was refreshed rather than replaced.
        QCOMPARE(window->queryListing->listCount(), 2);

        // The refresh selects again the row position selected before it, as Find All does.
        const QByteArray threeFlights =
            kFlight + QByteArray(kFlight).replace("\t117\t", "\t118\t") + QByteArray(kFlight).replace("\t117\t", "\t119\t");
        reload(member("flightlog"), threeFlights);
        QCOMPARE(window->queryListing->listCount(), 3);
        // Selects the third row, index 2; the next reload keeps that position and shows the flight
        // whose key is at that row.
        window->queryListing->setListIndex(2);
        reload(member("flightlog"), threeFlights);
        QCOMPARE(window->queryListing->listIndex(), 2);
        QCOMPARE(shownFlightRowid(window), window->queryListing->rowKey(2));

        // Each reload lists the flights once, whether it opens the window or finds it open.
        const QString listing = "select fltDate,fltAirline,fltNum,fromCity,toCity";
        // The list reads on a connection of its own when the log's has nothing pending.
        {
            StatementCounter onLog(t->db(), listing);
            StatementsOnNewConnections apart(listing);
            t->prompts->answer("Yes"); // one flight for three
            reload(member("flightlog"), kFlight);
            // Both counters are summed, so the listing must run exactly once whichever connection
            // it runs on.
            QCOMPARE(onLog.count() + apart.count(), 1);
        }
        // Deleted so the next reload must open a new window, and that path is counted too.
        delete window;
        {
            StatementCounter onLog(t->db(), listing);
            StatementsOnNewConnections apart(listing);
            reload(member("flightlog"), kFlight);
            QCOMPARE(onLog.count() + apart.count(), 1);
        }
        // Fetched so the new window can be deleted before the last checks.
        window = WindowRegistry::existing<VexaWindow>();

        // A reference reload or a failed flight reload opens no window.
        delete window;
        // A classes reload never opens the flight window.
        reload(member("classes"), "F\tFirst\t\n");
        // The second flight line has three fields and fails, so this reload opens no window
        // either.
        reload(member("flightlog"), kFlight + "2024-01-02\tQF\t1\n");
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
    }
};

// Builds main, which creates the QApplication and runs each private slot; the moc include supplies
// the Q_OBJECT code for this class.
QTEST_MAIN(TestReload)
#include "tst_reload.moc"
