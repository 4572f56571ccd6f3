#pragma once

#include <QHash>
#include <QMetaObject>
#include <QString>

#include <optional>

class ChangeNotice;
class Database;

// The distance functions the flight form, the route map and the import share: great-circle
// distances between positions and between airports, with the airports' positions kept for them.
// (The route map's projection functions of this namespace are in data/map/mapprojection.h, its
// great-circle lines in data/map/greatcircle.h.)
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

// The positions of the airports of one database, read at the first look-up and kept until the
// airports change: given a change notice, it drops them when the notice says the airports were
// written; without one it keeps them for its whole life. A code listed twice keeps its first row,
// as a look-up by code would find it; only codes stored as text of three characters are kept.
class AirportPositions
{
public:
    explicit AirportPositions(Database &db, ChangeNotice *changes = nullptr);
    ~AirportPositions();
    AirportPositions(const AirportPositions &) = delete;
    AirportPositions &operator=(const AirportPositions &) = delete;

    struct Position
    {
        double lat;
        double lon;
    };
    // The position of the airport; nullopt when the code is unknown or the table cannot be read.
    std::optional<Position> at(const QString &code);
    // The positions are read again at the next look-up.
    void forget() { m_loaded.reset(); }

private:
    bool load();

    Database &m_db;
    QMetaObject::Connection m_notice;
    std::optional<bool> m_loaded; // empty: not read yet; false: the table could not be read
    QHash<quint64, Position> m_positions;
};

// Statute miles between two airports, looked up by code as given (case kept). 0 when a code is
// not three characters long, the airports cannot be read, a code is not in the table, or an
// airport has latitude and longitude both 0 (no position).
double CalcAirMiles(AirportPositions &airports, const QString &fromCode, const QString &toCode);
// The same, with the airports read for this one call.
double CalcAirMiles(Database &db, const QString &fromCode, const QString &toCode);

} // namespace FlightFcns
