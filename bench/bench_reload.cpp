// The flight-log reload against the sqlite3 shell, at 20,000, 100,000 and 500,000 flights: each a
// cold process over a log that holds the same flights already and the indexes the start-up gives
// every log (the flight list's, the flight date's, the code look-ups'), several runs, medians,
// ratios and peak resident memory. Each pair ends in the same database, row for row:
// - the flight log: our load against the shell's `BEGIN; delete; .import; insert ... select; COMMIT`
//   on the same backup file. The file's fields are not in the table's column order and write no
//   time as the text NULL, which the load stores as NULL, so the shell imports the file into a
//   temporary table of the file's columns and moves its rows into the flight log, each NULL text of
//   a time made NULL, in the one transaction. Ours is measured twice in its process: the load
//   alone, and the load with the flight list's refresh that ends it (the flight window is open, as
//   it is when the user reloads).
// - the shipped airports: our load against `BEGIN; delete; .import; COMMIT`; the file's fields are
//   the table's columns in order and none is empty, so the shell stores what the load does.
// Ours is a step inside a started process; the shell's is its process less the same process with
// no statement, so that neither side counts a process's start. Arguments: the flight counts;
// VEXA_BENCH_RUNS the runs.

#include "benchprocess.h"

#include "controls/windowregistry.h"
#include "data/setup/logschema.h"
#include "windows/flights/vexawindow.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// The flight log's columns in the order of its backup file, and the four that hold a time, which
// the backup writes as the text NULL when there is none.
const QStringList kFileColumns = {
    QStringLiteral("fltDate"),     QStringLiteral("fltAirline"),    QStringLiteral("fltNum"),
    QStringLiteral("fromCity"),    QStringLiteral("fromScheduled"), QStringLiteral("fromActual"),
    QStringLiteral("toCity"),      QStringLiteral("toScheduled"),   QStringLiteral("toActual"),
    QStringLiteral("remarks"),     QStringLiteral("fltMiles"),      QStringLiteral("fltClass"),
    QStringLiteral("fltSeat"),     QStringLiteral("aircraftCode"),  QStringLiteral("aircraftRegNum"),
    QStringLiteral("fltCategory"), QStringLiteral("ffMiles"),       QStringLiteral("toDate")};
const QStringList kTimeColumns = {QStringLiteral("fromScheduled"), QStringLiteral("fromActual"), QStringLiteral("toScheduled"),
                                  QStringLiteral("toActual")};

// The file's columns as the backup writes them (`time` "ifnull(%1,'NULL')", `date` "substr(%1,1,10)")
// or as the reload stores them (`time` "nullif(%1,'NULL')"), joined for a statement.
QString fileColumns(const QString &time, const QString &date = QStringLiteral("%1"))
{
    QStringList columns;
    for (const QString &column : kFileColumns)
        columns << (kTimeColumns.contains(column)    ? time.arg(column)
                    : column == kFileColumns.first() ? date.arg(column)
                                                     : column);
    return columns.join(QStringLiteral(", "));
}

// The shell's reload of `table` from `file`, ending with the rows our load stores.
QString shellReload(const QString &table, const QString &file)
{
    if (table != QLatin1String("flightlog"))
        return QStringLiteral(".mode tabs\nBEGIN;\ndelete from %1;\n.import '%2' %1\nCOMMIT;\n").arg(table, file);
    return QStringLiteral(".mode tabs\nBEGIN;\ncreate temp table file (%1);\n.import '%2' file\ndelete from flightlog;\n"
                          "insert into flightlog (%1) select %3 from file;\nCOMMIT;\n")
        .arg(fileColumns(QStringLiteral("%1")), file, fileColumns(QStringLiteral("nullif(%1,'NULL')")));
}

// The child: opens the database with the flight window listing its flights, reloads the flight
// log from `file`, then lists the flights once more on their own; prints the reload's time, the
// refresh's time, the resident memory before the reload and the peak after.
int child(const QString &mode, const QString &database, const QString &file)
{
    Bench::ChildPrompts *prompts = nullptr;
    auto app = Bench::connectedApp(QFileInfo(database).absolutePath(), database, prompts);
    if (!app)
        return 1;
    prompts->file = file;
    if (mode == QLatin1String("airports")) {
        const double ms = Bench::millis([&] { app->loadAirports(); });
        std::printf("%.3f 0 0 0 0\n", ms);
        return prompts->lastMessage.endsWith(QStringLiteral("Table load complete.")) ? 0 : 1;
    }
    VexaWindow::bringForward();
    VexaWindow *window = WindowRegistry::existing<VexaWindow>();
    const long before = Bench::selfStatusKb("VmRSS");
    // The load's own memory: sampled while the load yields to the event loop (it does not during
    // the list's refresh that follows).
    long loadPeak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { loadPeak = std::max(loadPeak, Bench::selfStatusKb("VmRSS")); });
    sampler.start(5);
    const double total = Bench::millis([&] { app->loadFlightLog(); });
    sampler.stop();
    if (!prompts->lastMessage.endsWith(QStringLiteral("Table load complete."))) {
        std::fprintf(stderr, "reload failed: %s\n", qPrintable(prompts->lastMessage));
        return 1;
    }
    const long peak = Bench::selfStatusKb("VmHWM");
    const double refresh = Bench::millis([&] { window->FindAll_Action(); });
    std::printf("%.3f %.3f %ld %ld %ld\n", total, refresh, before, peak, loadPeak);
    return 0;
}

