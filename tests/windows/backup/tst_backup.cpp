/*
 * Exercises the window's backup and reload action for each of five tables, reaching them through
 * member-function pointers and answering their dialogs through the scripted prompts. Each test
 * fills or breaks a table, runs the action, then compares the file's bytes, the messages shown and
 * whether the wait cursor is gone. The expected files show the format: tabs inside a field become
 * spaces, CR and LF inside a field become U+2028, and NULLs become empty fields, except the flight
 * times, which are written "NULL". The failure cases are cancelling, an empty table, a dropped
 * table, an unwritable folder, a full disk or file-size limit, and a target that is the database
 * or its journal.
 */
#include "apptest.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Pairs a table's backup and load slots with the texts its messages are expected to carry.
struct Member
{
    void (Vexa::*backup)();
    void (Vexa::*load)();
    QString table;
    QString prefix;
    QString word;      // backup completion message
    QString tableWord; // reload messages and the query error
};

// Any name other than the four checked here falls through to the flight log.
Member member(const QString &name)
{
    if (name == "airports")
        return {&Vexa::backupAirports, &Vexa::loadAirports, name, "AirportsBackup-", "Airports", "Airports"};
    if (name == "airlines")
        return {&Vexa::backupAirlines, &Vexa::loadAirlines, name, "AirlinesBackup-", "Airlines", "Airlines"};
    if (name == "aircraft")
        return {&Vexa::backupAircraft, &Vexa::loadAircraft, name, "AircraftBackup-", "Aircraft", "Aircraft"};
    if (name == "classes")
        return {&Vexa::backupClasses, &Vexa::loadClasses, name, "ClassesBackup-", "Classes", "Classes"};
    // For the flight log the two words differ: "FlightLog" in the backup's messages, "Flightlog"
    // in the reload's and in the query error.
    return {&Vexa::backupFlightlog, &Vexa::loadFlightLog, "flightlog", "FlightlogBackup-", "FlightLog", "Flightlog"};
}

// Naming the columns makes the inserted values land in the same fields whatever order the table's
// columns have.
const char *const kFlightColumns =
    "fltDate, fltAirline, fltNum, fromCity, fromScheduled, fromActual, toCity, toScheduled, toActual, remarks, "
    "fltMiles, fltClass, fltSeat, aircraftCode, aircraftRegNum, fltCategory, ffMiles, toDate";

} // namespace

class TestBackup : public AppTest
{
    Q_OBJECT

private:
    // The path is queued before the action runs, so the save dialog receives it; an empty path
    // cancels.
    void backup(const Member &m, const QString &path)
    {
        t->prompts->chooseFile(path);
        (t->app.get()->*m.backup)();
    }

    // The reload asks a question that must offer "Yes", then opens the file; whatever it does not
    // ask for is left queued and fails the test in the destructor.
    void reload(const Member &m, const QString &path)
    {
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        (t->app.get()->*m.load)();
    }

    // Every row goes through the same statement with its values bound, and all of them are
    // committed together at the end.
    void insert(const QString &sql, const QList<QVariantList> &rows)
    {
        for (const QVariantList &values : rows)
            QVERIFY2(t->db().execute(sql, values), qPrintable(t->db().errorMessage()));
        QVERIFY(t->db().commit());
    }

