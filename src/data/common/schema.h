#pragma once

#include "data/flights/flightcolumns.h"

#include <QString>
#include <QStringList>

// The statements that create the tables, used unchanged by the first run, the start-up and the
// table re-creation.
namespace Schema {
inline const QString flightlog = FlightColumns::createStatement();
inline const QString classes = QStringLiteral("create table classes (class VarChar, className VarChar, classRemarks VarChar)");
inline const QString categories = QStringLiteral("create table categories (category VarChar, categoryName VarChar)");
inline const QString airports =
    QStringLiteral("create table airports (airportCode VarChar, airportName VarChar, cityName VarChar, latitude double, "
                   "longitude double,GMToffset double)");
inline const QString airlines =
    QStringLiteral("create table airlines (airlineName VarChar, iataCode VarChar, icaoCode VarChar, ticketCode VarChar, "
                   "callSign VarChar, boeingCode VarChar, formerIataCode VarChar, airlineRemarks VarChar)");
inline const QString aircraft =
    QStringLiteral("create table aircraft (iataAircraftCode VarChar, icaoAircraftCode VarChar, aircraftType VarChar, "
                   "aircraftRemarks VarChar)");
inline const QString timePrefs = QStringLiteral("create table timePrefs (timeFormat VarChar)");

// The indexes that the code look-ups and the reports' joins use. Codes compare under NOCASE
// (data/common/coderule.h), so the indexes carry that collation: SQLite uses an index only for a
// comparison in its own collation. The tables themselves stay as created above; a file that lacks
// an index gains it at the next start or re-creation, and gives up the binary ones of earlier
// versions, which no statement uses any longer.
inline const QStringList lookupIndexes = {
    QStringLiteral("create index if not exists airlines_iataCode_nocase on airlines (iataCode collate nocase)"),
    QStringLiteral("create index if not exists airlines_icaoCode_nocase on airlines (icaoCode collate nocase)"),
    QStringLiteral("create index if not exists airports_airportCode_nocase on airports (airportCode collate nocase)"),
    QStringLiteral("create index if not exists aircraft_iataAircraftCode_nocase on aircraft (iataAircraftCode collate nocase)"),
    QStringLiteral("create index if not exists aircraft_icaoAircraftCode_nocase on aircraft (icaoAircraftCode collate nocase)"),
    QStringLiteral("create index if not exists classes_class_nocase on classes (class collate nocase)"),
    QStringLiteral("drop index if exists airlines_iataCode"),
    QStringLiteral("drop index if exists airlines_icaoCode"),
    QStringLiteral("drop index if exists airports_airportCode"),
    QStringLiteral("drop index if exists aircraft_iataAircraftCode"),
    QStringLiteral("drop index if exists aircraft_icaoAircraftCode"),
    QStringLiteral("drop index if exists classes_class"),
    // Finding a shown flight again and storing miles look the date up.
    QStringLiteral("create index if not exists flightlog_fltDate on flightlog (fltDate)"),
};

// The flight list's index: every column the list shows and filters by, in its first order, so that
// the list is read from the index alone, in order, however the flights are stored in the file.
// Made apart from the look-ups' indexes: a flight log without one of its columns keeps those.
inline const QString flightListIndex =
    QStringLiteral("create index if not exists flightlog_list on flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, "
                   "fromActual, toActual, aircraftCode, aircraftRegNum, fltCategory)");

// The statement that stores a time format ("12" or "24") in timePrefs.
inline QString insertTimeFormat(const QString &format)
{
    return QStringLiteral("insert into timePrefs (timeFormat) values ('%1')").arg(format == QLatin1String("12") ? "12" : "24");
}

inline const QString pleaseReport = QStringLiteral("\n\n Please report this error to the developer.");
} // namespace Schema
