#include "helpers/flightfcns.h"

#include "core/vexa.h"
#include "platform/database.h"
#include "platform/valstr.h"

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

double asNumber(const DatabaseField &f)
{
    // A coordinate stored as text reads like the framework's Val.
    return f.value().typeId() == QMetaType::QString ? Val(f.stringValue()) : f.doubleValue();
}

std::optional<Position> airportPosition(Database &db, const QString &code)
{
    const auto rs = db.select(QStringLiteral("select latitude,longitude from airports where airportCode = ?"), {code});
    if (!rs || db.error() || rs->eof())
        return std::nullopt;
    return Position{asNumber(rs->field(QStringLiteral("latitude"))), asNumber(rs->field(QStringLiteral("longitude")))};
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
    const auto from = airportPosition(db, fromCode);
    if (!from)
        return 0;
    const auto to = airportPosition(db, toCode);
    if (!to)
        return 0;
    if ((from->lat == 0 && from->lon == 0) || (to->lat == 0 && to->lon == 0))
        return 0;
    return distance(QStringLiteral("mi"), from->lat, from->lon, to->lat, to->lon);
}

double CalcAirMiles(const QString &fromCode, const QString &toCode)
{
    if (!App() || !App()->VexaDB)
        return 0;
    return CalcAirMiles(*App()->VexaDB, fromCode, toCode);
}

} // namespace FlightFcns
