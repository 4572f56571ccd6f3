#include "data/common/flightfcns.h"

#include "base/database.h"
#include "base/valstr.h"
#include "data/common/changenotice.h"
#include "data/common/coderule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FlightFcns {

namespace {

// A three-character code as one number, for looking it up fast: equal for the codes that match by
// the code rule, whatever their case.
quint64 codeKey(const QString &code)
{
    const QString key = CodeRule::key(code);
    return quint64(key.at(0).unicode()) << 32 | quint64(key.at(1).unicode()) << 16 | key.at(2).unicode();
}

// A coordinate as stored: text read by Val (base/valstr.h), NULL as 0, any other value as a number.
double coordinate(const Query &q, int column)
{
    const QVariant value = q.value(column);
    if (value.isNull())
        return 0;
    return value.typeId() == QMetaType::QString ? Val(value.toString()) : value.toDouble();
}

} // namespace

double rads(double degrees)
{
    return degrees * std::numbers::pi / 180;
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
    n = n / std::numbers::pi;
    if (unit.compare(QLatin1String("nm"), Qt::CaseInsensitive) == 0)
        return n;
    if (unit.compare(QLatin1String("km"), Qt::CaseInsensitive) == 0)
        return n * 1.852;
    if (unit.compare(QLatin1String("mi"), Qt::CaseInsensitive) == 0)
        return (n * 1.852) / 1.609344;
    return -1;
}

AirportPositions::AirportPositions(Database &db, ChangeNotice *changes) : m_db(db)
{
    if (changes)
        m_notice = QObject::connect(changes, &ChangeNotice::codesReplaced, changes, [this](CodeTable table) {
            if (table == CodeTable::Airports)
                forget();
        });
}

AirportPositions::~AirportPositions()
{
    QObject::disconnect(m_notice);
}

std::optional<AirportPositions::Position> AirportPositions::at(const QString &code)
{
    if (!m_loaded)
        m_loaded = load();
    if (!*m_loaded || code.size() != 3)
        return std::nullopt;
    const auto it = m_positions.constFind(codeKey(code));
    if (it == m_positions.cend())
        return std::nullopt;
    return *it;
}

bool AirportPositions::load()
{
    m_positions.clear();
    Query q = m_db.query(QStringLiteral("select airportCode,latitude,longitude from airports"));
    while (q.next()) {
        // A code matches a typed one only when it is stored as text; of the rows whose codes match,
        // the first in the table is the one a look-up by the code finds.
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

double CalcAirMiles(AirportPositions &airports, const QString &fromCode, const QString &toCode)
{
    if (fromCode.size() != 3 || toCode.size() != 3)
        return 0;
    const auto from = airports.at(fromCode);
    if (!from)
        return 0;
    const auto to = airports.at(toCode);
    if (!to)
        return 0;
    return airMiles(from->lat, from->lon, to->lat, to->lon);
}

double CalcAirMiles(Database &db, const QString &fromCode, const QString &toCode)
{
    if (fromCode.size() != 3 || toCode.size() != 3)
        return 0;
    AirportPositions airports(db);
    return CalcAirMiles(airports, fromCode, toCode);
}

double airMiles(double lat1, double lon1, double lat2, double lon2)
{
    if ((lat1 == 0 && lon1 == 0) || (lat2 == 0 && lon2 == 0))
        return 0;
    return distance(QStringLiteral("mi"), lat1, lon1, lat2, lon2);
}

} // namespace FlightFcns
