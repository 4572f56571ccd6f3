// The eleven statistical reports at 20,000, 100,000 and 500,000 flights (or the counts given) on a
// generated log with the look-up indexes: each from the popup change to the list filled and
// painted, inside the process, against the sqlite3 shell's own timer for the same statement
// (".timer on", its rows written to a file) in the same run.

#include "benchreports.h"

#include "controls/windowregistry.h"
#include "data/reports/statreports.h"

#include <QComboBox>
#include <QTabWidget>

namespace {

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Statistical reports, popup change to list painted vs the shell's timer (median of %d runs)\n", runs);
    for (const int flights : sizes) {
        const QString path = application.path(QStringLiteral("VexaDB-%1.rbd").arg(flights));
        std::unique_ptr<Vexa> app = Bench::reportLogApp(application.dir.path(), path, flights);
        if (!app)
            return 1;

        reportsWindow *window = WindowRegistry::instance<reportsWindow>();
        window->TabPanel1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        Bench::Painted painted;
        window->statList->viewport()->installEventFilter(&painted);
        const QString output = application.path(QStringLiteral("shell-output.txt"));
        double worst = 0;
        for (int row = 0; row < window->reportsPopup->count(); ++row) {
            const StatReport *report = StatReports::find(window->reportsPopup->itemText(row));
            if (!report)
                continue;
            QVector<double> ours, shell;
            for (int run = 0; run < runs; ++run) {
                window->reportsPopup->setCurrentIndex(row == 0 ? 1 : 0);
                QCoreApplication::processEvents();
                painted.arm();
                ours << Bench::millis([&] {
                    window->reportsPopup->setCurrentIndex(row);
                    painted.wait();
                });
                shell << Bench::shellStatementMs(path, output, report->statement);
            }
            const double ratio = Bench::median(shell) > 0 ? Bench::median(ours) / Bench::median(shell) : 0;
            worst = qMax(worst, ratio);
            std::printf("%-60.60s %7d rows\n", qPrintable(report->title), window->statList->listCount());
            Bench::printRatio("  popup change to list painted", flights, Bench::median(ours), Bench::median(shell));
        }
        std::printf("%-34s %7d flights  worst ratio %.2f\n", "all eleven", flights, worst);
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