    // Rows of each table with quotes, tabs, line ends, non-ASCII letters, NULLs and masked numbers.
    void fillTable(const QString &name)
    {
        // A default QVariant binds as SQL NULL.
        const QVariant null;
        // Airport coordinates are given as numbers, as strings and as NULL, and the expected file
        // shows all three written alike.
        if (name == "airports")
            insert("insert into airports values (?,?,?,?,?,?)",
                   {{"ZRH", "Zürich\tKloten", "Zürich", null, null, null},
                    {"ORD", "O'Hare \"International\"", "Chicago", 41.978603, -87.904842, -6},
                    {"LHR", "Heathrow", "London", 51.4775, -0.461389, 0},
                    {"NRT", "成田国際空港", "東京", "35.7647", "140.386001", 9.25}});
        else if (name == "airlines")
            insert(
                "insert into airlines (airlineName, iataCode, icaoCode, ticketCode, callSign, boeingCode, formerIataCode, airlineRemarks) "
                "values (?,?,?,?,?,?,?,?)",
                {{"Cathay's", "C'X", "CPA", 160, "CATHAY", "B'", "", "it's\r\nthe \"best\""},
                 {"Aer Lingus", "EI", "EIN", "053", "SHAMROCK", "", "", "Irish\nflag\rcarrier"},
                 {"Zeta", null, null, "abc", null, null, null, null},
                 {"Öresund Air", "ÖA", "ORE", 0, "ØRE", "", "", "tab\tinside"}});
        else if (name == "aircraft")
            insert("insert into aircraft values (?,?,?,?)",
                   {{"74'", "B74'", "Boeing 747's", ""}, {"320", "A320", "Airbus\tA320", "remarks are backed up"}});
        else if (name == "classes")
            insert("insert into classes values (?,?,?)",
                   {{"F", "First", "front\r\ncabin"}, {"PE", "Premium \"Economy\"", "it's"}, {"AB", "Zwei Zeichen", "ä"}});
        else
            insert(QString("insert into flightlog (%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(kFlightColumns),
                   {{"2024-03-01", "BA", "117", "LHR", "08:25:00", null, "JFK", "11:20:00", "11:05:00",
                     "Seat 12'A, \"exit\" row\nsecond line", 3440, "J", "12'A", "77W", "G-ST'BA", "Mum's", 5160, "2024-03-01"},
                    {"2023-12-31", "QF", "1", "SYD", null, null, "LHR", null, null, "Ümlaut ☃ 東京\ttab", 10573, "F", "1A", "388",
                     "VH-OQA", "Personal", 0, "2024-01-01"},
                    {"2024-03-01", "AA", "100", "JFK", "18:00:00", "18:10:00", "LHR", "06:00:00", "06:20:00", "", 3440.5, "Y", "",
                     "", "", "Business", 12.25, "2024-03-02"}});
    }

private slots:
    void init() { startWithDatabase(); }

    // The expected file of each table: airports write six decimals for coordinates and three for
    // the offset, so -6 becomes -6.000.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // clang-format off
        QTest::newRow("airports") << "airports"
                                  << QByteArray("LHR\tHeathrow\tLondon\t51.477500\t-0.461389\t0.000\n"
                                                "NRT\t成田国際空港\t東京\t35.764700\t140.386001\t9.250\n"
                                                "ORD\tO'Hare \"International\"\tChicago\t41.978603\t-87.904842\t-6.000\n"
                                                "ZRH\tZürich Kloten\tZürich\t\t\t\n");
        // In the file the call sign comes second, unlike the insert order, and "053" keeps its
        // leading zero.
        QTest::newRow("airlines") << "airlines"
                                  << QByteArray("Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\tIrish\u2028flag\u2028carrier\n"
                                                "Cathay's\tCATHAY\tC'X\tCPA\t160\tB'\t\tit's\u2028the \"best\"\n"
                                                "Zeta\t\t\t\tabc\t\t\t\n"
                                                "Öresund Air\tØRE\tÖA\tORE\t0\t\t\ttab inside\n");
        QTest::newRow("aircraft") << "aircraft"
                                  << QByteArray("320\tA320\tAirbus A320\tremarks are backed up\n"
                                                "74'\tB74'\tBoeing 747's\t\n");
        QTest::newRow("classes") << "classes"
                                 << QByteArray("AB\tZwei Zeichen\tä\n"
                                               "F\tFirst\tfront\u2028cabin\n"
                                               "PE\tPremium \"Economy\"\tit's\n");
        // A NULL time is written "NULL", while other NULLs stay empty.
        QTest::newRow("flightlog") << "flightlog"
                                   << QByteArray("2023-12-31\tQF\t1\tSYD\tNULL\tNULL\tLHR\tNULL\tNULL\tÜmlaut ☃ 東京 tab\t10573\tF\t1A\t388\tVH-OQA\tPersonal\t0\t2024-01-01\n"
                                                 "2024-03-01\tBA\t117\tLHR\t08:25:00\tNULL\tJFK\t11:20:00\t11:05:00\tSeat 12'A, \"exit\" row\u2028second line\t3440\tJ\t12'A\t77W\tG-ST'BA\tMum's\t5160\t2024-03-01\n"
                                                 "2024-03-01\tAA\t100\tJFK\t18:00:00\t18:10:00\tLHR\t06:00:00\t06:20:00\t\t3440.5\tY\t\t\t\tBusiness\t12.25\t2024-03-02\n");
        // clang-format on
    }

