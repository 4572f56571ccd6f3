// Saving a changed flight and deleting a flight in the flight window, each with the refresh of the
// list that follows it, and the refresh alone (Find All), at 20,000, 100,000 and 500,000 flights
// (or the counts given as arguments). Each is a step inside a running program, so each is compared
// with the same statements' own times in the sqlite3 shell (its timer, rows written to a file):
// the UPDATE or DELETE and then the list's SELECT. VEXA_BENCH_RUNS sets the runs (default 3); the
// medians are printed.

#include "benchprocess.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/flights/vexawindow.h"

#include <QLineEdit>

#include <cstdio>

namespace {

struct Figures
{
    QVector<double> save, remove, refresh, write;
};

// The window on a log of `flights` flights: Find All, Save of a changed flight number and Delete,
// each `runs` times. False, with the reason on stderr, when a step did not do its work.
bool measureWindow(const QString &folder, int flights, int runs, Figures &f)
{
    auto owned = std::make_unique<Bench::QuietPrompts>();
    Bench::QuietPrompts *prompts = owned.get();
    prompts->echo = true;
    prompts->answer = QStringLiteral("Delete it");
    Vexa vexa(folder, std::move(owned), std::make_unique<Clock>());
    vexa.Event_Open();
    QCoreApplication::processEvents();
    VexaWindow *window = WindowRegistry::existing<VexaWindow>();
    if (!window || window->queryListing->listCount() != flights) {
        std::fprintf(stderr, "the window did not list %d flights\n", flights);
        return false;
    }
    for (int run = 0; run < runs; ++run)
        f.refresh << Bench::millis([&] {
            window->FindAll_Action();
            QCoreApplication::processEvents();
        });
    for (int run = 0; run < runs; ++run) {
        // A flight in the middle of the list, its number changed, then Save.
        window->queryListing->setListIndex(flights / 2 + run);
        window->fltNum->setText(QStringLiteral("B%1").arg(run));
        f.save << Bench::millis([&] {
            window->SaveRec_Action();
            QCoreApplication::processEvents();
        });
        if (window->statusMsg->text() != QStringLiteral("%1 records found").arg(flights)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(window->statusMsg->text()));
            return false;
        }
    }
    for (int run = 0; run < runs; ++run) {
        window->queryListing->setListIndex(flights / 3 + run);
        f.remove << Bench::millis([&] {
            window->DeleteRec_Action();
            QCoreApplication::processEvents();
        });
        if (window->queryListing->listCount() != flights - run - 1) {
            std::fprintf(stderr, "delete failed: %s\n", qPrintable(prompts->lastMessage));
            return false;
        }
    }
    // The write alone: one UPDATE and its commit, which waits for the disk. Each run stores a value
    // the row does not hold: SQLite skips writing a row that would not change.
    for (int run = 0; run < runs; ++run)
        f.write << Bench::millis([&] {
            Database &db = vexa.database();
            Bench::require(db.execute(QStringLiteral("update flightlog set fltSeat = ? where rowid = ?"),
                                      {QStringLiteral("V%1").arg(run), run + 1})
                               && db.commit(),
                           db, "the update");
        });
    window->close();
    QCoreApplication::processEvents();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QList<int> sizes = Bench::flightCounts(application.arguments().mid(1));
    const int runs = Bench::runCount();
    std::printf("Flight editing: steps in the window against the same statements' times in the shell "
                "(medians of %d runs)\n",
                runs);
    for (int flights : sizes) {
        const QString folder = application.path(QStringLiteral("log%1").arg(flights));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("VexaDB.rbd"));
        if (!Bench::makeFlightLog(path, flights))
            return 1;
        Figures f;
        if (!measureWindow(folder, flights, runs, f))
            return 1;

        const QString select = Bench::kFlightListSelect;
        const QString output = application.path(QStringLiteral("shell-output.txt"));
        QVector<double> shellSelect, shellUpdate, shellDelete, shellWrite, stepSelect;
        for (int run = 0; run < runs; ++run) {
            stepSelect << Bench::sqliteStepMillis(path, select);
            shellSelect << Bench::shellStatementMillis(path, select, output);
            shellUpdate << Bench::shellStatementMillis(
                path, QStringLiteral("update flightlog set fltNum = 'S%1' where rowid = %2;\n").arg(run).arg(run + 1) + select,
                output);
            shellDelete << Bench::shellStatementMillis(
                path, QStringLiteral("delete from flightlog where rowid = %1;\n").arg(flights / 4 + run) + select, output);
            shellWrite << Bench::shellStatementMillis(
                path, QStringLiteral("update flightlog set fltSeat = 'S%1' where rowid = %2;\n").arg(run).arg(run + 1), output);
        }
        QFile::remove(output);
        Bench::printRatio("Save with refresh / UPDATE+SELECT", flights, Bench::median(f.save), Bench::median(shellUpdate));
        Bench::printRatio("Delete with refresh / DELETE+SELECT", flights, Bench::median(f.remove), Bench::median(shellDelete));
        Bench::printRatio("Find All / SELECT", flights, Bench::median(f.refresh), Bench::median(shellSelect));
        std::printf("%-34s %7d flights  the SELECT stepped in-process by SQLite %.1f ms: ratio %.2f\n", "", flights,
                    Bench::median(stepSelect), Bench::median(f.refresh) / std::max(0.001, Bench::median(stepSelect)));
        Bench::printRatio("one UPDATE and commit / UPDATE", flights, Bench::median(f.write), Bench::median(shellWrite));
        QFile::remove(path);
    }
    return 0;
}
