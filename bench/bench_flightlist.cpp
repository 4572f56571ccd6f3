// The flight list at 20,000, 100,000 and 500,000 flights, like with like:
// - Start-up: the whole program as a cold process, from its start until the flight list has been
//   painted with its rows (VEXA_EXIT_AFTER_PAINT makes it quit then), against the sqlite3 shell
//   as a cold process running the list's SELECT into a file; the program on an empty log beside it.
// - Memory: the program's peak resident memory with the log open, against the database file's
//   size plus the program's resident memory on an empty log, plus 50 %.
// - Heading sort, Shift-heading sort, category filter and Find All in the open window, each until
//   the list has been repainted: steps inside a running program, compared with the same SELECT's
//   own time in the shell (its timer, rows written to a file), and with the same SELECT stepped
//   through in this process with SQLite alone; each round of the four runs in the window, then
//   the shell's and SQLite's, so that both sides meet the same load.
// - Memory after the list operations: the window's resident memory (and its peak) after every
//   sort, filter and Find All has run, against 1.5 x (database file + the same process on an empty
//   log).
// Arguments: the flight counts (default 20000 100000 500000); VEXA_BENCH_RUNS sets the number of
// runs (default 3); the medians are printed.

#include "benchprocess.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/flights/vexawindow.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

namespace {

const QString kColumns = QStringLiteral(
    "select fltDate,fltAirline,fltNum,fromCity,toCity,fromActual,toActual,aircraftCode,aircraftRegNum,rowid,fltCategory "
    "from flightlog");
const QString kStartupSelect = kColumns + QStringLiteral(" order by fltDate desc");

// The list operations, in the order they run, with the statement each one lists.
struct Operation
{
    const char *what;
    QString sql;
};
const Operation kOperations[] = {
    {"heading sort (Airline)", kColumns + QStringLiteral(" order by fltAirline")},
    {"Shift-heading sort (Airline)", kColumns + QStringLiteral(" order by fltAirline desc")},
    {"category filter (Business)", kColumns + QStringLiteral(" where fltCategory = 'Business'  order by fltAirline desc")},
    {"Find All", kColumns + QStringLiteral(" order by fltAirline desc")},
};

// What the child prints after each round of the operations, before it waits for a line.
constexpr char kRoundEnd[] = "round done";

// The child for the list operations: starts the application on the folder's log as the program
// does, then runs each operation `runs` times and prints "index ms" per run; after each round it
// waits for a line on its input, so that the shell's runs can come between.
int operationsChild(const QString &folder, int runs)
{
    auto prompts = std::make_unique<Bench::QuietPrompts>();
    prompts->echo = true;
    Vexa vexa(folder, std::move(prompts), std::make_unique<Clock>());
    if (!vexa.Event_Open())
        return 1;
    VexaWindow *window = WindowRegistry::existing<VexaWindow>();
    if (!window)
        return 1;
    QCoreApplication::processEvents();
    // On an empty log only the memory is wanted: the baseline for the memory after the operations.
    if (window->queryListing->listCount() == 0) {
        std::printf("memory %ld %ld\n", Bench::selfStatusKb("VmRSS:"), Bench::selfStatusKb("VmHWM:"));
        return 0;
    }
    int business = -1;
    for (int r = 0; r < window->CatList->listCount(); ++r)
        if (window->CatList->cell(r, 0) == QLatin1String("Business"))
            business = r;
    if (business < 0) {
        std::fprintf(stderr, "no Business category\n");
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        {
            // Each run starts from all categories, as the first did.
            const QSignalBlocker quiet(window->CatList);
            window->CatList->setListIndex(0);
        }
        const std::function<void()> steps[] = {
            [&] { emit window->queryListing->headerPressed(1, false); },
            [&] { emit window->queryListing->headerPressed(1, true); },
            [&] {
                // Find All left the category chosen: it is taken away quietly, then chosen again.
                {
                    const QSignalBlocker quiet(window->CatList);
                    window->CatList->setListIndex(-1);
                }
                window->CatList->setListIndex(business);
            },
            [&] { window->FindAll->click(); },
        };
        for (int i = 0; i < 4; ++i) {
            const double ms = Bench::untilPainted(window->queryListing->viewport(), steps[i]);
            std::printf("%d %.3f %d\n", i, ms, window->queryListing->listCount());
        }
        // The shell's turn: the next round starts when the benchmark sends a line.
        std::printf("%s\n", kRoundEnd);
        char line[8];
        if (!std::fgets(line, sizeof line, stdin))
            break;
    }
    QCoreApplication::processEvents();
    std::printf("memory %ld %ld\n", Bench::selfStatusKb("VmRSS:"), Bench::selfStatusKb("VmHWM:"));
    return 0;
}

struct ChildMemory
{
    long rssKb = 0;
    long peakKb = 0;
};

ChildMemory memoryOf(const QByteArray &out)
{
    ChildMemory m;
    for (const QByteArray &line : out.split('\n'))
        std::sscanf(line.constData(), "memory %ld %ld", &m.rssKb, &m.peakKb);
    return m;
}

// A folder holding a copy of the program and a log of `flights` flights named VexaDB.rbd.
QString programFolder(const Bench::Application &application, int flights)
{
    const QString folder = application.path(QStringLiteral("app%1").arg(flights));
    QDir().mkpath(folder);
    const QString program = QDir(folder).filePath(QStringLiteral("Vexa"));
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(VEXA_PROGRAM), program))
        return {};
    const QString database = QDir(folder).filePath(QStringLiteral("VexaDB.rbd"));
    if (!QFile::exists(database) && !Bench::makeFlightLog(database, flights))
        return {};
    return folder;
}