    // A backup, reloaded and backed up again, gives the same bytes; an existing file is replaced.
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        // The first backup must replace this older content, and the reload reads back what the
        // backup wrote.
        const Member m = member(name);
        fillTable(name);
        const QString first = t->path("first.txt");
        const QString second = t->path("second.txt");
        writeFile(first, "an older file\n");

        backup(m, first);
        QCOMPARE(readFile(first), expected);
        reload(m, first);
        backup(m, second);
        // The reloaded table already holds spaces and U+2028 where the tabs and line ends were, so
        // backing it up again gives the same bytes.
        QCOMPARE(readFile(second), expected);
        // Exactly three messages, in order: backup, reload, backup.
        QCOMPARE(t->prompts->messages,
                 QStringList({m.word + "\n\nTable backup complete.", m.tableWord + "\n\nTable load complete.",
                              m.word + "\n\nTable backup complete."}));
        // No override cursor may be left once the actions have returned.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The table is rebuilt with ffMiles before fltClass and toDate last; order by rowid keeps the
    // rows in their order, so the file must not change with the table's column order.
    void flightsWrittenAlikeInAnUpgradedLayout()
    {
        fillTable("flightlog");
        const QString fresh = t->path("fresh.txt");
        backup(member("flightlog"), fresh);
        // toDate last, as the start-up's upgrade leaves it.
        QVERIFY(t->db().execute(
            "create table upgraded as select fltDate, fltAirline, fltNum, fromCity, fromScheduled, fromActual, toCity, "
            "toScheduled, toActual, remarks, fltMiles, ffMiles, fltClass, fltSeat, aircraftCode, aircraftRegNum, "
            "fltCategory, toDate from flightlog order by rowid"));
        QVERIFY(t->db().execute("drop table flightlog"));
        QVERIFY(t->db().execute("alter table upgraded rename to flightlog"));
        QVERIFY(t->db().commit());
        const QString upgraded = t->path("upgraded.txt");
        backup(member("flightlog"), upgraded);
        QCOMPARE(readFile(upgraded), readFile(fresh));
    }

    void nullsAndLongDates()
    {
        // Only the date, with a time part, and the airline are set: the date is written as its
        // first ten characters, and the missing times come out as "NULL".
        QVERIFY(t->db().execute("insert into flightlog (fltDate, fltAirline) values ('2024-03-01 10:00', 'BA')"));
        QVERIFY(t->db().commit());
        const QString path = t->path("f.txt");
        backup(member("flightlog"), path);
        QCOMPARE(readFile(path), QByteArray("2024-03-01\tBA\t\t\tNULL\tNULL\t\tNULL\tNULL\t\t\t\t\t\t\t\t\t\n"));
    }

