// Opening the flight window on a log of 20,000 flights, from the start of its Open event to the
// first row painted, against the sqlite3 shell running the same SELECT into a file.

#include "benchutil.h"

#include "core/vexa.h"
#include "flightlog/vexawindow.h"
#include "platform/listbox.h"
#include "platform/windowregistry.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFlights = 20000;
constexpr int kRuns = 7;

// Stops the clock at the first paint of the list's rows after it was started.
class FirstPaint : public QObject
{
public:
    QElapsedTimer clock;
    double paintedAt = -1;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0 && clock.isValid())
            paintedAt = clock.nsecsElapsed() / 1e6;
        return QObject::eventFilter(watched, event);
    }
    void start()
    {
        paintedAt = -1;
        clock.start();
    }
    double wait()
    {
        while (paintedAt < 0)
            QCoreApplication::processEvents();
        return paintedAt;
    }
};

// A few codes and the flights, all the same route back and forth, two a day.
void addFlights(Database &db)
{
    db.execute(QStringLiteral("insert into categories values ('Business','Business')"));
    db.execute(QStringLiteral("insert into categories values ('Personal','Personal')"));
    db.execute(QStringLiteral("insert into airports values ('LHR','Heathrow','London',51.4775,-0.461389,0)"));
    db.execute(QStringLiteral("insert into airports values ('JFK','Kennedy','New York',40.639751,-73.778925,-5)"));
    db.execute(QStringLiteral("insert into airlines values ('British Airways','BA','BAW','125','SPEEDBIRD','','','')"));
    db.execute(QStringLiteral("insert into aircraft values ('77W','B77W','Boeing 777-300ER','')"));
    db.execute(QStringLiteral("insert into classes values ('Y','Economy','')"));
    PreparedStatement insert = db.prepare(QStringLiteral(
        "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, fromScheduled, fromActual, toCity, toScheduled, "
        "toActual, toDate, remarks, fltMiles, ffMiles, fltClass, fltSeat, aircraftCode, aircraftRegNum, fltCategory) "
        "values (?, 'BA', ?, ?, '08:25:00', '08:40:00', ?, '11:20:00', '11:05:00', ?, 'A remark', 3440, 5160, 'Y', "
        "'11A', '77W', 'G-STBA', ?)"));
    const QDate first(1990, 1, 1);
    for (int i = 0; i < kFlights; ++i) {
        const QString date = first.addDays(i / 2).toString(Qt::ISODate);
        const bool east = i % 2 == 0;
        insert.execute({date, QString::number(100 + i % 900), east ? QStringLiteral("JFK") : QStringLiteral("LHR"),
                        east ? QStringLiteral("LHR") : QStringLiteral("JFK"), date,
                        i % 3 ? QStringLiteral("Business") : QStringLiteral("Personal")});
    }
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QString path = application.databasePath();
    if (!Bench::createDatabase(path, addFlights))
        return 1;

    // The benchmark's database needs no question: any message is written out.
    auto prompts = std::make_unique<Bench::QuietPrompts>();
    prompts->echo = true;
    Vexa vexa(application.dir.path(), std::move(prompts), std::make_unique<Clock>());
    // The start-up opens the window once: fonts, styles and the file's pages are loaded then.
    const double coldStart = Bench::millis([&] {
        vexa.Event_Open();
        QCoreApplication::processEvents();
    });
    VexaWindow *window = WindowRegistry::existing<VexaWindow>();
    if (!window || window->queryListing->listCount() != kFlights) {
        std::fprintf(stderr, "the window did not list %d flights\n", kFlights);
        return 1;
    }

    FirstPaint paint;
    std::vector<double> reopen, newWindow;
    for (int run = 0; run < kRuns; ++run) {
        // The Open event of the shown window, as a reopening runs it: lists, form, first row painted.
        window->queryListing->viewport()->installEventFilter(&paint);
        paint.start();
        window->Event_Open();
        reopen.push_back(paint.wait());
        window->queryListing->viewport()->removeEventFilter(&paint);

        // A new window: controls created, then its Open event, then the first row painted.
        WindowRegistry::closeAll();
        paint.start();
        window = WindowRegistry::instance<VexaWindow>();
        window->queryListing->viewport()->installEventFilter(&paint);
        newWindow.push_back(paint.wait());
        window->queryListing->viewport()->removeEventFilter(&paint);
    }

    const QString select = Bench::kFlightListSelect;
    const QString output = application.path(QStringLiteral("shell-output.txt"));
    std::vector<double> shell;
    for (int run = 0; run < kRuns; ++run)
        shell.push_back(Bench::shellMillis(path, QStringLiteral(".output '%1'\n").arg(output) + select));

    std::printf("Flight window on %d flights (median of %d runs; start-up with the first opening: %.1f ms)\n", kFlights,
                kRuns, coldStart);
    Bench::report("Event_Open to first row shown", Bench::median(reopen), Bench::median(shell));
    Bench::report("new window to first row shown", Bench::median(newWindow), Bench::median(shell));
    return 0;
}
