// The longest time the windows go without a paint during each step a user takes in the flight
// window, Compress Database, Recreate Tables, Load FlightLog (the log's own backup, and a file of
// other dates, its question also held open a second while the airports window looks its codes up
// every 30 ms), View Report, the query page (a heading sort of
// every flight, a statement of ten million characters) and Import Flight Log (files of 10,000 and
// 100,000 lines added to the log), and during the program's first start on
// a log of an older version (no arrival dates, no indexes), at 100,000 flights (or the counts
// given as arguments, e.g. 100000 500000), each with the flights stored in date order and in an
// order that does not follow the dates. Something asks a window to repaint at every turn of the
// event loop, as a window dragged over it would; the longest gap between its paints, from the
// step's start to the first paint after it, is printed beside the step's whole time and the limit
// of 250 ms, with the machine's load average.
// VEXA_BENCH_RUNS sets the runs (default 3); the largest gap and the median time are printed.
// VEXA_BENCH_PAUSES=reload measures the start and Load FlightLog alone.
// VEXA_BENCH_PAUSES=listing measures Select Datafile alone, on the import page, for files whose
// first line is one field of 64 and 256 MB, or 2,000,000 empty fields: the longest gap, the
// step's time and the growth of the peak memory, beside the first line's reading alone (its
// fields' starts, as the listing reads them) in this process.

#include "benchreports.h"
#include "benchwindow.h"
#include "importfile.h"

#include "base/dateforms.h"
#include "base/textfile.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "windows/codes/airportwindow.h"
#include "windows/utilities/dbutilswindow.h"

#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace {

constexpr double kLimitMs = 250;

struct Figure
{
    QVector<double> gaps, times;
};

// The storage order of the flights in the log being measured, printed with each step.
const char *g_order = "";

void print(const char *what, int flights, const Figure &f)
{
    const double longest = *std::max_element(f.gaps.begin(), f.gaps.end());
    std::printf("%-36s %7d flights %-8s longest without a paint %7.1f ms (limit %.0f ms) %s   step %8.1f ms   load %.1f\n", what,
                flights, g_order, longest, kLimitMs, longest <= kLimitMs ? "ok" : "OVER", Bench::median(f.times),
                Bench::loadAverage());
    std::fflush(stdout);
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

// Makes the log one of an older version: no arrival date (toDate) and none of the indexes the
// start-up adds.
bool makeOlderVersion(const QString &path)
{
    Database db;
    db.setDatabaseFile(path);
    if (!db.connect())
        return false;
    QStringList indexes;
    if (auto rs = db.select(QStringLiteral("select name from sqlite_master where type = 'index' and sql is not null")))
        for (int r = 0; r < rs->recordCount(); ++r)
            indexes << rs->value(r, 0).toString();
    for (const QString &name : std::as_const(indexes))
        if (!db.execute(QStringLiteral("drop index \"%1\"").arg(name)))
            return false;
    return db.execute(QStringLiteral("alter table flightlog drop column toDate")) && db.commit();
}

// The program's own start-up, watched through a window of this process: on a log of an older
// version it adds the arrival dates and the indexes before it shows the flight window.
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

// Import Flight Log in the utilities window, with the flight window open: files of 10,000 and
// 100,000 lines (US dates) added to the log, the file chosen anew before each run as the user does.
bool importSteps(Bench::WindowApp &app, int flights, int runs)
{
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DBUtilsWindow *utilities = WindowRegistry::instance<DBUtilsWindow>();
    utilities->show();
    utilities->TabPanel1->setCurrentIndex(2);
    QWidget *list = app.flights->queryListing->viewport();
    bool ok = true;
    for (int lines : {10'000, 100'000}) {
        const QString file = app.vexa->appFile(QStringLiteral("foreign log %1.txt").arg(lines));
        if (!Bench::writeImportFile(file, lines)) {
            std::fprintf(stderr, "cannot write the import file\n");
            ok = false;
            break;
        }
        const QByteArray what = QStringLiteral("Import Flight Log (%1 lines)").arg(lines).toUtf8();
        print(what.constData(), flights,
              measure(
                  list, runs,
                  [&] {
                      app.prompts->file = file;
                      utilities->selectDatafile->click();
                      app.prompts->file.clear();
                  },
                  [&] { utilities->ImportFlightlog->click(); }));
        QFile::remove(file);
        if (!app.prompts->lastMessage.startsWith(QLatin1String("Flightlog imported"))) {
            std::fprintf(stderr, "the import failed: %s\n", qPrintable(app.prompts->lastMessage));
            ok = false;
            break;
        }
    }
    utilities->close();
    QLocale::setDefault(locale);
    return ok;
}

// A backup file of the same flights on other dates: each departure a hundred years later.
bool writeOtherDates(const QString &from, const QString &to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.size() > 4)
            line.replace(0, 4, QByteArray::number(line.left(4).toInt() + 100));
        out.write(line);
    }
    return true;
}

