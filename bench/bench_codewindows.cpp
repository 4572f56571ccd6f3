// The five code windows on the shipped code tables, with the look-up indexes the program's start-up
// gives every log: each window's Lookup with its opening settings
// (every row) and, where the window sorts by its headings, a Shift-heading re-sort, each until the list has been repainted, against the
// same statement's own time in the sqlite3 shell (its timer, rows written to a file). The windows
// list code tables only, so the flight count does not change them: they run on a log of the
// first flight count given (20,000 by default). VEXA_BENCH_RUNS sets the runs (default 3).

#include "benchprocess.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/setup/logschema.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace {

struct Measured
{
    QVector<double> ours;
    QVector<double> shell;
};

// One window: its look-up and a re-sort by the first heading, each measured `runs` times, and the
// statements they ran timed in the shell.
template <class Window>
bool measure(const char *name, const Bench::LastSelect &last, const QString &database, const QString &output, int runs)
{
    Window *window = WindowRegistry::instance<Window>();
    window->Show();
    QCoreApplication::processEvents();
    QWidget *viewport = window->resultList->viewport();
    // The class and category windows do not sort by their headings.
    const bool sorts = !window->description().headingSortColumns.isEmpty();
    Measured lookup, resort;
    QString lookupSql, resortSql;
    for (int run = 0; run < runs; ++run) {
        lookup.ours << Bench::untilPainted(viewport, [&] { window->pushLookup(); });
        lookupSql = last.sql;
        if (sorts) {
            resort.ours << Bench::untilPainted(viewport, [&] { window->resultHeaderPressed(0, true); });
            resortSql = last.sql;
        }
    }
    const int rows = window->resultList->listCount();
    if (rows == 0) {
        std::fprintf(stderr, "the %s window listed nothing\n", name);
        return false;
    }
    for (int run = 0; run < runs; ++run) {
        lookup.shell << Bench::shellStatementMillis(database, lookupSql + QLatin1Char(';'), output);
        if (sorts)
            resort.shell << Bench::shellStatementMillis(database, resortSql + QLatin1Char(';'), output);
    }
    // The shell's timer counts whole ms: below one, a ratio would say nothing.
    const auto print = [&](const char *step, const Measured &m) {
        const double ours = Bench::median(m.ours), shell = Bench::median(m.shell);
        std::printf("%-14s %6d rows  %-9s ours %7.1f ms  sqlite3 %7.1f ms  %s\n", name, rows, step, ours, shell,
                    shell >= 1 ? qPrintable(QStringLiteral("ratio %1").arg(ours / shell, 0, 'f', 2))
                               : "ratio - (below the shell's timer's 1 ms)");
    };
    print("Lookup", lookup);
    if (sorts)
        print("re-sort", resort);
    window->close();
    QCoreApplication::processEvents();
    return true;
}

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    const int flights = sizes.value(0);
    const QString database = application.databasePath();
    if (!Bench::makeFlightLog(database, flights))
        return 1;
    Bench::ChildPrompts *prompts = nullptr;
    auto vexa = Bench::connectedApp(application.dir.path(), database, prompts);
    if (!vexa)
        return 1;
    // The indexes the program's start-up gives every log, which the windows' statements use.
    Bench::require(createLookupIndexes(vexa->database()), vexa->database(), "the look-up indexes");
    const Bench::LastSelect last(vexa->database().handle());
    const QString output = application.path(QStringLiteral("shell-output.txt"));

    std::printf("Code windows on a log of %d flights: each step until painted against the statement in the shell "
                "(medians of %d runs)\n",
                flights, runs);
    const bool ok = measure<airportWindow>("Airports", last, database, output, runs)
                    && measure<airlineWindow>("Airlines", last, database, output, runs)
                    && measure<aircraftWindow>("Aircraft", last, database, output, runs)
                    && measure<classesWindow>("Classes", last, database, output, runs)
                    && measure<categoryWindow>("Categories", last, database, output, runs);
    QFile::remove(output);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark);
}
