// The longest time the window goes without a paint during each step a user takes in the flight
// window, Compress Database and View Report, and during the program's first start on a log that
// lacks its indexes (an older version's), at 100,000 flights (or the counts given as
// arguments). Something asks the list to repaint at every turn of the event loop, as a window
// dragged over it would; the longest gap between its paints, from the step's start to the first
// paint after it, is printed beside the step's whole time and the limit of 250 ms.
// VEXA_BENCH_RUNS sets the runs (default 3); the largest gap and the median time are printed.

#include "benchreports.h"
#include "benchwindow.h"

#include "base/dateforms.h"
#include "windows/utilities/dbutilswindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace {

constexpr double kLimitMs = 250;

struct Figure
{
    QVector<double> gaps, times;
};

void print(const char *what, int flights, const Figure &f)
{
    const double longest = *std::max_element(f.gaps.begin(), f.gaps.end());
    std::printf("%-30s %7d flights  longest without a paint %7.1f ms (limit %.0f ms) %s   step %8.1f ms\n", what, flights,
                longest, kLimitMs, longest <= kLimitMs ? "ok" : "OVER", Bench::median(f.times));
}

// Runs the step `runs` times, `before` first each time (not measured).
Figure measure(QWidget *watched, int runs, const std::function<void()> &before, const std::function<void()> &step)
{
    Figure f;
    for (int run = 0; run < runs; ++run) {
        if (before)
            before();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        double stepMs = 0;
        f.gaps << Bench::longestUnpaintedMs(watched, [&] {
            step();
            stepMs = clock.nsecsElapsed() / 1e6;
        });
        f.times << stepMs;
    }
    return f;
}

bool requireStatus(VexaWindow *w, const QString &expected)
{
    if (w->statusMsg->text().endsWith(expected))
        return true;
    std::fprintf(stderr, "the step failed: %s\n", qPrintable(w->statusMsg->text()));
    return false;
}

// The program's own start-up on a log without its indexes, watched through a window of this
// process: the start-up makes the indexes before it shows the flight window.
bool startUp(Bench::WindowApp &app, const QString &folder, Figure &f)
{
    auto prompts = std::make_unique<Bench::TimedPrompts>();
    prompts->answer = QStringLiteral("Yes");
    app.prompts = prompts.get();
    app.vexa = std::make_unique<Vexa>(folder, std::move(prompts), std::make_unique<Clock>());
    QWidget watched;
    watched.resize(200, 100);
    watched.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    bool opened = false;
    f.gaps << Bench::longestUnpaintedMs(&watched, [&] { opened = app.vexa->Event_Open(); });
    f.times << clock.nsecsElapsed() / 1e6;
    app.flights = WindowRegistry::instance<VexaWindow>();
    return opened && app.flights->isVisible();
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    QStringList args = application.arguments().mid(1);
    if (args.isEmpty())
        args << QStringLiteral("100000");
    const QList<int> sizes = Bench::flightCounts(args);
    const int runs = Bench::runCount();
    std::printf("Pauses without a paint (the largest of %d runs; step times are medians)\n", runs);
    for (int flights : sizes) {
        const QString path = application.databasePath();
        // Each size starts from a new log.
        QFile::remove(path);
        if (!Bench::makeFlightLog(path, flights))
            return 1;
        // A tenth of the flights deleted, so that Compress has space to give back and renumbers rows.
        {
            Database db;
            db.setDatabaseFile(path);
            if (!db.connect() || !db.execute(QStringLiteral("delete from flightlog where rowid % 10 = 0")) || !db.commit())
                return 1;
        }
        const int listed = flights - flights / 10;
        Bench::WindowApp app;
        Figure start;
        if (!startUp(app, application.dir.path(), start)) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        print("first start (adds the indexes)", flights, start);
        VexaWindow *w = app.flights;
        QWidget *list = w->queryListing->viewport();
        const auto middle = [&] { w->queryListing->setListIndex(w->queryListing->listCount() / 2); };

        print("Find All", flights, measure(list, runs, middle, [&] { w->FindAll_Action(); }));
        print("heading sort (Airline)", flights, measure(list, runs, {}, [&] { emit w->queryListing->headerPressed(1, false); }));
        print("heading sort (Date, newest first)", flights,
              measure(list, runs, {}, [&] { emit w->queryListing->headerPressed(0, true); }));
        print("next flight", flights, measure(list, runs, middle, [&] { w->FlightNextFlight_Action(); }));
        print("previous flight", flights, measure(list, runs, middle, [&] { w->FlightPreviousFlight_Action(); }));
        QString airline;
        print("Find (an airline)", flights,
              measure(
                  list, runs,
                  [&] {
                      middle();
                      airline = w->fltAirline->text();
                      w->findRecs_Action();
                      w->fltAirline->setText(airline);
                  },
                  [&] { w->doFind_Action(); }));
        w->FindAll_Action();
        int saved = 0;
        print("Save of a changed flight", flights,
              measure(
                  list, runs,
                  [&] {
                      middle();
                      w->fltNum->setText(QStringLiteral("P%1").arg(++saved));
                  },
                  [&] { w->SaveRec_Action(); }));
        if (!requireStatus(w, QStringLiteral("records found")))
            return 1;
        print("Save of a new flight", flights,
              measure(
                  list, runs,
                  [&] {
                      w->AddRec_Action();
                      w->fltAirline->setText(QStringLiteral("BA"));
                      w->FromCity->setText(QStringLiteral("LHR"));
                      w->ToCity->setText(QStringLiteral("JFK"));
                  },
                  [&] { w->SaveRec_Action(); }));
        if (!requireStatus(w, QStringLiteral("records found")))
            return 1;
        app.prompts->answer = QStringLiteral("Delete it");
        print("Delete", flights, measure(list, runs, middle, [&] { w->DeleteRec_Action(); }));
        if (!requireStatus(w, QStringLiteral("Records found")))
            return 1;
        app.prompts->answer = QStringLiteral("Yes");

        DBUtilsWindow *utilities = WindowRegistry::instance<DBUtilsWindow>();
        utilities->show();
        utilities->TabPanel1->setCurrentIndex(3);
        print("Compress (with the list)", flights, measure(list, runs, middle, [&] { utilities->PushButton14->click(); }));
        if (app.prompts->lastMessage != QLatin1String("Database compression complete.")) {
            std::fprintf(stderr, "Compress failed: %s\n", qPrintable(app.prompts->lastMessage));
            return 1;
        }
        utilities->close();

        reportsWindow *reports = WindowRegistry::instance<reportsWindow>();
        reports->show();
        Bench::chooseReportColumns(reports);
        reports->TabPanel1->setCurrentIndex(0);
        print("View Report (every flight)", flights,
              measure(
                  reports->reportList->viewport(), runs, [&] { reports->reportList->deleteAllRows(); },
                  [&] { reports->viewReport->click(); }));
        if (reports->reportList->listCount() < listed) {
            std::fprintf(stderr, "the report listed %d rows\n", reports->reportList->listCount());
            return 1;
        }
        reports->close();
        QCoreApplication::processEvents();
    }
    return 0;
}
