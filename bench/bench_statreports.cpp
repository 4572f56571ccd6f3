// Two statistical reports on 20,000 flights with the shipped airlines and airports: "Calculated
// Miles by Airline, Class and Month" and "Routes Flown by Distance", from the popup change to the
// list filled and painted, against the sqlite3 shell running the same statement into a file.

#include "benchutil.h"

#include "core/vexa.h"
#include "platform/listbox.h"
#include "platform/textfile.h"
#include "platform/windowregistry.h"
#include "reports/reportswindow.h"
#include "reports/statreports.h"

#include <QComboBox>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFlights = 20000;
constexpr int kRuns = 5;


// Loads a shipped table file through one prepared insert; `order` maps file fields to the statement's values.
bool loadShipped(Database &db, const QString &file, const QString &insert, const QList<int> &order, QStringList *codes,
                 int codeField)
{
    QStringList lines;
    if (!TextFile::readLines(QStringLiteral(VEXA_DATA_DIR "/") + file, lines))
        return false;
    PreparedStatement statement = db.prepare(insert);
    for (const QString &line : std::as_const(lines)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QVariantList values;
        for (int i : order)
            values << fields.value(i);
        statement.execute(values);
        if (codes && fields.value(codeField).size() >= 2)
            *codes << fields.value(codeField);
    }
    return true;
}

QStringList airlineCodes, airportCodes;

void addFlights(Database &db)
{
    loadShipped(db, QStringLiteral("Airlines.txt"), QStringLiteral("insert into airlines (airlineName, callSign, iataCode, "
                "icaoCode, ticketCode, boeingCode, formerIataCode, airlineRemarks) values (?,?,?,?,?,?,?,?)"),
                {0, 1, 2, 3, 4, 5, 6, 7}, &airlineCodes, 2);
    loadShipped(db, QStringLiteral("Airports.txt"), QStringLiteral("insert into airports values (?,?,?,?,?,?)"),
                {0, 1, 2, 3, 4, 5}, &airportCodes, 0);
    PreparedStatement insert = db.prepare(QStringLiteral(
        "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, toDate, fltMiles, ffMiles, fltClass) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate first(1990, 1, 1);
    const int airlines = int(qMin<qsizetype>(60, airlineCodes.size()));
    const int airports = int(qMin<qsizetype>(400, airportCodes.size()));
    for (int i = 0; i < kFlights; ++i) {
        const QString date = first.addDays(i / 2).toString(Qt::ISODate);
        insert.execute({date, airlineCodes.at((i * 7) % airlines), QString::number(100 + i % 900),
                        airportCodes.at((i * 13) % airports), airportCodes.at((i * 31 + 5) % airports), date,
                        300 + (i * 37) % 6000, 500, i % 3 ? QStringLiteral("Y") : QStringLiteral("J")});
    }
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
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
    window->TabPanel1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    Bench::Painted painted;
    window->statList->viewport()->installEventFilter(&painted);
    const QString output = application.path(QStringLiteral("shell-output.txt"));

    std::printf("Statistical reports on %d flights, %lld airlines, %lld airports (median of %d runs)\n", kFlights,
                qlonglong(airlineCodes.size()), qlonglong(airportCodes.size()), kRuns);
    for (int row : {15, 9}) {
        std::vector<double> ours, shell;
        for (int run = 0; run < kRuns; ++run) {
            window->reportsPopup->setCurrentIndex(0);
            QCoreApplication::processEvents();
            painted.arm();
            ours.push_back(Bench::millis([&] {
                window->reportsPopup->setCurrentIndex(row);
                painted.wait();
            }));
        }
        const QString title = window->reportsPopup->itemText(row);
        const StatReport *report = StatReports::find(title);
        if (!report || window->statList->listCount() < 100) {
            std::fprintf(stderr, "%s listed %d rows\n", qPrintable(title), window->statList->listCount());
            return 1;
        }
        for (int run = 0; run < kRuns; ++run)
            shell.push_back(Bench::shellMillis(path, QStringLiteral(".output '%1'\n%2;\n").arg(output, report->statement)));
        std::printf("%s: %d rows\n", qPrintable(title), window->statList->listCount());
        Bench::report("popup change to list filled", Bench::median(ours), Bench::median(shell));
    }
    return 0;
}
