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
#include <malloc.h>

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

// The growth of the process's peak memory while work runs. The heap's free room is given back
// first, so that rows freed by an earlier run cannot hide the growth of this one.
template <class Work>
long peakGrowthKb(Work &&work)
{
    malloc_trim(0);
    const long before = Bench::selfStatusKb("VmRSS");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    work();
    return Bench::selfStatusKb("VmHWM") - before;
}

// How much more memory SQLite takes at its peak in the shell (its ".stats" figure) when it
// writes the statement's rows to a file than for "select 1": the statement's own working memory.
// The shell's peak resident size cannot tell this: a process spawned from this one starts with
// this one's peak.
long shellGrowthKb(const QString &database, const QString &output, const QString &sql)
{
    const auto peak = [&](const QString &statement) -> long {
        Bench::runShell(database, QStringLiteral(".stats on\n.output '%1'\n%2;\n").arg(output, statement));
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        file.seek(qMax<qint64>(0, file.size() - 4096));
        const QByteArray tail = file.readAll();
        const qsizetype at = tail.lastIndexOf("Memory Used:");
        const qsizetype max = at < 0 ? -1 : tail.indexOf("(max ", at);
        return max < 0 ? 0 : std::atol(tail.constData() + max + 5) / 1024;
    };
    return peak(sql) - peak(QStringLiteral("select 1"));
}

// The peak growth against the text, then the same without the statement's own working memory
// (its sort, the pages it reads), which the shell has too.
void printMemory(int flights, long growthKb, long statementKb, long shellKb, qint64 textBytes)
{
    const auto ratio = [&](long kb) { return textBytes > 0 ? kb * 1024.0 / textBytes : 0.0; };
    std::printf("%-34s %7d flights  peak growth %.1f MB  text %.1f MB  ratio %.2f\n", "memory", flights, growthKb / 1024.0,
                textBytes / 1048576.0, ratio(growthKb));
    std::printf(
        "%-34s %7d flights  the statement stepped alone %.1f MB (SQLite's own in the shell %.1f MB); the rest %.1f MB, ratio "
        "%.2f\n",
        "", flights, statementKb / 1024.0, shellKb / 1024.0, (growthKb - statementKb) / 1024.0, ratio(growthKb - statementKb));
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
            painted.arm();
            window->userQueryFld->setPlainText(kStatement);
            growthKb = qMax(growthKb, peakGrowthKb([&] {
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
        // The page runs the query on a read-only connection of its own, and so does this.
        const long statementKb = peakGrowthKb([&] {
            Database own;
            own.setDatabaseFile(path);
            if (own.connectReadOnly())
                resultTextBytes(own, kStatement);
        });
        const QString output = application.path(QStringLiteral("shell-output.txt"));
        printMemory(flights, growthKb, statementKb, shellGrowthKb(path, output, kStatement), textBytes);

        // The user-selectable report over every flight.
        window->TabPanel1->setCurrentIndex(0);
        window->reportList->viewport()->installEventFilter(&painted);
        QVector<double> report, reportShell;
        growthKb = 0;
        for (int run = 0; run < runs; ++run) {
            window->reportList->deleteAllRows();
            QCoreApplication::processEvents();
            painted.arm();
            growthKb = qMax(growthKb, peakGrowthKb([&] {
                                report << Bench::millis([&] {
                                    window->viewReport->click();
                                    painted.wait();
                                });
                            }));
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
        qint64 reportBytes = 0;
        const long stepGrowthKb = peakGrowthKb([&] { reportBytes = resultTextBytes(*app->VexaDB, window->myQuery); });
        Bench::printRatio("report of every flight", flights, Bench::median(report), Bench::median(reportShell));
        printMemory(flights, growthKb, stepGrowthKb,
                    shellGrowthKb(path, application.path(QStringLiteral("shell-output.txt")), window->myQuery), reportBytes);
        delete window;
        app.reset();
        QFile::remove(path);
    }
    return 0;
}