struct Startup
{
    double ms = 0;
    long peakKb = 0;
};

// The program started cold on the folder's log until its list is painted; its median time and
// largest peak memory.
bool startProgram(const QString &folder, int runs, QVector<double> &times, long &peakKb)
{
    for (int run = 0; run < runs; ++run) {
        const Bench::ProcessRun r = Bench::runProcess(QDir(folder).filePath(QStringLiteral("Vexa")), {});
        if (r.status != 0) {
            std::fprintf(stderr, "the program failed on %s\n", qPrintable(folder));
            return false;
        }
        times << r.ms;
        peakKb = std::max(peakKb, r.peakKb);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QStringList args = application.arguments();
    if (args.value(1) == QLatin1String("--operations"))
        return operationsChild(args.value(2), args.value(3).toInt());

    const QList<int> sizes = Bench::flightCounts(args.mid(1));
    const int runs = Bench::runCount();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VEXA_EXIT_AFTER_PAINT", "queryListing");

    // The program on an empty log: Qt's and the program's own start-up.
    const QString emptyFolder = programFolder(application, 0);
    QVector<double> emptyTimes;
    long emptyPeak = 0;
    if (emptyFolder.isEmpty() || !startProgram(emptyFolder, runs, emptyTimes, emptyPeak))
        return 1;
    std::printf("Flight list: medians of %d runs; the program runs offscreen\n", runs);
    std::printf("%-34s %7d flights  ours %8.1f ms  peak RSS %ld MB\n", "start-up, empty log (process)", 0,
                Bench::median(emptyTimes), emptyPeak / 1024);
    // The process that runs the list operations, on the empty log: its memory is the baseline.
    qunsetenv("VEXA_EXIT_AFTER_PAINT");
    const Bench::ProcessRun emptyChild = Bench::runProcess(QCoreApplication::applicationFilePath(),
                                                           {QStringLiteral("--operations"), emptyFolder, QStringLiteral("1")});
    qputenv("VEXA_EXIT_AFTER_PAINT", "queryListing");
    const ChildMemory emptyMemory = memoryOf(emptyChild.out);
    if (emptyChild.status != 0 || emptyMemory.peakKb == 0) {
        std::fprintf(stderr, "the window on the empty log failed\n");
        return 1;
    }

    for (int flights : sizes) {
        const QString folder = programFolder(application, flights);
        if (folder.isEmpty())
            return 1;
        const QString database = QDir(folder).filePath(QStringLiteral("VexaDB.rbd"));
        const QString output = application.path(QStringLiteral("shell.txt"));

        // Start-up against the shell, the runs interleaved so that both meet the same load.
        QVector<double> ours, shell;
        long peak = 0;
        for (int run = 0; run < runs; ++run) {
            if (!startProgram(folder, 1, ours, peak))
                return 1;
            shell << Bench::runShell(database, QStringLiteral(".output '%1'\n%2;\n").arg(output, kStartupSelect)).ms;
        }
        Bench::printRatio("start-up to rows painted (process)", flights, Bench::median(ours), Bench::median(shell));
        const double databaseMb = QFileInfo(database).size() / 1048576.0;
        const double limitMb = (databaseMb + emptyPeak / 1024.0) * 1.5;
        std::printf("%-34s %7d flights  peak RSS %.1f MB; limit (database %.1f MB + empty log %.1f MB) x 1.5 = %.1f MB  %s\n",
                    "memory with the log open", flights, peak / 1024.0, databaseMb, emptyPeak / 1024.0, limitMb,
                    peak / 1024.0 <= limitMb ? "ok" : "OVER");

        // The list operations in the open window, each round of them followed by the shell's and
        // SQLite's, so that both meet the same load.
        QProcess child;
        qunsetenv("VEXA_EXIT_AFTER_PAINT");
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--operations"), folder, QString::number(runs)});
        qputenv("VEXA_EXIT_AFTER_PAINT", "queryListing");
        QByteArray childOut;
        QVector<double> shellMs[4], stepMs[4];
        for (int run = 0; run < runs; ++run) {
            while (childOut.count(kRoundEnd) <= run) {
                if (!child.waitForReadyRead(-1)) {
                    std::fprintf(stderr, "the list operations failed\n");
                    return 1;
                }
                childOut += child.readAllStandardOutput();
            }
            for (int i = 0; i < 4; ++i) {
                shellMs[i] << Bench::shellStatementMillis(database, kOperations[i].sql + QLatin1Char(';'), output);
                stepMs[i] << Bench::sqliteStepMillis(database, kOperations[i].sql);
            }
            child.write("\n");
        }
        child.closeWriteChannel();
        child.waitForFinished(-1);
        childOut += child.readAllStandardOutput();
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "the list operations failed\n");
            return 1;
        }
        QVector<double> opMs[4];
        int listed[4] = {};
        for (const QByteArray &line : childOut.split('\n')) {
            int i = -1, count = 0;
            double ms = 0;
            if (std::sscanf(line.constData(), "%d %lf %d", &i, &ms, &count) == 3 && i >= 0 && i < 4) {
                opMs[i] << ms;
                listed[i] = count;
            }
        }
        for (int i = 0; i < 4; ++i) {
            Bench::printRatio(kOperations[i].what, flights, Bench::median(opMs[i]), Bench::median(shellMs[i]));
            std::printf("%-34s %7d flights  the same SELECT stepped in-process by SQLite %.1f ms: ratio %.2f; %d rows listed\n",
                        "", flights, Bench::median(stepMs[i]), Bench::median(opMs[i]) / std::max(0.001, Bench::median(stepMs[i])),
                        listed[i]);
        }
        const ChildMemory after = memoryOf(childOut);
        const double afterLimitMb = (databaseMb + emptyMemory.peakKb / 1024.0) * 1.5;
        std::printf("%-34s %7d flights  RSS %.1f MB, peak %.1f MB; limit (database %.1f MB + empty log %.1f MB) x 1.5 = %.1f MB  "
                    "%s\n",
                    "memory after the list operations", flights, after.rssKb / 1024.0, after.peakKb / 1024.0, databaseMb,
                    emptyMemory.peakKb / 1024.0, afterLimitMb, after.peakKb / 1024.0 <= afterLimitMb ? "ok" : "OVER");
        QFile::remove(output);
    }
    return 0;
}