// Load FlightLog in the utilities window, with the flight window open: the log's own backup (no
// question), and a file of the same flights on other dates, which is asked about ("Yes") and
// replaces the log; the own backup is loaded back, unmeasured, before each run of it.
bool reloadSteps(Bench::WindowApp &app, DBUtilsWindow *utilities, int flights, int runs)
{
    const QString own = app.vexa->appFile(QStringLiteral("own flights.txt"));
    const QString other = app.vexa->appFile(QStringLiteral("other dates.txt"));
    app.prompts->file = own;
    utilities->PushButton9->click();
    if (!app.prompts->lastMessage.endsWith(QLatin1String("Table backup complete."))) {
        std::fprintf(stderr, "the backup failed: %s\n", qPrintable(app.prompts->lastMessage));
        return false;
    }
    if (!writeOtherDates(own, other)) {
        std::fprintf(stderr, "cannot write the file of other dates\n");
        return false;
    }
    QWidget *list = app.flights->queryListing->viewport();
    bool ok = true;
    const auto load = [&](const QString &file) {
        app.prompts->file = file;
        utilities->PushButton10->click();
        ok = ok && app.prompts->lastMessage.startsWith(QLatin1String("Flightlog\n\nTable load complete."));
    };
    const auto loadOwn = [&] { load(own); };
    const auto loadOther = [&] { load(other); };
    print("Load FlightLog (own backup)", flights, measure(list, runs, {}, loadOwn));
    print("Load FlightLog (other dates, asked)", flights, measure(list, runs, loadOwn, loadOther));
    // The question read for a second, the airports window activated every 30 ms meanwhile: each
    // activation looks its codes up, on the file the reload holds until it is answered.
    airportWindow *airports = WindowRegistry::instance<airportWindow>();
    airports->show();
    app.prompts->whileAsked = [airports](const QString &question) {
        if (!question.endsWith(QLatin1String(" Replace them?")))
            return;
        QEventLoop reading;
        QTimer lookups;
        QObject::connect(&lookups, &QTimer::timeout, airports, [airports] { airports->activated(); });
        lookups.start(30);
        QTimer::singleShot(1000, &reading, &QEventLoop::quit);
        reading.exec();
    };
    print("Load FlightLog (asked, look-ups 1 s)", flights, measure(list, runs, loadOwn, loadOther));
    app.prompts->whileAsked = {};
    airports->close();
    loadOwn();
    app.prompts->file.clear();
    QFile::remove(own);
    QFile::remove(other);
    if (!ok)
        std::fprintf(stderr, "the reload failed: %s\n", qPrintable(app.prompts->lastMessage));
    return ok;
}

