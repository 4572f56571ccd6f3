#include "helpers/flightfcns.h"

#include "platform/database.h"
#include "platform/valstr.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace FlightFcns {

namespace {

constexpr double pi = 3.141592653589793;

struct Position
{
    double lat;
    double lon;
};

// A three-character code as one number, for looking it up fast.
quint64 codeKey(const QString &code)
{
    return quint64(code.at(0).unicode()) << 32 | quint64(code.at(1).unicode()) << 16 | code.at(2).unicode();
}

// A coordinate as stored: text read by Val (platform/valstr.h), NULL as 0, any other value as a number.
double coordinate(const Query &q, int column)
{
    const QVariant value = q.value(column);
    if (value.isNull())
        return 0;
    return value.typeId() == QMetaType::QString ? Val(value.toString()) : value.toDouble();
}

// The positions of all airports, read once and kept until the airports table changes (the
// database tells by a new version number). A code listed twice keeps its first row, as a
// look-up by code would find it; only codes of three characters can be asked for.
class AirportPositions
{
public:
    // Reads the positions again when the airports table changed since they were read; false when
    // the table cannot be read. One check serves the look-ups that follow it.
    bool refresh(Database &db)
    {
        const quint64 version = db.tableVersion("airports");
        if (&db != m_db || version != m_version || !m_loaded) {
            m_loaded = load(db);
            m_db = &db;
            m_version = version;
        }
        return m_loaded;
    }

    // The position of the airport as last read; nullopt when the code is unknown.
    std::optional<Position> at(const QString &code) const
    {
        const auto it = m_positions.constFind(codeKey(code));
        if (it == m_positions.cend())
            return std::nullopt;
        return *it;
    }

private:
    bool load(Database &db)
    {
        m_positions.clear();
        Query q = db.query(QStringLiteral("select airportCode,latitude,longitude from airports"));
        while (q.next()) {
            // A code matches a typed one only when it is stored as text.
            const QVariant stored = q.value(0);
            if (stored.typeId() != QMetaType::QString)
                continue;
            const QString code = stored.toString();
            if (code.size() != 3)
                continue;
            const quint64 key = codeKey(code);
            if (!m_positions.contains(key))
                m_positions.insert(key, Position{coordinate(q, 1), coordinate(q, 2)});
        }
        if (!q.ok())
            m_positions.clear();
        return q.ok();
    }

    const Database *m_db = nullptr;
    quint64 m_version = 0;
    bool m_loaded = false;
    QHash<quint64, Position> m_positions;
};

AirportPositions &airportPositions()
{
    static AirportPositions positions;
    return positions;
}

} // namespace

double rads(double degrees)
{
    return degrees * pi / 180;
}

double distance(const QString &unit, double lat1, double lon1, double lat2, double lon2)
{
    // The order of operations is kept as it is so results match the published values digit
    // for digit.
    const double phi1 = rads(lat1);
    const double lambda1 = rads(lon1);
    const double phi2 = rads(lat2);
    const double lambda2 = rads(lon2);
    const double a = std::pow(std::sin((phi1 - phi2) / 2), 2);
    double b = std::cos(phi1) * std::cos(phi2);
    b = b * std::pow(std::sin((lambda1 - lambda2) / 2), 2);
    // Rounding can push a + b just above 1 for opposite positions, where asin is undefined.
    const double c = 2 * std::asin(std::sqrt(std::min(a + b, 1.0)));
    double n = c * 180;
    n = n * 60;
    n = n / pi;
    if (unit.compare(QLatin1String("nm"), Qt::CaseInsensitive) == 0)
        return n;
    if (unit.compare(QLatin1String("km"), Qt::CaseInsensitive) == 0)
        return n * 1.852;
    if (unit.compare(QLatin1String("mi"), Qt::CaseInsensitive) == 0)
        return (n * 1.852) / 1.609344;
    return -1;
}

double CalcAirMiles(Database &db, const QString &fromCode, const QString &toCode)
{
    if (fromCode.size() != 3 || toCode.size() != 3)
        return 0;
    AirportPositions &positions = airportPositions();
    if (!positions.refresh(db))
        return 0;
    const auto from = positions.at(fromCode);
    if (!from)
        return 0;
    const auto to = positions.at(toCode);
    if (!to)
        return 0;
    return airMiles(from->lat, from->lon, to->lat, to->lon);
}

double airMiles(double lat1, double lon1, double lat2, double lon2)
{
    if ((lat1 == 0 && lon1 == 0) || (lat2 == 0 && lon2 == 0))
        return 0;
    return distance(QStringLiteral("mi"), lat1, lon1, lat2, lon2);
}

} // namespace FlightFcns
