#pragma once

#include <QString>

class Database;

// Great-circle distances between positions and between airports.
namespace FlightFcns {

// Degrees to radians.
double rads(double degrees);

// The haversine distance between two positions in degrees, in "nm" (nautical miles), "km" or
// "mi" (statute miles), unit case ignored; -1 for any other unit. Exactly opposite positions
// give half the circumference (10800 nm).
double distance(const QString &unit, double lat1, double lon1, double lat2, double lon2);

// Statute miles between two airports at these stored positions; 0 when either lies at latitude
// and longitude both 0 (no position).
double airMiles(double lat1, double lon1, double lat2, double lon2);

// Statute miles between two airports of the airports table, looked up by code as given (case
// kept). 0 when a code is not three characters long, the query fails, a code is not in the
// table, or an airport has latitude and longitude both 0 (no position).
double CalcAirMiles(Database &db, const QString &fromCode, const QString &toCode);

} // namespace FlightFcns
