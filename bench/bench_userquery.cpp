// The free query page as a user meets it, at 20,000, 100,000 and 500,000 flights (or the counts
// given): each run a fresh process that opens the page, then runs "select * from flightlog" from
// Run Query to the list filled and painted, against a fresh sqlite3 shell process running the same
// statement with its rows written to a file, less the same process with no statement (ours does
// not count the process's start). Both read a log the system has cached: the page opens
// a connection of its own for each query, so its SQLite cache is as cold as the shell's. In the
// same process: the growth of the peak memory during the run over the page's memory before it,
// and at the peak of a heading sort of the result, against the size of the rows' text. Then a
// statement of ten million characters, "select length('xx…x')", the same way. The rounds take the
// sizes in turn, ours and the shell's alternating first; medians, with the machine's load. Each
// statement is then run once more in the same process with something asking the list to repaint at
// every turn of the event loop, as a window dragged over it would: the longest the windows went
// without a paint during that run (the largest over the rounds) is printed beside the limit of 250 ms.
// Arguments: the flight counts; VEXA_BENCH_RUNS the rounds.

#include "benchreports.h"
#include "benchwindow.h"

#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "windows/reports/reportswindow.h"

#include <QPushButton>

#include <cstdio>

namespace {

const QString kStatement = QStringLiteral("select * from flightlog");
constexpr int kLongLiteral = 10'000'000;

QString longStatement()
{
    return QStringLiteral("select length('%1')").arg(QString(kLongLiteral, QLatin1Char('x')));
}

// The child: the page open on the log with the statement typed, then one Run Query; prints the
// time to the list painted, the growth of the peak memory over the memory before the run, the
// heading sort's time and the memory at its peak over the same start, the rows listed, and the
// longest the windows went without a paint during a second run.
int child(const QString &mode, const QString &database)
{
    Bench::Painted painted;
    reportsWindow *window = nullptr;
    const std::unique_ptr<Vexa> app =
        Bench::openReportsPage(database, 2, &reportsWindow::userdefList, painted, window, [&](reportsWindow *page) {
            page->userQueryFld->setText(mode == QLatin1String("long") ? longStatement() : kStatement);
        });
    if (!app)
        return 1;

    const long before = Bench::selfStatusKb("VmRSS");
    Bench::resetPeak();
    painted.arm();
    const double ms = Bench::millis([&] {
        window->runUserQuery->click();
        painted.wait();
    });
    const long growthKb = Bench::selfStatusKb("VmHWM") - before;
    double sortMs = 0;
    long sortKb = 0;
    if (mode != QLatin1String("long")) {
        Bench::resetPeak();
        sortMs = Bench::millis([&] { emit window->userdefList->headerPressed(2, false); });
        sortKb = Bench::selfStatusKb("VmHWM") - before;
    } else if (window->userdefList->cell(0, 0) != QString::number(kLongLiteral)) {
        std::fprintf(stderr, "the long statement did not run whole\n");
        return 1;
    }
    const int listed = window->userdefList->listCount();
    const double gapMs = Bench::longestUnpaintedMs(window->userdefList->viewport(), [&] { window->runUserQuery->click(); });
    std::printf("%.3f %ld %.3f %ld %d %.3f\n", ms, growthKb, sortMs, sortKb, listed, gapMs);
    delete window;
    return 0;
}

struct Figures
{
    QVector<double> ours, shell, shellProcess, shellTimer, sort, longOurs, longShell, longShellProcess, longShellTimer;
    long growthKb = 0, sortKb = 0, longGrowthKb = 0, shellPeakKb = 0;
    double gapMs = 0, longGapMs = 0;
    qint64 textBytes = 0;
};

// One cold run of ours; false when it failed or listed other than `rows` rows.
bool runOurs(const QString &mode, const QString &database, int rows, double &ms, long &growthKb, double &sortMs, long &sortKb,
             double &gapMs)
{
    const Bench::ProcessRun run = Bench::runChild({mode, database});
    int listed = -1;
    if (run.status != 0
        || std::sscanf(run.out.constData(), "%lf %ld %lf %ld %d %lf", &ms, &growthKb, &sortMs, &sortKb, &listed, &gapMs) != 6
        || listed != rows) {
        std::fprintf(stderr, "our %s run failed (%d rows listed of %d)\n", qPrintable(mode), listed, rows);
        return false;
    }
    return true;
}

// One round at one size: the flights' query and the long statement, ours and the shell's, the one
// named first by `oursFirst` first.
bool round(const QString &database, const QString &output, int flights, bool oursFirst, Figures &f)
{
    const auto ours = [&] {
        double ms = 0, sortMs = 0, longMs = 0, noSortMs = 0, gapMs = 0, longGapMs = 0;
        long growthKb = 0, sortKb = 0, longGrowthKb = 0, noSortKb = 0;
        if (!runOurs(QStringLiteral("flights"), database, flights, ms, growthKb, sortMs, sortKb, gapMs)
            || !runOurs(QStringLiteral("long"), database, 1, longMs, longGrowthKb, noSortMs, noSortKb, longGapMs))
            return false;
        f.gapMs = qMax(f.gapMs, gapMs);
        f.longGapMs = qMax(f.longGapMs, longGapMs);
        f.ours << ms;
        f.sort << sortMs;
        f.growthKb = qMax(f.growthKb, growthKb);
        f.sortKb = qMax(f.sortKb, sortKb);
        f.longOurs << longMs;
        f.longGrowthKb = qMax(f.longGrowthKb, longGrowthKb);
        return true;
    };
    const auto shell = [&] {
        const Bench::ShellRun run = Bench::coldShell(database, output, {kStatement});
        const Bench::ShellRun longRun = Bench::coldShell(database, output, {longStatement()});
        f.shell << run.workMs;
        f.shellProcess << run.processMs;
        f.shellTimer << run.statementMs;
        f.shellPeakKb = qMax(f.shellPeakKb, run.peakKb);
        f.longShell << longRun.workMs;
        f.longShellProcess << longRun.processMs;
        f.longShellTimer << longRun.statementMs;
    };
    if (oursFirst && !ours())
        return false;
    shell();
    return oursFirst || ours();
}

// The measurements in this process, each side in fresh processes.
int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Free query \"%s\" and a 10 MB statement: a fresh process of ours, Run Query to the list painted, against "
                "a fresh sqlite3 shell process (its rows to a file) less its start; medians of %d rounds\n",
                qPrintable(kStatement), runs);
    std::printf("load average before: %.1f\n", Bench::loadAverage());
    QVector<Figures> figures(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QString path = application.path(QStringLiteral("VexaDB-%1.rbd").arg(sizes[i]));
        if (!Bench::makeFlightLog(path, sizes[i]))
            return 1;
        Database db;
        db.setDatabaseFile(path);
        if (!db.connectReadOnly())
            return 1;
        figures[i].textBytes = Bench::resultTextBytes(db, kStatement);
    }
    const QString output = application.path(QStringLiteral("shell-output.txt"));
    for (int r = 0; r < runs; ++r)
        for (qsizetype i = 0; i < sizes.size(); ++i)
            if (!round(application.path(QStringLiteral("VexaDB-%1.rbd").arg(sizes[i])), output, sizes[i], r % 2 == 0, figures[i]))
                return 1;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const Figures &f = figures[i];
        const int flights = sizes[i];
        const auto ofText = [&](long kb) { return f.textBytes > 0 ? kb * 1024.0 / f.textBytes : 0.0; };
        Bench::printRatio("select * from flightlog", flights, Bench::median(f.ours), Bench::median(f.shell));
        std::printf("%-34s %7d flights  the shell's statement alone (its timer) %.1f ms; its whole process %.1f ms; its peak "
                    "RSS %.1f MB\n",
                    "", flights, Bench::median(f.shellTimer), Bench::median(f.shellProcess), f.shellPeakKb / 1024.0);
        std::printf("%-34s %7d flights  peak growth %.1f MB  text %.1f MB  ratio %.2f\n", "memory", flights, f.growthKb / 1024.0,
                    f.textBytes / 1048576.0, ofText(f.growthKb));
        std::printf("%-34s %7d flights  longest without a paint %.1f ms (limit 250 ms)\n", "", flights, f.gapMs);
        std::printf("%-34s %7d flights  %.1f ms  memory at its peak %.1f MB  ratio %.2f\n", "heading sort", flights,
                    Bench::median(f.sort), f.sortKb / 1024.0, ofText(f.sortKb));
        Bench::printRatio("10 MB statement", flights, Bench::median(f.longOurs), Bench::median(f.longShell));
        std::printf("%-34s %7d flights  the shell's statement alone %.1f ms; its whole process %.1f ms; our peak growth %.1f "
                    "MB, statement %.1f MB, ratio %.2f\n",
                    "", flights, Bench::median(f.longShellTimer), Bench::median(f.longShellProcess), f.longGrowthKb / 1024.0,
                    kLongLiteral / 1048576.0, f.longGrowthKb * 1024.0 / kLongLiteral);
        std::printf("%-34s %7d flights  longest without a paint %.1f ms (limit 250 ms)\n", "", flights, f.longGapMs);
        QFile::remove(application.path(QStringLiteral("VexaDB-%1.rbd").arg(flights)));
    }
    std::printf("load average after: %.1f\n", Bench::loadAverage());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark, [](const QStringList &args) { return child(args.value(0), args.value(1)); });
}
