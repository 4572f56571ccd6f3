#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// What the flight form shows beside its codes and offers in its lists, read from the code tables.
// A code is looked up as given and found in any letter case (a reload or the import keeps the
// case of its file); a refused read finds nothing.
namespace FlightLookups {

// The airline's name: two characters are an IATA code, three an ICAO code ("<>" alone starts an
// exclusion in a find and is no code). "" for any other code, an unknown one or a refused read.
QString airlineName(Database &db, const QString &code);

// The city and airport names of an airport code; both "" when unknown or refused.
struct AirportNames
{
    QString city;
    QString airport;
};
AirportNames airportNames(Database &db, const QString &code);

// The aircraft type of an IATA aircraft code: "" when unknown, none when the read was refused.
std::optional<QString> aircraftType(Database &db, const QString &code);

// The name of a class of service; none when the class is unknown or the read was refused.
std::optional<QString> className(Database &db, const QString &code);

// The categories, each name once, in the table's order; the classes' codes in order. Empty when
// the read was refused.
QStringList categoryNames(Database &db);
QStringList classCodes(Database &db);

} // namespace FlightLookups
