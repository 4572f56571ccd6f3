// The free query page and the user-selectable report at 20,000, 100,000 and 500,000 flights (or
// the counts given), inside the process, against the sqlite3 shell's own timer for the same
// statements (".timer on", their rows written to a file) in the same run:
// - "select * from flightlog" from Run Query to the list filled and painted;
// - the report of every flight with "Flight Date", "Airline Name", "Departure City Name" and
//   "Flight Miles", from View Report to the list and its total painted, against the report and
//   total statements.
// Also the growth of the process's peak memory during each, against the size of the rows' text.

#include "benchprocess.h"
#include "benchutil.h"

#include "platform/listbox.h"
#include "platform/windowregistry.h"
#include "reports/reportswindow.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace {

const QString kStatement = QStringLiteral("select * from flightlog");

// The statement's time as the shell's timer gives it, its rows written to a file.
// The bytes of the result's text: every value as SQLite writes it as text.
qint64 resultTextBytes(Database &db, const QString &sql)
{
    Query q = db.query(sql);
    qint64 bytes = 0;
    const int columns = q.columnCount();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            bytes += q.utf8(c).size();
    return bytes;
}

// Starts the process's peak-memory figure anew from its present size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QList<int> sizes = Bench::flightCounts(application.arguments().mid(1));
    const int runs = Bench::runCount();
    std::printf("Free query \"%s\": in-process run vs the shell's timer (median of %d runs)\n", qPrintable(kStatement), runs);
    for (const int flights : sizes) {
        const QString path = application.path(QStringLiteral("VexaDB-%1.rbd").arg(flights));
        std::unique_ptr<Vexa> app = Bench::flightLogApp(application.dir.path(), path, flights);
        if (!app)
            return 1;
        reportsWindow *window = WindowRegistry::instance<reportsWindow>();
        const QStringList headings = {"Flight Date", "Airline Name", "Departure City Name", "Flight Miles"};
        for (int c = 0; c < headings.size(); ++c)
            window->reportList->setHeading(c, headings[c]);
        window->TabPanel1->setCurrentIndex(2);
        QCoreApplication::processEvents();
        Bench::Painted painted;
        window->userdefList->viewport()->installEventFilter(&painted);
        const qint64 textBytes = resultTextBytes(*app->VexaDB, kStatement);

        QVector<double> ours, shell;
        long growthKb = 0;
        for (int run = 0; run < runs; ++run) {
            window->userdefList->deleteAllRows();
            QCoreApplication::processEvents();
            const long before = Bench::selfStatusKb("VmRSS");
            resetPeak();
            painted.arm();
            window->userQueryFld->setPlainText(kStatement);
            ours << Bench::millis([&] {
                window->runUserQuery->click();
                painted.wait();
            });
            growthKb = qMax(growthKb, Bench::selfStatusKb("VmHWM") - before);
            shell << Bench::shellStatementMs(path, application.path(QStringLiteral("shell-output.txt")), kStatement);
        }
        if (window->userdefList->listCount() != flights) {
            std::fprintf(stderr, "listed %d rows of %d\n", window->userdefList->listCount(), flights);
            return 1;
        }
        Bench::printRatio("select * from flightlog", flights, Bench::median(ours), Bench::median(shell));
        std::printf("%-34s %7d flights  peak growth %.1f MB  result text %.1f MB  ratio %.2f\n", "memory", flights,
                    growthKb / 1024.0, textBytes / 1048576.0, textBytes > 0 ? growthKb * 1024.0 / textBytes : 0.0);

        // The user-selectable report over every flight.
        window->TabPanel1->setCurrentIndex(0);
        window->reportList->viewport()->installEventFilter(&painted);
        QVector<double> report, reportShell;
        growthKb = 0;
        for (int run = 0; run < runs; ++run) {
            window->reportList->deleteAllRows();
            QCoreApplication::processEvents();
            const long before = Bench::selfStatusKb("VmRSS");
            resetPeak();
            painted.arm();
            report << Bench::millis([&] {
                window->viewReport->click();
                painted.wait();
            });
            growthKb = qMax(growthKb, Bench::selfStatusKb("VmHWM") - before);
            const QString output = application.path(QStringLiteral("shell-output.txt"));
            reportShell << Bench::shellStatementMs(path, output, window->myQuery)
                               + Bench::shellStatementMs(path, output,
                                                         QStringLiteral("select sum(fltMiles) from flightLog, airlines , "
                                                                        "airports f  where fltAirline = iataCode and fromCity "
                                                                        "= f.airportCode"));
        }
        // SQLite's own share: the same statement stepped through alone, its values read as text.
        window->reportList->deleteAllRows();
        QCoreApplication::processEvents();
        const long beforeStep = Bench::selfStatusKb("VmRSS");
        resetPeak();
        const qint64 reportBytes = resultTextBytes(*app->VexaDB, window->myQuery);
        const long stepGrowthKb = Bench::selfStatusKb("VmHWM") - beforeStep;
        Bench::printRatio("report of every flight", flights, Bench::median(report), Bench::median(reportShell));
        std::printf("%-34s %7d flights  peak growth %.1f MB  rows' text %.1f MB  ratio %.2f; the statement stepped alone "
                    "%.1f MB\n",
                    "memory", flights, growthKb / 1024.0, reportBytes / 1048576.0,
                    reportBytes > 0 ? growthKb * 1024.0 / reportBytes : 0.0, stepGrowthKb / 1024.0);
        delete window;
        app.reset();
        QFile::remove(path);
    }
    return 0;
}
