// Saving a changed flight and deleting a flight in the flight window, each with the refresh of the
// list that follows it, on a log of 20,000 flights (or the number given as the first argument),
// against the sqlite3 shell running the list's SELECT into a file in the same run.

#include "benchutil.h"
#include "flightloggen.h"

#include "core/vexa.h"
#include "flightlog/vexawindow.h"
#include "platform/listbox.h"
#include "platform/windowregistry.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 7;

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const int flights = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const QString path = application.databasePath();
    if (!Bench::makeFlightLog(path, flights))
        return 1;

    auto owned = std::make_unique<Bench::QuietPrompts>();
    Bench::QuietPrompts *prompts = owned.get();
    prompts->echo = true;
    prompts->answer = QStringLiteral("Delete it");
    Vexa vexa(application.dir.path(), std::move(owned), std::make_unique<Clock>());
    vexa.Event_Open();
    QCoreApplication::processEvents();
    VexaWindow *window = WindowRegistry::existing<VexaWindow>();
    if (!window || window->queryListing->listCount() != flights) {
        std::fprintf(stderr, "the window did not list %d flights\n", flights);
        return 1;
    }

    std::vector<double> save, remove, refresh;
    for (int run = 0; run < kRuns; ++run)
        refresh.push_back(Bench::millis([&] {
            window->FindAll_Action();
            QCoreApplication::processEvents();
        }));
    for (int run = 0; run < kRuns; ++run) {
        // A flight in the middle of the list, its number changed, then Save.
        window->queryListing->setListIndex(flights / 2 + run);
        window->fltNum->setText(QStringLiteral("B%1").arg(run));
        save.push_back(Bench::millis([&] {
            window->SaveRec_Action();
            QCoreApplication::processEvents();
        }));
        if (window->statusMsg->text() != QStringLiteral("%1 records found").arg(flights)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(window->statusMsg->text()));
            return 1;
        }
    }
    for (int run = 0; run < kRuns; ++run) {
        window->queryListing->setListIndex(flights / 3 + run);
        remove.push_back(Bench::millis([&] {
            window->DeleteRec_Action();
            QCoreApplication::processEvents();
        }));
        if (window->queryListing->listCount() != flights - run - 1) {
            std::fprintf(stderr, "delete failed: %s\n", qPrintable(prompts->lastMessage));
            return 1;
        }
    }

    // The write alone: one UPDATE and its commit, which waits for the disk.
    std::vector<double> write;
    for (int run = 0; run < kRuns; ++run)
        write.push_back(Bench::millis([&] {
            vexa.VexaDB->execute(QStringLiteral("update flightlog set fltSeat = ? where rowid = ?"), {run, run + 1});
            vexa.VexaDB->commit();
        }));

    const QString select = Bench::kFlightListSelect;
    const QString output = application.path(QStringLiteral("shell-output.txt"));
    std::vector<double> shell;
    for (int run = 0; run < kRuns; ++run)
        shell.push_back(Bench::shellMillis(path, QStringLiteral(".output '%1'\n").arg(output) + select));

    // Like with like: the shell making the same kind of change (a write and its commit) before the SELECT.
    std::vector<double> shellWrite;
    for (int run = 0; run < kRuns; ++run)
        shellWrite.push_back(Bench::shellMillis(
            path, QStringLiteral("update flightlog set fltNum = 'S%1' where rowid = %2;\n.output '%3'\n").arg(run).arg(run + 1).arg(output) +
                      select));

    std::printf("Flight editing on %d flights (median of %d runs)\n", flights, kRuns);
    Bench::report("Save of a changed flight with refresh", Bench::median(save), Bench::median(shell));
    Bench::report("Delete with refresh", Bench::median(remove), Bench::median(shell));
    Bench::report("the refresh alone (Find All)", Bench::median(refresh), Bench::median(shell));
    Bench::report("one UPDATE and its commit", Bench::median(write), Bench::median(shell));
    std::printf("against the shell writing one row before the SELECT:\n");
    Bench::report("Save of a changed flight with refresh", Bench::median(save), Bench::median(shellWrite));
    Bench::report("Delete with refresh", Bench::median(remove), Bench::median(shellWrite));
    return 0;
}
