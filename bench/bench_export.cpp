// The exports at 20,000, 100,000 and 500,000 flights (or the counts given), inside the process:
// - the user-selectable report over every flight ("Flight Date", "Airline Name", "Departure City
//   Name", "Flight Miles"), from Export Report to the file written;
// - the free query "select * from flightlog", the same;
// each against the sqlite3 shell's own timer for the statement writing the same rows to a file
// (".mode tabs", ".timer on") in the same run. Also the growth of the process's peak memory
// during the export against the file's size, and what the export still holds once it is done.

#include "benchreports.h"

#include "controls/windowregistry.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kFreeQuery = QStringLiteral("select * from flightlog");

struct ExportRun
{
    double ms = 0;
    long growthKb = 0;
    long heldKb = 0;
};

// Presses an export button `runs` times, the file chosen in the save dialog each time.
ExportRun exportRuns(QPushButton *button, Bench::ChildPrompts *prompts, const QString &file, int runs)
{
    ExportRun result;
    QVector<double> times;
    for (int run = 0; run < runs; ++run) {
        prompts->file = file;
        malloc_trim(0);
        const long before = Bench::selfStatusKb("VmRSS");
        result.growthKb = qMax(result.growthKb, Bench::peakGrowthKb([&] { times << Bench::millis([&] { button->click(); }); }));
        result.heldKb = qMax(result.heldKb, Bench::selfStatusKb("VmRSS") - before);
        if (prompts->lastMessage != QLatin1String("File written")) {
            std::fprintf(stderr, "the export failed: %s\n", qPrintable(prompts->lastMessage));
            std::exit(1);
        }
    }
    result.ms = Bench::median(times);
    return result;
}

void print(const char *what, int flights, const ExportRun &run, double shellMs, const QString &file)
{
    const qint64 bytes = QFileInfo(file).size();
    Bench::printRatio(what, flights, run.ms, shellMs);
    std::printf("%-34s %7d flights  file %.1f MB  peak growth %.1f MB  ratio %.2f  held afterwards %.1f MB\n", "", flights,
                bytes / 1048576.0, run.growthKb / 1024.0, bytes > 0 ? run.growthKb * 1024.0 / bytes : 0.0, run.heldKb / 1024.0);
}

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Exports: in-process export vs the shell's timer writing the same rows (median of %d runs)\n", runs);
    for (const int flights : sizes) {
        const QString path = application.path(QStringLiteral("VexaDB-%1.rbd").arg(flights));
        if (!Bench::makeFlightLog(path, flights))
            return 1;
        Bench::ChildPrompts *prompts = nullptr;
        std::unique_ptr<Vexa> app = Bench::connectedApp(application.dir.path(), path, prompts);
        if (!app)
            return 1;
        reportsWindow *window = WindowRegistry::instance<reportsWindow>();
        const QString file = application.path(QStringLiteral("export.txt"));
        const QString output = application.path(QStringLiteral("shell-output.txt"));

        Bench::chooseReportColumns(window);
        window->viewReport->click();
        const ExportRun report = exportRuns(window->exportUserSelecRpt, prompts, file, runs);
        QVector<double> shell;
        for (int run = 0; run < runs; ++run)
            shell << Bench::shellStatementMs(path, output, QStringLiteral(".mode tabs\n") + window->myQuery);
        print("report of every flight", flights, report, Bench::median(shell), file);
        window->reportList->deleteAllRows();

        window->TabPanel1->setCurrentIndex(2);
        window->userQueryFld->setPlainText(kFreeQuery);
        window->runUserQuery->click();
        if (window->userdefList->listCount() != flights) {
            std::fprintf(stderr, "listed %d rows of %d\n", window->userdefList->listCount(), flights);
            return 1;
        }
        const ExportRun query = exportRuns(window->exportUserDefRpt, prompts, file, runs);
        shell.clear();
        for (int run = 0; run < runs; ++run)
            shell << Bench::shellStatementMs(path, output, QStringLiteral(".mode tabs\n") + kFreeQuery);
        print("select * from flightlog", flights, query, Bench::median(shell), file);

        delete window;
        app.reset();
        QFile::remove(path);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark);
}
