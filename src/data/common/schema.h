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

// The indexes that the code look-ups and the reports' joins use. The tables themselves stay as
// created above; a file that lacks an index gains it at the next start or re-creation.
inline const QStringList lookupIndexes = {
    QStringLiteral("create index if not exists airlines_iataCode on airlines (iataCode)"),
    QStringLiteral("create index if not exists airlines_icaoCode on airlines (icaoCode)"),
    QStringLiteral("create index if not exists airports_airportCode on airports (airportCode)"),
    QStringLiteral("create index if not exists aircraft_iataAircraftCode on aircraft (iataAircraftCode)"),
    QStringLiteral("create index if not exists aircraft_icaoAircraftCode on aircraft (icaoAircraftCode)"),
    QStringLiteral("create index if not exists classes_class on classes (class)"),
    // The flight list's first order, and finding a shown flight again by its date.
    QStringLiteral("create index if not exists flightlog_fltDate on flightlog (fltDate)"),
};

// The statement that stores a time format ("12" or "24") in timePrefs.
inline QString insertTimeFormat(const QString &format)
{
    return QStringLiteral("insert into timePrefs (timeFormat) values ('%1')").arg(format == QLatin1String("12") ? "12" : "24");
}

inline const QString pleaseReport = QStringLiteral("\n\n Please report this error to the developer.");
} // namespace Schema
