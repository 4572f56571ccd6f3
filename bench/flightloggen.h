#pragma once

#include "benchutil.h"

#include "data/backup/backuptables.h"
#include "data/common/flightfcns.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdint>
#include <vector>

// A realistic flight log for the benchmarks: the shipped airports, airlines, aircraft and classes,
// the two categories, and N flights over them. The same N always gives the same file.
namespace Bench {

namespace LogGen {

// A small generator of its own, so that the flights do not depend on the standard library's
// distributions (which differ between implementations).
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint32_t(m_state >> 33);
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

// The lines of a shipped table file, each split at its tabs.
inline QVector<QStringList> tableLines(const QString &name)
{
    QVector<QStringList> lines;
    QFile file(QDir(QStringLiteral(VEXA_DATA_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            lines.append(line.split(QLatin1Char('\t')));
    }
    return lines;
}

// Inserts a shipped table file's rows into its table, the fields in the order its backup writes them.
inline bool loadTable(Database &db, const TableDescription &table, const QString &fileName, QVector<QStringList> *keep = nullptr)
{
    QStringList columns, marks;
    for (const FieldDescription &f : table.fields) {
        columns << f.column;
        marks << QStringLiteral("?");
    }
    PreparedStatement insert = db.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                              .arg(table.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    const QVector<QStringList> lines = tableLines(fileName);
    for (const QStringList &fields : lines) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QString text = fields.value(i);
            const FieldForm form = table.fields.at(i).form;
            if (form == FieldForm::Coordinate || form == FieldForm::Offset)
                values << text.toDouble();
            else
                values << text;
        }
        if (!insert.execute(values))
            return false;
    }
    if (keep)
        *keep = lines;
    return !lines.isEmpty();
}

struct Airport
{
    QString code;
    double lat;
    double lon;
};

} // namespace LogGen

// Fills an open database that holds every table (empty) with the reference data and `flights` flights.
inline bool fillFlightLog(Database &db, int flights)
{
    using namespace LogGen;
    QVector<QStringList> airportLines, airlineLines, aircraftLines, classLines;
    if (!loadTable(db, BackupTables::airports(), QStringLiteral("Airports.txt"), &airportLines)
        || !loadTable(db, BackupTables::airlines(), QStringLiteral("Airlines.txt"), &airlineLines)
        || !loadTable(db, BackupTables::aircraft(), QStringLiteral("Aircraft.txt"), &aircraftLines)
        || !loadTable(db, BackupTables::classes(), QStringLiteral("Classes.txt"), &classLines))
        return false;
    if (!db.execute(QStringLiteral("insert into categories values ('Business','Business')"))
        || !db.execute(QStringLiteral("insert into categories values ('Personal','Personal')")))
        return false;

    // The places this log flies between: every 20th airport with a position (about 280), and of
    // them a few hubs that most flights start or end at.
    std::vector<Airport> places;
    for (int i = 0; i < airportLines.size(); i += 20) {
        const QStringList &f = airportLines.at(i);
        const double lat = f.value(3).toDouble(), lon = f.value(4).toDouble();
        if (f.value(0).size() == 3 && (lat != 0 || lon != 0))
            places.push_back({f.value(0), lat, lon});
    }
    QStringList airlines;
    for (const QStringList &f : airlineLines)
        if (f.value(2).size() == 2)
            airlines << f.value(2);
    QStringList aircraft, classes;
    for (const QStringList &f : aircraftLines)
        aircraft << f.value(0);
    for (const QStringList &f : classLines)
        classes << f.value(0);
    if (places.size() < 10 || airlines.isEmpty() || aircraft.isEmpty() || classes.isEmpty())
        return false;
    airlines = airlines.mid(0, 60); // a flyer's log uses a few dozen airlines

    static const char *const remarks[] = {"Window seat, quiet flight",   "Upgraded at the gate",
                                          "Delayed by weather",          "Diverted, then on to the destination",
                                          "Crew: friendly; meal: pasta", "Night flight, slept most of the way"};
    PreparedStatement insert = db.prepare(QStringLiteral(
        "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, fromScheduled, fromActual, toCity, toScheduled, "
        "toActual, toDate, remarks, fltMiles, ffMiles, fltClass, fltSeat, aircraftCode, aircraftRegNum, fltCategory) "
        "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    Random random(20240601);
    const QDate first(1985, 1, 1);
    const int days = int(first.daysTo(QDate(2025, 12, 31)));
    int at = random.below(8); // the flyer starts at a hub and goes on from where the last flight landed
    auto time = [](int minutes) {
        return QStringLiteral("%1:%2:00")
            .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < flights; ++i) {
        const int from = random.chance(85) ? at : random.below(int(places.size()));
        int to = random.chance(50) ? random.below(8) : random.below(int(places.size()));
        if (to == from)
            to = (to + 1) % int(places.size());
        at = to;
        const Airport &a = places[size_t(from)], &b = places[size_t(to)];
        const double miles = FlightFcns::distance(QStringLiteral("mi"), a.lat, a.lon, b.lat, b.lon);
        const QDate date = first.addDays(qint64(i) * days / qMax(1, flights));
        const int departure = 6 * 60 + random.below(16 * 60);
        const int arrival = departure + 45 + int(miles / 8);
        const bool noActual = random.chance(12);
        const QString airline = airlines.at(random.below(int(airlines.size())));
        const QVariant null;
        const QVariantList values = {
            date.toString(Qt::ISODate),
            airline,
            QString::number(1 + random.below(2999)),
            a.code,
            time(departure),
            noActual ? null : QVariant(time(departure + random.below(40))),
            b.code,
            time(arrival),
            noActual ? null : QVariant(time(arrival + random.below(40) - 15)),
            date.addDays(arrival >= 24 * 60 ? 1 : 0).toString(Qt::ISODate),
            random.chance(15) ? QString::fromLatin1(remarks[random.below(6)]) : QString(),
            qint64(std::llround(miles)),
            qint64(std::llround(miles * (random.chance(30) ? 1.5 : 1.0))),
            classes.at(random.below(int(classes.size()))),
            QStringLiteral("%1%2").arg(1 + random.below(45)).arg(QChar(u'A' + random.below(6))),
            aircraft.at(random.below(int(aircraft.size()))),
            QStringLiteral("%1-%2").arg(QChar(u'A' + random.below(26))).arg(QChar(u'A' + random.below(26)))
                + QString(QChar(u'A' + random.below(26))) + QChar(u'A' + random.below(26)) + QChar(u'A' + random.below(26)),
            random.chance(40) ? QStringLiteral("Business") : QStringLiteral("Personal"),
        };
        if (!insert.execute(values))
            return false;
    }
    return true;
}

// Stores the flights of a filled log in another order, the same for the same log, so that the
// file's order no longer follows the dates: each flight goes to the place its rowid times a
// number prime to the modulus gives, which no two rowids below it share. The file is compacted.
inline bool shuffleFlights(Database &db)
{
    const bool ok =
        db.execute(QStringLiteral("create temp table shuffled as select * from flightlog order by (rowid * 7919) % 1000003"))
        && db.execute(QStringLiteral("delete from flightlog"))
        && db.execute(QStringLiteral("insert into flightlog select * from temp.shuffled"))
        && db.execute(QStringLiteral("drop table temp.shuffled")) && db.commit();
    if (!ok) {
        db.rollback();
        return false;
    }
    return sqlite3_exec(db.handle(), "vacuum", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Creates `path` (which must not exist) as a Vexa database with the reference data and `flights`
// flights, the 24-hour time format stored; the flights are stored in date order, or shuffled. What
// failed is written to stderr.
inline bool makeFlightLog(const QString &path, int flights, bool shuffled = false)
{
    bool filled = false;
    bool ok = createDatabase(path, [&](Database &db) { filled = fillFlightLog(db, flights); });
    if (ok && !filled)
        std::fprintf(stderr, "cannot fill the flight log %s\n", qPrintable(path));
    if (ok && filled && shuffled) {
        Database db;
        db.setDatabaseFile(path);
        ok = db.connect() && shuffleFlights(db);
        if (!ok)
            std::fprintf(stderr, "cannot shuffle the flight log %s: %s\n", qPrintable(path), qPrintable(db.errorMessage()));
        db.close();
    }
    return ok && filled;
}

} // namespace Bench
