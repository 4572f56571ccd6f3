// The user-selectable report over every flight at 20,000, 100,000 and 500,000 flights (or the
// counts given): "Flight Date", "Airline Name", "Departure City Name" and "Flight Miles", from
// View Report to the list and its total painted, inside the process, against the sqlite3 shell's
// own timer for the report and total statements (".timer on", their rows written to a file) in
// the same run. Also the growth of the process's peak memory during the report (the first run,
// which also loads the code the report runs for the first time, apart), against the size of its
// rows' text.

#include "benchreports.h"

#include "controls/windowregistry.h"
#include "data/common/readconnection.h"

#include <QPushButton>
#include <QTabWidget>

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QList<int> sizes = Bench::flightCounts(application.arguments().mid(1));
    const int runs = Bench::runCount();
    std::printf("Report of every flight: in-process run vs the shell's timer (median of %d runs)\n", runs);
    for (const int flights : sizes) {
        const QString path = application.path(QStringLiteral("VexaDB-%1.rbd").arg(flights));
        std::unique_ptr<Vexa> app = Bench::flightLogApp(application.dir.path(), path, flights);
        if (!app)
            return 1;
        // The indexes the program's start-up gives every log, which the report's joins use.
        for (const QString &index : Schema::lookupIndexes)
            Bench::require(app->database().execute(index) && app->database().commit(), app->database(), "an index");
        reportsWindow *window = WindowRegistry::instance<reportsWindow>();
        Bench::chooseReportColumns(window);
        window->TabPanel1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        Bench::Painted painted;
        window->reportList->viewport()->installEventFilter(&painted);
        const QString output = application.path(QStringLiteral("shell-output.txt"));

        QVector<double> report, shell;
        long growthKb = 0, firstKb = 0;
        for (int run = 0; run < runs; ++run) {
            window->reportList->deleteAllRows();
            QCoreApplication::processEvents();
            painted.arm();
            const long g = Bench::peakGrowthKb([&] {
                report << Bench::millis([&] {
                    window->viewReport->click();
                    painted.wait();
                });
            });
            // The first run also loads the code the report runs for the first time: it is shown apart.
            if (run == 0)
                firstKb = g;
            else
                growthKb = qMax(growthKb, g);
            shell << Bench::shellStatementMs(path, output, window->myQuery)
                         + Bench::shellStatementMs(path, output, Bench::kReportTotal);
        }
        if (window->reportList->listCount() != flights + 2) {
            std::fprintf(stderr, "listed %d rows for %d flights\n", window->reportList->listCount(), flights);
            return 1;
        }
        // SQLite's own share: the same statement stepped through alone, its values read as text.
        window->reportList->deleteAllRows();
        QCoreApplication::processEvents();
        qint64 textBytes = 0;
        // The report's own kind of connection, as the window opens it.
        const long stepGrowthKb = Bench::peakGrowthKb([&] {
            Database own;
            if (ReadConnection::open(own, path, ReadConnection::Use::Report))
                textBytes = Bench::resultTextBytes(own, window->myQuery);
        });
        Bench::printRatio("report of every flight", flights, Bench::median(report), Bench::median(shell));
        Bench::printMemory(flights, runs > 1 ? growthKb : firstKb, stepGrowthKb,
                           Bench::shellGrowthKb(path, output, window->myQuery), textBytes);
        std::printf("%-34s %7d flights  first run: peak growth %.1f MB, ratio %.2f\n", "", flights, firstKb / 1024.0,
                    textBytes > 0 ? firstKb * 1024.0 / textBytes : 0.0);
        delete window;
        app.reset();
        QFile::remove(path);
    }
    return 0;
}
