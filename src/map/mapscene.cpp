#include "map/mapscene.h"

#include "helpers/flightfcns.h"
#include "helpers/flightprojection.h"
#include "platform/database.h"
#include "platform/valstr.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace MapScene {

namespace {

// The bound of the route's runs at the map's edges, a hair above pi.
constexpr double kMeridian = 3.14159265359;
constexpr double kStep = 0.001;
// More marks than any run within +-360 degrees of longitude has; it stops a run whose longitude
// no longer grows by a step (stored coordinates far out of range).
constexpr int kMaxMarks = 8000;
const QString kMask = QStringLiteral("#,###,##0");

double coordinate(const DatabaseField &field)
{
    // A coordinate stored as text reads like the framework's Val.
    return field.value().typeId() == QMetaType::QString ? Val(field.stringValue()) : field.doubleValue();
}

QPoint project(double lat, double lon, const QSize &canvas)
{
    return {FlightFcns::convLon(lon, canvas.width()), FlightFcns::convLat(lat, canvas.height())};
}

// The marks of one run of longitude, and its line ending at the airport the run ends at, if any.
Run run(double start, double end, const Position *endsAt, const std::function<double(double)> &latitudeAt,
        const QSize &canvas)
{
    Run result;
    int count = 0;
    for (double lambda = start; lambda <= end && count < kMaxMarks; lambda += kStep, ++count) {
        const QPoint p = project(FlightFcns::degs(latitudeAt(lambda)), FlightFcns::degs(lambda), canvas);
        result.marks << p;
        if (result.line.isEmpty() || result.line.last() != p)
            result.line << p;
    }
    if (endsAt) {
        const QPoint airport = project(endsAt->lat, endsAt->lon, canvas);
        if (result.line.isEmpty() || result.line.last() != airport)
            result.line << airport;
    }
    return result;
}

} // namespace

std::optional<Position> airportPosition(Database &db, const QString &code)
{
    const auto rs = db.select(QStringLiteral("select latitude,longitude from airports where airportCode = ?"), {code});
    if (!rs || rs->eof())
        return std::nullopt;
    const DatabaseField latitude = rs->field(QStringLiteral("latitude"));
    const DatabaseField longitude = rs->field(QStringLiteral("longitude"));
    // An airport saved without coordinates (NULL or empty), or at 0/0, has no known position:
    // the same rule by which CalcAirMiles gives it no distance. It gets no mark and no route,
    // rather than one drawn to the Gulf of Guinea.
    if (latitude.stringValue().trimmed().isEmpty() || longitude.stringValue().trimmed().isEmpty())
        return std::nullopt;
    const Position position{coordinate(latitude), coordinate(longitude)};
    if (position.lat == 0 && position.lon == 0)
        return std::nullopt;
    return position;
}

std::optional<Mark> plotCity(Database &db, const QString &code, const QColor &color, const QSize &canvas)
{
    if (code.size() != 3)
        return std::nullopt;
    const QString label = code.toUpper();
    const auto position = airportPosition(db, label);
    if (!position)
        return std::nullopt;
    const QPoint at = project(position->lat, position->lon, canvas);
    // The label stands right of the mark, or left of it near the right edge.
    const QPoint labelAt = at.x() > 750 ? QPoint(at.x() - 26, at.y()) : QPoint(at.x() + 5, at.y());
    return Mark{color, at, label, labelAt};
}