struct Figures
{
    QVector<double> process, load, withRefresh, shell;
    long oursPeak = 0, shellPeak = 0, raise = 0, loadRaise = 0;
};

bool measure(const QString &database, const QString &file, const QString &table, int runs, Figures &f)
{
    for (int run = 0; run < runs; ++run) {
        const QString mode = table == QLatin1String("flightlog") ? QStringLiteral("flights") : QStringLiteral("airports");
        const Bench::ProcessRun mine = Bench::runChild({mode, database, file});
        double total = 0, refresh = 0;
        long before = 0, peak = 0, loadPeak = 0;
        if (mine.status != 0
            || std::sscanf(mine.out.constData(), "%lf %lf %ld %ld %ld", &total, &refresh, &before, &peak, &loadPeak) != 5) {
            std::fprintf(stderr, "our reload failed\n");
            return false;
        }
        f.process << mine.ms;
        f.withRefresh << total;
        f.load << total - refresh;
        f.oursPeak = std::max(f.oursPeak, mine.peakKb);
        f.raise = std::max(f.raise, peak - before);
        f.loadRaise = std::max(f.loadRaise, loadPeak - before);
        // Ours is the load inside a process that had started: the shell's start, its opening of the
        // database and its exit are taken off its time.
        const Bench::ProcessRun shell = Bench::shellWork(database, shellReload(table, file), QStringLiteral(".mode tabs\n"));
        if (shell.status != 0) {
            std::fprintf(stderr, "the shell's reload failed\n");
            return false;
        }
        f.shell << shell.ms;
        f.shellPeak = std::max(f.shellPeak, shell.peakKb);
    }
    return true;
}

// A generated log with the indexes the start-up gives every log, which a reload keeps up to date.
bool makeIndexedLog(const QString &path, int flights)
{
    if (!Bench::makeFlightLog(path, flights))
        return false;
    Database db;
    db.setDatabaseFile(path);
    const bool indexed = db.connect() && createLookupIndexes(db);
    if (!indexed)
        std::fprintf(stderr, "cannot index %s: %s\n", qPrintable(path), qPrintable(db.errorMessage()));
    db.close();
    return indexed;
}

// The measurements in this process, each side in fresh processes.
int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Reloads, cold process against the sqlite3 shell (BEGIN; delete; .import; COMMIT on the same file, the "
                "flights through a temporary table, their absent times stored as NULL; its process less an empty one); "
                "medians of %d runs\n",
                runs);
    const QString smallLog = application.path(QStringLiteral("small.rbd"));
    if (!makeIndexedLog(smallLog, 0))
        return 1;
    Figures airports;
    if (!measure(smallLog, QDir(QStringLiteral(VEXA_DATA_DIR)).filePath(QStringLiteral("Airports.txt")),
                 QStringLiteral("airports"), runs, airports))
        return 1;
    Bench::printRatio("reload shipped airports (step)", 0, Bench::median(airports.withRefresh), Bench::median(airports.shell));

    for (int flights : sizes) {
        const QString database = application.path(QStringLiteral("log%1.rbd").arg(flights));
        const QString file = application.path(QStringLiteral("flights%1.txt").arg(flights));
        if (!makeIndexedLog(database, flights))
            return 1;
        // The file to reload: the log's own backup, written by the shell in the backup's field order.
        const Bench::ProcessRun written = Bench::runShell(
            database, QStringLiteral(".mode tabs\n.once '%1'\nselect %2 from flightlog order by fltDate;\n")
                          .arg(file, fileColumns(QStringLiteral("ifnull(%1,'NULL')"), QStringLiteral("substr(%1,1,10)"))));
        if (written.status != 0)
            return 1;
        Figures f;
        if (!measure(database, file, QStringLiteral("flightlog"), runs, f))
            return 1;
        const double shell = Bench::median(f.shell);
        Bench::printRatio("reload flight log, load alone", flights, Bench::median(f.load), shell);
        Bench::printRatio("reload flight log, with the refresh", flights, Bench::median(f.withRefresh), shell);
        std::printf("%-34s %7d flights  our whole process %.1f ms (it opens the flight window on the old flights first)\n", "",
                    flights, Bench::median(f.process));
        std::printf("%-34s %7d flights  peak RSS ours %ld MB (flight window open), sqlite3 %ld MB; the load raised ours by "
                    "%.1f MB (sampled), the load with the refresh by %.1f MB; database %.1f MB\n",
                    "", flights, f.oursPeak / 1024, f.shellPeak / 1024, f.loadRaise / 1024.0, f.raise / 1024.0,
                    QFileInfo(database).size() / 1048576.0);
        QFile::remove(database);
        QFile::remove(file);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark,
                            [](const QStringList &args) { return child(args.value(0), args.value(1), args.value(2)); });
}
