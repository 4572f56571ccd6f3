// The user-selectable report over every flight at 20,000, 100,000 and 500,000 flights (or the
// counts given): "Flight Date", "Airline Name", "Departure City Name" and "Flight Miles", from
// View Report to the list and its total painted. Each run is a fresh process with the page open,
// as a user meets the report: its first View Report against a fresh sqlite3 shell process running
// the report and total statements (their rows written to a file), less the same process with no
// statement, as ours does not count the process's start; then, in the same process, View
// Report again with the list still full, against the shell's own timer for the two statements.
// Memory: the growth of the process's peak resident size over its size just before the first
// View Report (everything the report brings in counts: its rows, SQLite's pages and sorter, the
// code and glyphs it loads first), against the bytes of its rows' text (every value as SQLite
// writes it as text). The rounds take the sizes in turn, ours and the shell's alternating first;
// medians, with the machine's load. Arguments: the flight counts; VEXA_BENCH_RUNS the rounds.

#include "benchreports.h"

#include "data/common/readconnection.h"

#include <QPushButton>

namespace {

// The child: the page open on the log with the columns chosen, then View Report twice; prints the
// first run's time and peak growth, the second's, the text of the rows, and the statement.
int child(const QString &database)
{
    Bench::Painted painted;
    reportsWindow *window = nullptr;
    const std::unique_ptr<Vexa> app =
        Bench::openReportsPage(database, 0, &reportsWindow::reportList, painted, window, Bench::chooseReportColumns);
    if (!app)
        return 1;

    const long before = Bench::selfStatusKb("VmRSS");
    const auto run = [&](long &growthKb) {
        Bench::resetPeak();
        painted.arm();
        const double ms = Bench::millis([&] {
            window->viewReport->click();
            painted.wait();
        });
        growthKb = Bench::selfStatusKb("VmHWM") - before;
        return ms;
    };
    long firstKb = 0, againKb = 0;
    const double first = run(firstKb);
    const double again = run(againKb);
    Database own;
    if (!ReadConnection::open(own, database, ReadConnection::Use::Report))
        return 1;
    const qint64 textBytes = Bench::resultTextBytes(own, window->myQuery);
    std::printf("%.3f %ld %.3f %ld %lld %d\n%s\n", first, firstKb, again, againKb, textBytes, window->reportList->listCount(),
                qPrintable(window->myQuery));
    delete window;
    return 0;
}

struct Figures
{
    QVector<double> first, again, shellProcess, shellWork, shellTimer;
    long firstKb = 0, againKb = 0, shellPeakKb = 0;
    qint64 textBytes = 0;
    QString statement;
};

bool runOurs(const QString &database, int flights, Figures &f)
{
    const Bench::ProcessRun run = Bench::runChild({database});
    double first = 0, again = 0;
    long firstKb = 0, againKb = 0;
    long long textBytes = 0;
    int listed = -1;
    if (run.status != 0
        || std::sscanf(run.out.constData(), "%lf %ld %lf %ld %lld %d", &first, &firstKb, &again, &againKb, &textBytes, &listed)
               != 6
        || listed != flights + 2) {
        std::fprintf(stderr, "our report failed (%d rows listed for %d flights)\n", listed, flights);
        return false;
    }
    f.first << first;
    f.again << again;
    f.firstKb = qMax(f.firstKb, firstKb);
    f.againKb = qMax(f.againKb, againKb);
    f.textBytes = textBytes;
    f.statement = QString::fromUtf8(run.out.mid(run.out.indexOf('\n') + 1)).trimmed();
    return true;
}

// The measurements in this process, each side in fresh processes.
int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Report of every flight: a fresh process's View Report to the list painted against a fresh sqlite3 shell "
                "(less its start), then "
                "again in the same process against the shell's timer; medians of %d rounds\n",
                runs);
    std::printf("load average before: %.1f\n", Bench::loadAverage());
    const auto logPath = [&](int flights) { return application.path(QStringLiteral("VexaDB-%1.rbd").arg(flights)); };
    for (const int flights : sizes)
        if (!Bench::reportLogApp(application.dir.path(), logPath(flights), flights))
            return 1;
    const QString output = application.path(QStringLiteral("shell-output.txt"));
    QVector<Figures> figures(sizes.size());
    for (int r = 0; r < runs; ++r) {
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            Figures &f = figures[i];
            const QString database = logPath(sizes[i]);
            const auto shell = [&] {
                const Bench::ShellRun run = Bench::coldShell(database, output, {f.statement, Bench::kReportTotal});
                f.shellProcess << run.processMs;
                f.shellWork << run.workMs;
                f.shellTimer << run.statementMs;
                f.shellPeakKb = qMax(f.shellPeakKb, run.peakKb);
            };
            // The shell runs the statement our first run gave; from then on it goes first every other round.
            const bool shellFirst = r % 2 == 1;
            if (shellFirst)
                shell();
            if (!runOurs(database, sizes[i], f))
                return 1;
            if (!shellFirst)
                shell();
        }
    }
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const Figures &f = figures[i];
        const int flights = sizes[i];
        const auto ofText = [&](long kb) { return f.textBytes > 0 ? kb * 1024.0 / f.textBytes : 0.0; };
        Bench::printRatio("report, first in a fresh process", flights, Bench::median(f.first), Bench::median(f.shellWork));
        std::printf("%-34s %7d flights  the shell's whole process, its start included, %.1f ms\n", "", flights,
                    Bench::median(f.shellProcess));
        Bench::printRatio("report again, same process", flights, Bench::median(f.again), Bench::median(f.shellTimer));
        std::printf("%-34s %7d flights  peak growth %.1f MB  text %.1f MB  ratio %.2f; again (the list full) %.1f MB, ratio "
                    "%.2f; the shell's peak RSS %.1f MB\n",
                    "memory", flights, f.firstKb / 1024.0, f.textBytes / 1048576.0, ofText(f.firstKb), f.againKb / 1024.0,
                    ofText(f.againKb), f.shellPeakKb / 1024.0);
        QFile::remove(logPath(flights));
    }
    std::printf("load average after: %.1f\n", Bench::loadAverage());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark, [](const QStringList &args) { return child(args.value(0)); });
}