// Writes a file whose first line is `start`, `count` bytes of `filler` and `end`, followed by a
// line of a flight, in pieces.
bool writeLongFirstLine(const QString &path, const QByteArray &start, qint64 count, char filler)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(start);
    const QByteArray piece(1024 * 1024, filler);
    for (qint64 written = 0; written < count; written += piece.size())
        file.write(piece.constData(), std::min<qint64>(piece.size(), count - written));
    return file.write("\n2009-03-01\tBA\t1\n") > 0 && file.flush();
}

// Select Datafile with a long first line, in the utilities window beside the flight window.
bool listingSteps(Bench::WindowApp &app, int flights, int runs)
{
    app.prompts->lastMessage.clear();
    DBUtilsWindow *utilities = WindowRegistry::instance<DBUtilsWindow>();
    utilities->show();
    utilities->TabPanel1->setCurrentIndex(2);
    QWidget *list = app.flights->queryListing->viewport();
    struct Case
    {
        const char *what;
        QByteArray start;
        qint64 count;
        char filler;
    };
    const Case cases[] = {
        {"a first line of one 64 MB field", "Date\tAirline\t", 64LL << 20, 'r'},
        {"a first line of one 256 MB field", "Date\tAirline\t", 256LL << 20, 'r'},
        {"a first line of 2,000,000 tabs", "Date\tA\t", 2'000'000, '\t'},
    };
    const QString file = app.vexa->appFile(QStringLiteral("long first line.txt"));
    bool ok = true;
    for (const Case &c : cases) {
        if (!writeLongFirstLine(file, c.start, c.count, c.filler)) {
            std::fprintf(stderr, "cannot write the file\n");
            ok = false;
            break;
        }
        // The reading alone, as the listing reads the line.
        QVector<double> readMs;
        long readKb = 0;
        qsizetype fields = 0;
        for (int run = 0; run < runs; ++run) {
            TextFile::LineReader reader(file);
            QStringList starts;
            QElapsedTimer clock;
            clock.start();
            readKb = std::max(readKb, Bench::peakGrowthKb([&] {
                                  if (reader.open())
                                      reader.readFieldStarts(starts, 4096);
                              }));
            readMs << clock.nsecsElapsed() / 1e6;
            fields = starts.size();
        }
        // The pick, from the click until the windows paint again, and what it costs in memory.
        app.prompts->file = file;
        Figure f;
        long pickKb = 0;
        for (int run = 0; run < runs; ++run) {
            // The lists of an earlier pick are cleared first, unmeasured.
            utilities->userColumns->deleteAllRows();
            QCoreApplication::processEvents();
            pickKb = std::max(pickKb, Bench::peakGrowthKb([&] {
                                  const Figure one = measure(list, 1, {}, [&] { utilities->selectDatafile->click(); });
                                  f.gaps << one.gaps;
                                  f.times << one.times;
                              }));
        }
        app.prompts->file.clear();
        if (!app.prompts->lastMessage.isEmpty() || utilities->userColumns->listCount() < fields) {
            std::fprintf(stderr, "the pick failed: %s\n", qPrintable(app.prompts->lastMessage));
            ok = false;
            break;
        }
        print(c.what, flights, f);
        std::printf("  %lld fields listed, rows %d; the pick's peak grew by %.1f MB; reading alone %.1f ms, peak grew by "
                    "%.1f MB (load %.1f)\n",
                    qlonglong(fields), utilities->userColumns->listCount(), pickKb / 1024.0, Bench::median(readMs),
                    readKb / 1024.0, Bench::loadAverage());
    }
    QFile::remove(file);
    utilities->close();
    return ok;
}

