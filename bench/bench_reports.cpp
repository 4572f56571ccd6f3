// The user-selectable report on 20,000 flights: "Flight Date", "Airline Name", "Departure City
// Name" and "Flight Miles" over a period and two airlines, from View Report to the last row and
// total painted, against the sqlite3 shell running the same report and total statements into a file.

#include "benchutil.h"

#include "core/vexa.h"
#include "platform/listbox.h"
#include "platform/windowregistry.h"
#include "reports/reportswindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFlights = 20000;
constexpr int kRuns = 7;

void addFlights(Database &db)
{
    for (const char *sql : {"insert into airports values ('LHR','Heathrow','London',51.4775,-0.461389,0)",
                            "insert into airports values ('JFK','Kennedy','New York',40.639751,-73.778925,-5)",
                            "insert into airports values ('FRA','Frankfurt am Main','Frankfurt',50.033333,8.570556,1)",
                            "insert into airlines values ('British Airways','BA','BAW','125','SPEEDBIRD','','','')",
                            "insert into airlines values ('Lufthansa','LH','DLH','220','LUFTHANSA','','','')",
                            "insert into airlines values ('American Airlines','AA','AAL','001','AMERICAN','','','')"})
        Bench::require(db.execute(QString::fromLatin1(sql)), db, sql);
    PreparedStatement insert = db.prepare(QStringLiteral(
        "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, fromScheduled, toCity, toDate, fltMiles, ffMiles, "
        "fltClass) values (?, ?, ?, ?, '08:25:00', ?, ?, ?, 500, 'Y')"));
    const char *airlines[] = {"BA", "LH", "AA"};
    const char *airports[] = {"LHR", "JFK", "FRA"};
    const QDate first(1990, 1, 1);
    for (int i = 0; i < kFlights; ++i) {
        const QString date = first.addDays(i / 2).toString(Qt::ISODate);
        insert.execute({date, QString::fromLatin1(airlines[i % 3]), QString::number(100 + i % 900),
                        QString::fromLatin1(airports[i % 3]), QString::fromLatin1(airports[(i + 1) % 3]), date, 400 + i % 3000});
    }
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString path = application.databasePath();
    if (!Bench::createDatabase(path, addFlights))
        return 1;
    auto prompts = std::make_unique<Bench::QuietPrompts>();
    prompts->echo = true;
    Vexa vexa(application.dir.path(), std::move(prompts), std::make_unique<Clock>());
    vexa.VexaDB = std::make_unique<Database>();
    vexa.VexaDB->setDatabaseFile(path);
    if (!vexa.VexaDB->connect())
        return 1;

    reportsWindow *window = WindowRegistry::instance<reportsWindow>();
    const QStringList headings = {"Flight Date", "Airline Name", "Departure City Name", "Flight Miles"};
    for (int c = 0; c < headings.size(); ++c)
        window->reportList->setHeading(c, headings[c]);
    window->specificPeriod->setChecked(true);
    window->startDate->setText(QStringLiteral("1/1/2000"));
    window->endDate->setText(QStringLiteral("12/31/2009"));
    window->airlinesQ->setText(QStringLiteral("BA,LH"));
    QCoreApplication::processEvents();

    Bench::Painted painted;
    window->reportList->viewport()->installEventFilter(&painted);
    std::vector<double> ours;
    for (int run = 0; run < kRuns; ++run) {
        window->reportList->deleteAllRows();
        QCoreApplication::processEvents();
        painted.arm();
        ours.push_back(Bench::millis([&] {
            window->viewReport->click();
            painted.wait();
        }));
    }
    const int rows = window->reportList->listCount();
    if (rows < 1000 || !window->reportList->cell(rows - 1, 0).startsWith(QStringLiteral("Total"))) {
        std::fprintf(stderr, "the report did not list its flights and total (%d rows)\n", rows);
        return 1;
    }

    const QString output = application.path(QStringLiteral("shell-output.txt"));
    const QString script = QStringLiteral(".output '%1'\n%2;\n%3;\n")
                               .arg(output, window->myQuery,
                                    QStringLiteral("select sum(fltMiles) from flightLog, airlines , airports f  where "
                                                   "fltAirline = iataCode and fromCity = f.airportCode and fltDate >= "
                                                   "'2000-01-01' and fltDate <= '2009-12-31' and fltAirline in ('BA','LH') "));
    std::vector<double> shell;
    for (int run = 0; run < kRuns; ++run)
        shell.push_back(Bench::shellMillis(path, script));

    std::printf("User-selectable report on %d flights, %d rows listed (median of %d runs)\n", kFlights, rows - 2, kRuns);
    Bench::report("View Report to last row and total shown", Bench::median(ours), Bench::median(shell));
    return 0;
}
