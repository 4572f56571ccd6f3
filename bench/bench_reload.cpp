// Reloading the shipped airports file and a 20,000-flight backup, each against the sqlite3 shell
// importing the same file into the same table (`.mode tabs`, `.import`) in the same run.

#include "benchutil.h"

#include "core/vexa.h"
#include "flightlog/vexawindow.h"
#include "platform/textfile.h"
#include "platform/windowregistry.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFlights = 20000;
constexpr int kRuns = 5;

// A flight-log backup of realistic lines: dates over 25 years, some times missing, remarks now and then.
QStringList flightLines(int count)
{
    static const char *const airports[] = {"LHR", "JFK", "FRA", "SYD", "NRT", "SIN", "DXB", "LAX", "CDG", "ZRH"};
    static const char *const airlines[] = {"BA", "LH", "QF", "SQ", "EK", "AA", "AF", "LX"};
    QStringList lines;
    lines.reserve(count);
    const QDate first(2000, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate date = first.addDays(i * 9131 / count);
        const QString from = QString::fromLatin1(airports[i % 10]);
        const QString to = QString::fromLatin1(airports[(i * 7 + 3) % 10]);
        const QString time = QStringLiteral("%1:%2:00").arg(6 + i % 16, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        const QString missing = i % 5 == 0 ? QStringLiteral("NULL") : time;
        lines << QStringList{date.toString(Qt::ISODate), QString::fromLatin1(airlines[i % 8]), QString::number(100 + i % 900), from,
                             time, missing, to, time, missing,
                             i % 4 == 0 ? QStringLiteral("Window seat, quiet flight") : QString(),
                             QString::number(200 + i % 7000), QStringLiteral("Y"), QStringLiteral("%1A").arg(10 + i % 40),
                             QStringLiteral("320"), QStringLiteral("G-EUYA"), i % 3 ? QStringLiteral("Business") : QStringLiteral("Personal"),
                             QString::number(500 + i % 5000), date.addDays(i % 7 == 0 ? 1 : 0).toString(Qt::ISODate)}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}

struct Case
{
    const char *what;
    QString file;
    QString table;
    void (Vexa::*load)();
};

int rowCount(Database &db, const QString &table)
{
    auto rs = db.select(QStringLiteral("select count(*) from ") + table);
    return rs ? int(rs->idxField(1).integerValue()) : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QString database = application.databasePath();
    if (!Bench::createDatabase(database))
        return 1;
    const QString flights = application.path(QStringLiteral("flights.txt"));
    if (!TextFile::writeLines(flights, flightLines(kFlights))) {
        std::fprintf(stderr, "cannot write the flight file\n");
        return 1;
    }
    const QString airports = QDir(QStringLiteral(VEXA_DATA_DIR)).filePath(QStringLiteral("Airports.txt"));

    // Every reload question is answered "Yes"; the open dialog picks the file the case names.
    auto prompts = std::make_unique<Bench::QuietPrompts>();
    prompts->answer = QStringLiteral("Yes");
    Bench::QuietPrompts *script = prompts.get();
    Vexa vexa(application.dir.path(), std::move(prompts), std::make_unique<Clock>());
    vexa.VexaDB = std::make_unique<Database>();
    vexa.VexaDB->setDatabaseFile(database);
    if (!vexa.VexaDB->connect())
        return 1;

    // The flight-log reload ends by listing every flight in the flight window; that refresh is
    // timed on its own as well, so that the load itself can be compared with the shell's import.
    auto refreshMillis = [] {
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        if (!window)
            return 0.0;
        return Bench::millis([&] { window->FindAll_Action(); });
    };

    const Case cases[] = {
        {"reload shipped airports", airports, QStringLiteral("airports"), &Vexa::loadAirports},
        {"reload 20,000-flight backup", flights, QStringLiteral("flightlog"), &Vexa::loadFlightLog},
    };
    for (const Case &c : cases) {
        double ours = 1e300;
        double shell = 1e300;
        double refresh = 1e300;
        int oursRows = 0;
        int shellRows = 0;
        for (int run = 0; run < kRuns; ++run) {
            script->file = c.file;
            ours = std::min(ours, Bench::millis([&] { (vexa.*c.load)(); }));
            if (!script->lastMessage.endsWith(QStringLiteral("Table load complete."))) {
                std::fprintf(stderr, "%s failed: %s\n", c.what, qPrintable(script->lastMessage));
                return 1;
            }
            oursRows = rowCount(*vexa.VexaDB, c.table);
            if (c.table == QLatin1String("flightlog"))
                refresh = std::min(refresh, refreshMillis());

            const QString importScript = QStringLiteral(".mode tabs\nBEGIN;\ndelete from %1;\n.import \"%2\" %1\nCOMMIT;\n").arg(c.table, c.file);
            shell = std::min(shell, Bench::shellMillis(database, importScript));
            shellRows = rowCount(*vexa.VexaDB, c.table);
        }
        Bench::report(c.what, ours, shell);
        if (refresh < 1e300 && refresh > 0) {
            std::printf("%-40s flight list refresh alone %.1f ms\n", "", refresh);
            Bench::report("  the same without the list refresh", ours - refresh, shell);
        }
        std::printf("%-40s rows: ours %d, sqlite3 %d (best of %d runs each)\n", "", oursRows, shellRows, kRuns);
    }
    return 0;
}