QList<Run> greatCircleRuns(const Position &from, const Position &to, const QSize &canvas)
{
    for (double v : {from.lat, from.lon, to.lat, to.lon})
        if (!std::isfinite(v))
            return {};
    const double l1 = FlightFcns::rads(from.lon);
    const double p1 = FlightFcns::rads(from.lat);
    const double l2 = FlightFcns::rads(to.lon);
    const double p2 = FlightFcns::rads(to.lat);

    const double denominator = std::cos(p1) * std::cos(p2) * std::sin(l1 - l2);
    if (std::sin(l1 - l2) == 0) {
        // Equal longitudes: the meridian between the two airports.
        if (from.lat == to.lat)
            return {};
        return {Run{{}, {project(from.lat, from.lon, canvas), project(to.lat, to.lon, canvas)}}};
    }
    const double a = std::sin(p1) * std::cos(p2);
    const double b = std::sin(p2) * std::cos(p1);
    // The latitude at longitude lambda of the great circle through both airports.
    const auto latitudeAt = [=](double lambda) {
        return std::atan((a * std::sin(lambda - l2) - b * std::sin(lambda - l1)) / denominator);
    };

    const bool fromWest = l1 < l2;
    const Position &west = fromWest ? from : to;
    const Position &east = fromWest ? to : from;
    const double lw = std::min(l1, l2);
    const double le = std::max(l1, l2);
    if (std::abs(l2 - l1) / kMeridian <= 1)
        return {run(lw, le, &east, latitudeAt, canvas)};
    // Shorter across the 180th meridian: out to the right edge, then in from the left edge.
    return {run(le, kMeridian, nullptr, latitudeAt, canvas), run(-kMeridian, lw, &west, latitudeAt, canvas)};
}

std::optional<Route> plotRoute(Database &db, const QString &fromCode, const QString &toCode, const QColor &color,
                               const QSize &canvas)
{
    const auto from = airportPosition(db, fromCode);
    if (!from)
        return std::nullopt;
    const auto to = airportPosition(db, toCode);
    if (!to)
        return std::nullopt;
    return Route{color, greatCircleRuns(*from, *to, canvas)};
}

QString milesText(double miles)
{
    return Format(miles, kMask);
}

QString kilometresText(double miles)
{
    return Format(miles * 1.609344, kMask);
}

Scene build(const State &state, Database &db, const QSize &canvas)
{
    Scene scene;
    auto addCity = [&](const QString &code, const QColor &color) {
        const auto mark = plotCity(db, code, color, canvas);
        scene.cityExists = mark.has_value();
        if (mark)
            scene.items << *mark;
    };
    auto addRoute = [&](const QString &fromCode, const QString &toCode, const QColor &color) {
        if (const auto route = plotRoute(db, fromCode, toCode, color, canvas))
            scene.items << *route;
    };

    if (state.fromCityExists)
        addCity(state.fromCity, kFromColor);
    if (state.toCityExists)
        addCity(state.toCity, kToColor);
    if (state.fromCityExists && state.toCityExists) {
        addRoute(state.fromCity, state.toCity, kRouteColor);
        const double miles = FlightFcns::CalcAirMiles(db, state.fromCity, state.toCity);
        scene.distMiS = milesText(miles);
        scene.distkmS = kilometresText(miles);
    }

    if (state.plotTheRoute) {
        double total = 0;
        QStringList elements = state.multiRoute.split(QLatin1Char(','));
        for (qsizetype i = 0; i < elements.size(); ++i) {
            elements[i] = elements[i].trimmed();
            const QString &code = elements[i];
            addCity(code, kMultiColor);
            // A leg joins two neighbouring three-character elements; any other element breaks the chain.
            if (i > 0 && elements[i - 1].size() == 3 && code.size() == 3) {
                addRoute(code, elements[i - 1], kMultiColor);
                total += FlightFcns::CalcAirMiles(db, code, elements[i - 1]);
            }
        }
        scene.distMi = milesText(total);
        scene.distkm = kilometresText(total);
    }
    return scene;
}

QRect fittedPictureRect(const QSize &picture, const QSize &canvas)
{
    const double pw = picture.width();
    const double ph = picture.height();
    const double cw = canvas.width();
    const double ch = canvas.height();
    using FlightFcns::toPixel;
    if (pw <= cw && ph <= ch)
        return QRect(toPixel((cw - pw) / 2), toPixel((ch - ph) / 2), picture.width(), picture.height());
    const double s = std::min(cw / pw, ch / ph);
    return QRect(toPixel((cw - pw * s) / 2), toPixel((ch - ph * s) / 2), toPixel(pw * s), toPixel(ph * s));
}

} // namespace MapScene
