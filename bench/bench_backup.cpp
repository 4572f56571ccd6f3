// The flight-log backup against the sqlite3 shell writing the same SELECT with `.mode tabs` to a
// file, at 20,000, 100,000 and 500,000 flights: each a cold process, several runs, medians, the
// ratio and the peak resident memory. Arguments: the flight counts (default 20000 100000 500000);
// VEXA_BENCH_RUNS sets the number of runs (default 3).

#include "benchprocess.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The child: opens the database, backs the flight log up into `file`, prints the step's time, its
// resident memory before and the peak after.
int child(const QString &database, const QString &file)
{
    Bench::ChildPrompts *prompts = nullptr;
    auto app = Bench::connectedApp(QFileInfo(database).absolutePath(), database, prompts);
    if (!app)
        return 1;
    prompts->file = file;
    const long before = Bench::selfStatusKb("VmRSS");
    const double ms = Bench::millis([&] { app->backupFlightlog(); });
    if (!prompts->lastMessage.endsWith(QStringLiteral("Table backup complete."))) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(prompts->lastMessage));
        return 1;
    }
    std::printf("%.3f %ld %ld\n", ms, before, Bench::selfStatusKb("VmHWM"));
    return 0;
}

// The measurements in this process, each side in fresh processes.
int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Flight-log backup, cold process against the sqlite3 shell (.mode tabs, the same SELECT, to a file); "
                "medians of %d runs\n",
                runs);
    for (int flights : sizes) {
        const QString database = application.path(QStringLiteral("log%1.rbd").arg(flights));
        if (!Bench::makeFlightLog(database, flights))
            return 1;
        const QString ours = application.path(QStringLiteral("ours%1.txt").arg(flights));
        const QString theirs = application.path(QStringLiteral("shell%1.txt").arg(flights));
        QVector<double> oursMs, shellMs, stepMs;
        long oursPeak = 0, shellPeak = 0, raise = 0;
        for (int run = 0; run < runs; ++run) {
            const Bench::ProcessRun mine = Bench::runChild({database, ours});
            double step = 0;
            long before = 0, peak = 0;
            if (mine.status != 0 || std::sscanf(mine.out.constData(), "%lf %ld %ld", &step, &before, &peak) != 3) {
                std::fprintf(stderr, "our backup failed\n");
                return 1;
            }
            oursMs << mine.ms;
            stepMs << step;
            oursPeak = std::max(oursPeak, mine.peakKb);
            raise = std::max(raise, peak - before);
            const Bench::ProcessRun shell = Bench::runShell(
                database, QStringLiteral(".mode tabs\n.once '%1'\nselect * from flightLog order by fltDate;\n").arg(theirs));
            shellMs << shell.ms;
            shellPeak = std::max(shellPeak, shell.peakKb);
        }
        Bench::printRatio("backup (process)", flights, Bench::median(oursMs), Bench::median(shellMs));
        std::printf("%-34s %7d flights  backup step alone %.1f ms; files %lld and %lld bytes\n", "", flights,
                    Bench::median(stepMs), QFileInfo(ours).size(), QFileInfo(theirs).size());
        std::printf(
            "%-34s %7d flights  peak RSS ours %ld MB, sqlite3 %ld MB; the backup raised ours by %.1f MB; database %.1f MB\n", "",
            flights, oursPeak / 1024, shellPeak / 1024, raise / 1024.0, QFileInfo(database).size() / 1048576.0);
        QFile::remove(database);
        QFile::remove(ours);
        QFile::remove(theirs);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark, [](const QStringList &args) { return child(args.value(0), args.value(1)); });
}