// The steps of one log, from its first start; false when a step failed.
bool measureLog(Bench::Application &application, int flights, bool shuffled, int runs)
{
    g_order = shuffled ? "shuffled" : "dated";
    const QString path = application.databasePath();
    // Each log starts anew.
    QFile::remove(path);
    if (!Bench::makeFlightLog(path, flights, shuffled))
        return false;
    // A tenth of the flights deleted, so that Compress has space to give back and renumbers rows.
    {
        Database db;
        db.setDatabaseFile(path);
        if (!db.connect() || !db.execute(QStringLiteral("delete from flightlog where rowid % 10 = 0")) || !db.commit())
            return false;
    }
    if (!makeOlderVersion(path)) {
        std::fprintf(stderr, "cannot make the log an older version\n");
        return false;
    }
    const int listed = flights - flights / 10;
    Bench::WindowApp app;
    Figure start;
    if (!startUp(app, application.dir.path(), start)) {
        std::fprintf(stderr, "the program did not start\n");
        return false;
    }
    print("first start of an older log", flights, start);
    VexaWindow *w = app.flights;
    QWidget *list = w->queryListing->viewport();
    if (qEnvironmentVariable("VEXA_BENCH_PAUSES") == QLatin1String("listing"))
        return listingSteps(app, flights, runs);
    if (qEnvironmentVariable("VEXA_BENCH_PAUSES") == QLatin1String("reload")) {
        DBUtilsWindow *utilities = WindowRegistry::instance<DBUtilsWindow>();
        utilities->show();
        const bool reloaded = reloadSteps(app, utilities, flights, runs);
        utilities->close();
        return reloaded;
    }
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
        return false;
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
        return false;
    app.prompts->answer = QStringLiteral("Delete it");
    print("Delete", flights, measure(list, runs, middle, [&] { w->DeleteRec_Action(); }));
    if (!requireStatus(w, QStringLiteral("Records found")))
        return false;
    app.prompts->answer = QStringLiteral("Yes");

    DBUtilsWindow *utilities = WindowRegistry::instance<DBUtilsWindow>();
    utilities->show();
    utilities->TabPanel1->setCurrentIndex(3);
    print("Compress (with the list)", flights, measure(list, runs, middle, [&] { utilities->PushButton14->click(); }));
    if (app.prompts->lastMessage != QLatin1String("Database compression complete.")) {
        std::fprintf(stderr, "Compress failed: %s\n", qPrintable(app.prompts->lastMessage));
        return false;
    }
    // Every reload declined (no file chosen): each table keeps its rows in the new structure.
    print("Recreate Tables (with the list)", flights, measure(list, runs, middle, [&] { app.vexa->recreateTables(); }));
    if (!app.prompts->lastMessage.startsWith(QLatin1String("Finished")) || w->queryListing->listCount() < listed) {
        std::fprintf(stderr, "the re-creation failed: %s\n", qPrintable(app.prompts->lastMessage));
        return false;
    }
    if (!reloadSteps(app, utilities, flights, runs))
        return false;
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
        return false;
    }

    // The query page: every flight listed, then sorted by a heading.
    reports->TabPanel1->setCurrentIndex(2);
    reports->userQueryFld->setText(QStringLiteral("select * from flightlog"));
    reports->runUserQuery->click();
    if (reports->userdefList->listCount() < listed) {
        std::fprintf(stderr, "the query listed %d rows\n", reports->userdefList->listCount());
        return false;
    }
    QWidget *queryList = reports->userdefList->viewport();
    print("query heading sort (fltAirline)", flights,
          measure(queryList, runs, {}, [&] { emit reports->userdefList->headerPressed(1, false); }));
    reports->userQueryFld->setText(QStringLiteral("select length('%1')").arg(QString(10'000'000, QLatin1Char('x'))));
    print("query of ten million characters", flights, measure(queryList, 1, {}, [&] { reports->runUserQuery->click(); }));
    reports->close();
    QCoreApplication::processEvents();
    // Last, as each run adds its flights to the log.
    return importSteps(app, flights, runs);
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
    std::printf("Pauses without a paint (the largest of %d runs; step times are medians; load: the machine's load "
                "average)\n",
                runs);
    for (int flights : sizes)
        for (bool shuffled : {false, true})
            if (!measureLog(application, flights, shuffled, runs))
                return 1;
    return 0;
}