    // The second column is the file name the save dialog is expected to start with.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("defaultName");
        // clang-format off
        QTest::newRow("airports") << "airports" << "AirportsBackup-2026-12-14.txt";
        QTest::newRow("airlines") << "airlines" << "AirlinesBackup-2026-12-14.txt";
        QTest::newRow("aircraft") << "aircraft" << "AircraftBackup-2026-12-14.txt";
        QTest::newRow("classes") << "classes" << "ClassesBackup-2026-12-14.txt";
        QTest::newRow("flightlog") << "flightlog" << "FlightlogBackup-2026-12-14.txt";
        // clang-format on
    }

    void cancelWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, defaultName);
        const QStringList before = QDir(t->dir.path()).entryList(QDir::Files);
        // An empty path cancels the save dialog.
        backup(member(name), "");
        // The dialog was offered the application's file of the default name, and nothing else was
        // opened.
        QCOMPARE(t->prompts->fileDialogStarts, QStringList(t->app->appFile(defaultName)));
        QCOMPARE(t->prompts->messages, QStringList());
        // No file may appear in the folder, not even an empty one.
        QCOMPARE(QDir(t->dir.path()).entryList(QDir::Files), before);
    }

    // Reuses the cancel rows; only the name column is read here.
    void emptyTableGivesEmptyFile_data() { cancelWritesNothing_data(); }

    void emptyTableGivesEmptyFile()
    {
        QFETCH(QString, name);
        const Member m = member(name);
        // With every row deleted, the backup writes an empty file and still reports completion.
        QVERIFY(t->db().execute("delete from " + m.table));
        QVERIFY(t->db().commit());
        const QString path = t->path("empty.txt");
        backup(m, path);
        QCOMPARE(readFile(path), QByteArray());
        QCOMPARE(t->prompts->messages, QStringList(m.word + "\n\nTable backup complete."));
    }

    void queryErrorKeepsTheOldFile_data() { cancelWritesNothing_data(); }

    void queryErrorKeepsTheOldFile()
    {
        QFETCH(QString, name);
        const Member m = member(name);
        // With the table gone the query fails: the message begins with the database's own error,
        // which spells the flight log's table "flightLog", as the query names it.
        QVERIFY(t->db().execute("drop table " + m.table));
        QVERIFY(t->db().commit());
        const QString path = t->path("old.txt");
        writeFile(path, "keep me\n");
        backup(m, path);
        QCOMPARE(t->prompts->messages, QStringList("no such table: " + (name == "flightlog" ? QString("flightLog") : m.table)
                                                   + " : Backup process query error. " + m.tableWord + " table not backed up."));
        // The old file keeps its content when the query fails.
        QCOMPARE(readFile(path), QByteArray("keep me\n"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void writeFailureIsReported()
    {
        fillTable("classes");
        // The folder does not exist, so the file cannot be opened; only the start of the message
        // is fixed, and the cause that follows is not checked.
        backup(member("classes"), t->path("no such folder/classes.txt"));
        QCOMPARE(t->prompts->messages.size(), 1);
        QVERIFY2(t->prompts->messages.first().startsWith("Classes\n\nThe backup file could not be written: "),
                 qPrintable(t->prompts->messages.first()));
    }

    // A write that fails part-way names its cause, and the old file stays as it was.
    void writeFailureNamesTheCause_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("full disk") << "tmpfs"
                                   << "No space left on device";
        QTest::newRow("file size limit") << "rlimit"
                                         << "File too large";
        // clang-format on
    }

    void writeFailureNamesTheCause()
    {
        QFETCH(QString, how);
        // 300 flights with 1,000 characters of remarks each, about 300 kB, cannot fit under the 64
        // kB limit of either case.
        QFETCH(QString, cause);
        // 300 flights of 1,000 characters of remarks: more than the 64 kB that can be written.
        QVERIFY(t->db().execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                "insert into flightlog (fltDate, fltAirline, remarks) select '2024-03-01', 'BA', "
                                "printf('%.1000c', 'x') from n"));
        QVERIFY(t->db().commit());
        QString folder = t->path("small");
        QVERIFY(QDir().mkpath(folder));
        // Filled only in the rlimit case, which is the only one that restores it.
        struct rlimit oldLimit;
        if (how == "tmpfs") {
            // Mounting needs root, so the full-disk case is skipped where the mount fails.
            if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("a small tmpfs cannot be mounted here (root only)");
        } else {
            ::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        }
        const QString path = folder + "/flights.txt";
        // The old file is written before the limit is lowered, so its own write stays under no
        // limit.
        writeFile(path, "keep me\n");
        if (how == "rlimit") {
            struct rlimit limit = oldLimit;
            limit.rlim_cur = 64 * 1024;
            // Only the soft limit is lowered, so the old value can be put back.
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        backup(member("flightlog"), path);
        // Restored right after the backup, so the reads below and the later tests run without the
        // limit.
        if (how == "rlimit")
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        // The file is read and the folder listed before unmounting, because unmounting drops the
        // tmpfs and everything written in it.
        const QByteArray left = readFile(path);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        if (how == "tmpfs")
            ::umount(QFile::encodeName(folder).constData());
        QCOMPARE(t->prompts->messages, QStringList("FlightLog\n\nThe backup file could not be written: " + cause));
        QCOMPARE(left, QByteArray("keep me\n"));
        // Only the original file may remain: a failed write leaves nothing else behind in the
        // folder.
        QCOMPARE(files, QStringList("flights.txt"));
        QVERIFY(!QApplication::overrideCursor());
    }

    // A backup aimed at the database (or its journal) is refused, writes nothing, and the flight
    // log opens as before.
    void backupOverTheDatabaseIsRefused_data()
    {
        // The third row is a symbolic link that points at the journal's name.
        QTest::addColumn<QString>("target");
        // clang-format off
        QTest::newRow("database") << "VexaDB.rbd";
        QTest::newRow("journal") << "VexaDB.rbd-journal";
        QTest::newRow("a dangling link to the journal") << "journal-link.txt";
        // clang-format on
    }

    void backupOverTheDatabaseIsRefused()
    {
        QFETCH(QString, target);
        // The journal does not exist between transactions: the link to it dangles.
        QCOMPARE(::symlink("VexaDB.rbd-journal", QFile::encodeName(t->path("journal-link.txt")).constData()), 0);
        fillTable("flightlog");
        // The database's bytes before the backup, to prove it is not written over.
        const QByteArray before = readFile(t->databasePath());
        backup(member("flightlog"), t->path(target));
        QCOMPARE(t->prompts->messages,
                 QStringList("FlightLog\n\nThe backup file could not be written: " + target
                             + " belongs to the Vexa database and is never written over. Please choose another file."));
        QCOMPARE(readFile(t->databasePath()), before);
        // The refusal must not leave a journal behind, which would make the link below point at a
        // real file.
        QVERIFY(!QFile::exists(t->path("VexaDB.rbd-journal")));
        // After the window closes, a new connection must still open the file and read the flight
        // log.
        t->app->Event_Close();
        Database again;
        again.setDatabaseFile(t->databasePath());
        QVERIFY(again.connect());
        QVERIFY(again.select("select count(*) from flightlog"));
    }

    void shippedFilesComeBackUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // clang-format off
        QTest::newRow("airports") << "airports" << "Airports.txt";
        QTest::newRow("airlines") << "airlines" << "Airlines.txt";
        QTest::newRow("aircraft") << "aircraft" << "Aircraft.txt";
        QTest::newRow("classes") << "classes" << "Classes.txt";
        QTest::newRow("flightlog") << "flightlog" << "Flightlog Sample.txt";
        // clang-format on
    }

    void shippedFilesComeBackUnchanged()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // VEXA_DATA_DIR is the folder of the files that ship with the program.
        const QString shipped = QDir(VEXA_DATA_DIR).filePath(file);
        QVERIFY2(QFile::exists(shipped), qPrintable("the shipped file is not there: " + shipped));
        const Member m = member(name);
        reload(m, shipped);
        const QString path = t->path("back.txt");
        backup(m, path);
        // Two messages, the reload's and the backup's, with the backup's last.
        QCOMPARE(t->prompts->messages.size(), 2);
        QCOMPARE(t->prompts->messages.last(), m.word + "\n\nTable backup complete.");
        QByteArray expected = readFile(shipped);
        // Each shipped aircraft line has three fields; the backup adds the empty remarks, so a tab
        // comes before every line end.
        if (name == "aircraft")
            expected.replace("\n", "\t\n"); // the remarks, empty, as a fourth field
        QCOMPARE(readFile(path), expected);
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
