#include "map/mapscene.h"

#include "helpers/flightfcns.h"
#include "helpers/flightprojection.h"
#include "platform/database.h"
#include "platform/valstr.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace MapScene {

namespace {

// The bound of the route's runs at the map's edges, a hair above pi.
constexpr double kMeridian = 3.14159265359;
constexpr double kStep = 0.001;
// More marks than any run within +-360 degrees of longitude has; it stops a run whose longitude
// no longer grows by a step (stored coordinates far out of range).
constexpr int kMaxMarks = 8000;
const QString kMask = QStringLiteral("#,###,##0");

QPoint project(double lat, double lon, const QSize &canvas)
{
    return {FlightFcns::convLon(lon, canvas.width()), FlightFcns::convLat(lat, canvas.height())};
}

// The marks of one run of longitude, and its line ending at the airport the run ends at, if any.
template <class LatitudeAt>
Run run(double start, double end, const Position *endsAt, const LatitudeAt &latitudeAt, const QSize &canvas)
{
    Run result;
    int count = 0;
    for (double lambda = start; lambda <= end && count < kMaxMarks; lambda += kStep, ++count) {
        const QPoint p = project(FlightFcns::degs(latitudeAt(lambda)), FlightFcns::degs(lambda), canvas);
        // Several steps land on one pixel: it is marked once.
        if (result.marks.isEmpty() || result.marks.last() != p)
            result.marks << p;
    }
    result.line = result.marks;
    if (endsAt) {
        const QPoint airport = project(endsAt->lat, endsAt->lon, canvas);
        if (result.line.isEmpty() || result.line.last() != airport)
            result.line << airport;
    }
    return result;
}

// A stored position as airportPosition reads it: none for a coordinate left empty, or for 0/0.
std::optional<Position> storedPosition(const QVariant &latitude, const QVariant &longitude)
{
    if (latitude.toString().trimmed().isEmpty() || longitude.toString().trimmed().isEmpty())
        return std::nullopt;
    auto coordinateOf = [](const QVariant &v) {
        // A coordinate stored as text reads like the framework's Val.
        return v.typeId() == QMetaType::QString ? Val(v.toString()) : v.toDouble();
    };
    const Position position{coordinateOf(latitude), coordinateOf(longitude)};
    if (position.lat == 0 && position.lon == 0)
        return std::nullopt;
    return position;
}

std::optional<Mark> markAt(const QString &label, const std::optional<Position> &position, const QColor &color,
                           const QSize &canvas)
{
    if (!position)
        return std::nullopt;
    const QPoint at = project(position->lat, position->lon, canvas);
    // The label stands right of the mark, or left of it near the right edge.
    const QPoint labelAt = at.x() > 750 ? QPoint(at.x() - 26, at.y()) : QPoint(at.x() + 5, at.y());
    return Mark{color, at, label, labelAt};
}

} // namespace

std::optional<Position> airportPosition(Database &db, const QString &code)
{
    const auto rs = db.select(QStringLiteral("select latitude,longitude from airports where airportCode = ?"), {code});
    if (!rs || rs->eof())
        return std::nullopt;
    // An airport saved without coordinates (NULL or empty), or at 0/0, has no known position:
    // the same rule by which CalcAirMiles gives it no distance. It gets no mark and no route,
    // rather than one drawn to the Gulf of Guinea.
    return storedPosition(rs->value(0, 0), rs->value(0, 1));
}

QHash<QString, std::optional<Position>> airportPositions(Database &db, const QStringList &codes)
{
    QHash<QString, std::optional<Position>> found;
    QStringList wanted;
    for (const QString &code : codes)
        if (!found.contains(code)) {
            found.insert(code, std::nullopt);
            wanted << code;
        }
    // A few hundred codes per statement keep within SQLite's limit on bound values.
    constexpr qsizetype kChunk = 500;
    for (qsizetype first = 0; first < wanted.size(); first += kChunk) {
        const QStringList chunk = wanted.mid(first, kChunk);
        QVariantList values;
        for (const QString &code : chunk)
            values << code;
        QString places(chunk.size() * 2 - 1, u',');
        for (qsizetype i = 0; i < chunk.size(); ++i)
            places[i * 2] = u'?';
        Query q = db.query(QStringLiteral("select airportCode,latitude,longitude from airports where airportCode in (") + places
                               + QLatin1Char(')'),
                           values);
        QSet<QString> seen;
        while (q.next()) {
            // The first row of a code is the one a look-up by that code finds.
            const QString code = q.value(0).toString();
            if (seen.contains(code))
                continue;
            seen.insert(code);
            found[code] = storedPosition(q.value(1), q.value(2));
        }
    }
    return found;
}

std::optional<Mark> plotCity(Database &db, const QString &code, const QColor &color, const QSize &canvas)
{
    if (code.size() != 3)
        return std::nullopt;
    const QString label = code.toUpper();
    return markAt(label, airportPosition(db, label), color, canvas);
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
    const auto latitudeAt = [a, b, l1, l2, denominator](double lambda) {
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
    QStringList elements;
    if (state.plotTheRoute) {
        elements = state.multiRoute.split(QLatin1Char(','));
        for (QString &element : elements)
            element = element.trimmed();
    }
    // Marks look their code up in capitals, routes as given: both forms are read at once.
    QStringList codes;
    for (const QString &code : QStringList{state.fromCity, state.toCity} + elements)
        if (code.size() == 3)
            codes << code << code.toUpper();
    const QHash<QString, std::optional<Position>> positions = airportPositions(db, codes);
    auto positionOf = [&](const QString &code) { return positions.value(code); };

    Scene scene;
    auto addCity = [&](const QString &code, const QColor &color) {
        const auto mark = code.size() == 3 ? markAt(code.toUpper(), positionOf(code.toUpper()), color, canvas) : std::nullopt;
        scene.cityExists = mark.has_value();
        if (mark)
            scene.items << *mark;
    };
    auto addRoute = [&](const QString &fromCode, const QString &toCode, const QColor &color) {
        const auto from = positionOf(fromCode);
        const auto to = positionOf(toCode);
        if (from && to)
            scene.items << Route{color, greatCircleRuns(*from, *to, canvas)};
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
        for (qsizetype i = 0; i < elements.size(); ++i) {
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
