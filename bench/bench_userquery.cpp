// The free query page at 20,000, 100,000 and 500,000 flights (or the counts given), inside the
// process: "select * from flightlog" from Run Query to the list filled and painted, against the
// sqlite3 shell's own timer for the same statement (".timer on", its rows written to a file) in the
// same run. Also the growth of the process's peak memory during the run, and the memory at the
// peak of a heading sort of the result, against the size of the rows' text. Then a statement of
// ten million characters, "select length('xx…x')", from Run Query to its row painted, against the
// shell's timer in the same run, with the growth of the peak memory against the statement's size.

#include "benchreports.h"

#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "data/common/readconnection.h"
#include "windows/reports/reportswindow.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <malloc.h>

namespace {

const QString kStatement = QStringLiteral("select * from flightlog");
constexpr int kLongLiteral = 10'000'000;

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
        window->TabPanel1->setCurrentIndex(2);
        QCoreApplication::processEvents();
        Bench::Painted painted;
        window->userdefList->viewport()->installEventFilter(&painted);
        const qint64 textBytes = Bench::resultTextBytes(app->database(), kStatement);

        QVector<double> ours, shell;
        long growthKb = 0;
        for (int run = 0; run < runs; ++run) {
            window->userdefList->deleteAllRows();
            QCoreApplication::processEvents();
            painted.arm();
            window->userQueryFld->setPlainText(kStatement);
            growthKb = qMax(growthKb, Bench::peakGrowthKb([&] {
                                ours << Bench::millis([&] {
                                    window->runUserQuery->click();
                                    painted.wait();
                                });
                            }));
            shell << Bench::shellStatementMs(path, application.path(QStringLiteral("shell-output.txt")), kStatement);
        }
        if (window->userdefList->listCount() != flights) {
            std::fprintf(stderr, "listed %d rows of %d\n", window->userdefList->listCount(), flights);
            return 1;
        }
        Bench::printRatio("select * from flightlog", flights, Bench::median(ours), Bench::median(shell));
        window->userdefList->deleteAllRows();
        QCoreApplication::processEvents();
        // The page runs the query on a read-only connection of its own with a small page cache, and so
        // does this.
        const long statementKb = Bench::peakGrowthKb([&] {
            Database own;
            if (ReadConnection::open(own, path, ReadConnection::Use::Query))
                Bench::resultTextBytes(own, kStatement);
        });
        const QString output = application.path(QStringLiteral("shell-output.txt"));
        Bench::printMemory(flights, growthKb, statementKb, Bench::shellGrowthKb(path, output, kStatement), textBytes);

        // A heading sort of the result: the memory at its peak, counted from the page without rows.
        // The peak is the process's own from the run on: the heap is not given back in between,
        // as the program does not give it back either.
        window->userdefList->deleteAllRows();
        QCoreApplication::processEvents();
        malloc_trim(0);
        const long empty = Bench::selfStatusKb("VmRSS");
        window->runUserQuery->click();
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const double sortMs = Bench::millis([&] { emit window->userdefList->headerPressed(2, false); });
        const long sortKb = Bench::selfStatusKb("VmHWM") - empty;
        std::printf("%-34s %7d flights  %.1f ms  memory at its peak %.1f MB  text %.1f MB  ratio %.2f\n", "heading sort", flights,
                    sortMs, sortKb / 1024.0, textBytes / 1048576.0, sortKb * 1024.0 / textBytes);
        // The long statement, each run of ours followed by the shell's.
        const QString longStatement = QStringLiteral("select length('%1')").arg(QString(kLongLiteral, QLatin1Char('x')));
        window->userQueryFld->setText(longStatement);
        QCoreApplication::processEvents();
        QVector<double> longOurs, longShell;
        long longGrowthKb = 0;
        for (int run = 0; run < runs; ++run) {
            window->userdefList->deleteAllRows();
            QCoreApplication::processEvents();
            painted.arm();
            longGrowthKb = qMax(longGrowthKb, Bench::peakGrowthKb([&] {
                                    longOurs << Bench::millis([&] {
                                        window->runUserQuery->click();
                                        painted.wait();
                                    });
                                }));
            longShell << Bench::shellStatementMs(path, output, longStatement);
        }
        if (window->userdefList->listCount() != 1 || window->userdefList->cell(0, 0) != QString::number(kLongLiteral)) {
            std::fprintf(stderr, "the long statement did not run whole\n");
            return 1;
        }
        Bench::printRatio("10 MB statement", flights, Bench::median(longOurs), Bench::median(longShell));
        std::printf("%-34s %7d flights  peak growth %.1f MB  statement %.1f MB  ratio %.2f\n", "10 MB statement memory", flights,
                    longGrowthKb / 1024.0, longStatement.size() / 1048576.0, longGrowthKb * 1024.0 / longStatement.size());
        delete window;
        app.reset();
        QFile::remove(path);
    }
    return 0;
}
