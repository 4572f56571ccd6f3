// Importing a foreign flight log (a header, US dates, city, class and aircraft names, 12-hour
// times, "1,234" miles) as the user does it, at 20,000, 100,000 and 500,000 lines: in the
// Database Utilities window, with "Delete current contents first" checked and the flight window
// open, from the click on Import until the flight list has been painted with the new flights (the
// import and the list's refresh). Every timed run replaces as many flights as it adds.
// Against it, in the same run and interleaved, the sqlite3 shell does the same to a table of the
// file's 17 columns with the flight log's two indexes on the same fields (`.mode tabs`,
// `BEGIN; delete; .import --skip 1; COMMIT`), from a copy of the file whose dates are written as
// the flight log stores them, so that both sides' indexes take the rows in date order: the shell's
// process with that script less the same process with an empty script, so that only its import
// is counted. The time until "Flightlog imported" shows (the import without the refresh) is
// printed beside it. Arguments: the line counts; VEXA_BENCH_RUNS the runs (medians are printed).

#include "benchwindow.h"
#include "importfile.h"

#include "base/textfile.h"
#include "windows/utilities/dbutilswindow.h"

#include <QCheckBox>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The reference tables the import looks names up in: the shipped airports, and a few classes,
// aircraft and a category.
bool prepareDatabase(const QString &path)
{
    QStringList airports;
    if (!TextFile::readLines(QDir(QStringLiteral(VEXA_DATA_DIR)).filePath(QStringLiteral("Airports.txt")), airports))
        return false;
    return Bench::createDatabase(path, [&](Database &db) {
        PreparedStatement insert = db.prepare(QStringLiteral("insert into airports values (?,?,?,?,?,?)"));
        for (const QString &line : std::as_const(airports)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            insert.execute(
                {f.value(0), f.value(1), f.value(2), f.value(3).toDouble(), f.value(4).toDouble(), f.value(5).toDouble()});
        }
        for (const char *sql :
             {"insert into classes values ('Y','Economy',''),('J','Business',''),('F','First','')",
              "insert into aircraft values ('744','B744','Boeing 747-400',''),('738','B738','Boeing 737-800',''),"
              "('320','A320','Airbus A320',''),('788','B788','Boeing 787-8','')",
              "insert into categories values ('Business','Business')"})
            Bench::require(db.execute(QString::fromLatin1(sql)), db, sql);
    });
}

// The start of what a run that imported flights says.
const QString kImported = QStringLiteral("Flightlog imported\n\n");

struct WindowRun
{
    double ms = 0;       // from the click until the flight list was painted
    double importMs = 0; // until the import's message showed
};

// One import in the utilities window, the file chosen anew as the user does before each import.
bool importInWindow(Bench::WindowApp &app, DBUtilsWindow *window, int lines, WindowRun &run)
{
    window->selectDatafile->click();
    window->deleteCurContents->setChecked(true);
    app.prompts->lastMessage.clear();
    run.ms = app.untilListPainted([&] { window->ImportFlightlog->click(); });
    run.importMs = app.prompts->messageMs;
    if (!app.prompts->lastMessage.startsWith(kImported) || app.flights->queryListing->listCount() != lines) {
        std::fprintf(stderr, "the import failed: %s (%d flights listed)\n", qPrintable(app.prompts->lastMessage),
                     app.flights->queryListing->listCount());
        return false;
    }
    return true;
}

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::printf("Import of a foreign flight log in its window with the flight list's refresh, against the sqlite3 shell's "
                ".import of the same file (its process less an empty one); medians of %d runs\n",
                runs);
    const QString shellDatabase = application.path(QStringLiteral("shell.db"));
    {
        // The flight log's two indexes, on the columns the file's fields fill (field i feeds target i):
        // the flight dates, and the flight list's columns.
        const Bench::ProcessRun created = Bench::runShell(
            shellDatabase, QStringLiteral("create table imp (c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17);\n"
                                          "create index imp_date on imp (c1);\n"
                                          "create index imp_list on imp (c1,c2,c3,c4,c7,c6,c9,c12,c13,c14);\n"));
        if (created.status != 0)
            return 1;
    }
    for (int lines : sizes) {
        const QString file = application.path(QStringLiteral("foreign log %1.txt").arg(lines));
        const QString shellFile = application.path(QStringLiteral("foreign log %1, SQL dates.txt").arg(lines));
        const QString database = application.databasePath();
        QFile::remove(database);
        if (!Bench::writeImportFile(file, lines) || !Bench::writeImportFile(shellFile, lines, true)
            || !prepareDatabase(database)) {
            std::fprintf(stderr, "cannot write the import file or the database\n");
            return 1;
        }
        Bench::WindowApp app;
        if (!Bench::openWithFlightWindow(app, application.dir.path(), database))
            return 1;
        app.prompts->file = file;
        DBUtilsWindow *window = WindowRegistry::instance<DBUtilsWindow>();
        window->show();
        window->TabPanel1->setCurrentIndex(2);
        QCoreApplication::processEvents();

        const QString shellScript =
            QStringLiteral(".mode tabs\nBEGIN;\ndelete from imp;\n.import --skip 1 '%1' imp\nCOMMIT;\n").arg(shellFile);
        const QString emptyScript = QStringLiteral(".mode tabs\n");
        // A first run of each side fills its table, so that every timed run replaces its rows.
        WindowRun run;
        if (!importInWindow(app, window, lines, run) || Bench::runShell(shellDatabase, shellScript).status != 0)
            return 1;
        QVector<double> ours, oursImport, shell;
        for (int r = 0; r < runs; ++r) {
            if (!importInWindow(app, window, lines, run))
                return 1;
            ours << run.ms;
            oursImport << run.importMs;
            const Bench::ProcessRun work = Bench::shellWork(shellDatabase, shellScript, emptyScript);
            if (work.status != 0)
                return 1;
            shell << work.ms;
        }
        Bench::printRatio("import in its window + list", lines, Bench::median(ours), Bench::median(shell));
        std::printf("%-34s %7d flights  until \"Flightlog imported\" showed %.1f ms: ratio %.2f\n", "", lines,
                    Bench::median(oursImport), Bench::median(oursImport) / std::max(0.001, Bench::median(shell)));
        QFile::remove(file);
        QFile::remove(shellFile);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark);
}
