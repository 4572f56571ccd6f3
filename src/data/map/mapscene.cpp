#include "data/map/mapscene.h"

#include "base/database.h"
#include "base/valstr.h"
#include "data/common/codecase.h"
#include "data/common/coderule.h"
#include "data/common/flightfcns.h"
#include "data/map/mapprojection.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace MapScene {

using namespace GreatCircle;

namespace {

const QString kMask = QStringLiteral("#,###,##0");

// An airport's row as the map reads it: a coordinate stored as text read by Val
// (base/valstr.h), NULL as 0; no position to draw for a coordinate left empty, or for 0/0.
StoredAirport storedAirport(const QVariant &latitude, const QVariant &longitude)
{
    auto coordinateOf = [](const QVariant &v) { return v.typeId() == QMetaType::QString ? Val(v.toString()) : v.toDouble(); };
    auto isEmpty = [](const QVariant &v) {
        // A number is never empty; it is not turned into text to find out.
        const int type = v.typeId();
        return type != QMetaType::LongLong && type != QMetaType::Double && v.toString().trimmed().isEmpty();
    };
    const Position coordinates{coordinateOf(latitude), coordinateOf(longitude)};
    const bool placed = !isEmpty(latitude) && !isEmpty(longitude) && !(coordinates.lat == 0 && coordinates.lon == 0);
    return {coordinates, placed};
}

std::optional<Position> placedPosition(const StoredAirport &airport)
{
    return airport.placed ? std::optional<Position>(airport.coordinates) : std::nullopt;
}

std::optional<Mark> markAt(const QString &label, const std::optional<Position> &position, const QColor &color,
                           const QSize &canvas)
{
    if (!position)
        return std::nullopt;
    const QPoint at = projected(*position, canvas);
    // The label stands right of the mark, or left of it near the right edge.
    const QPoint labelAt = at.x() > 750 ? QPoint(at.x() - 26, at.y()) : QPoint(at.x() + 5, at.y());
    return Mark{color, at, label, labelAt};
}

// Runs "select airportCode,<columns> from airports where airportCode collate nocase in (...)" over
// the codes, a few hundred bound values per statement (SQLite's limit), and hands each row to
// row(), in table order within each statement.
template <class Row>
void selectAirports(Database &db, const QString &columns, const QStringList &codes, Row &&row)
{
    constexpr qsizetype kChunk = 500;
    for (qsizetype first = 0; first < codes.size(); first += kChunk) {
        const QStringList chunk = codes.mid(first, kChunk);
        QVariantList values;
        for (const QString &code : chunk)
            values << code;
        QString places(chunk.size() * 2 - 1, u',');
        for (qsizetype i = 0; i < chunk.size(); ++i)
            places[i * 2] = u'?';
        Query q = db.query(QStringLiteral("select airportCode,") + columns + QStringLiteral(" from airports where ")
                               + CodeRule::in(QStringLiteral("airportCode")) + places + QStringLiteral(") order by rowid"),
                           values);
        while (q.next())
            row(q);
    }
}

// The rows of the asked codes, each handed to row(asked code, row): the rows whose code matches
// the asked one by the code rule, in table order, so that the first is the one every look-up by
// that code finds (a code kept in lower case by a reload or the import is found by its capitals,
// and the reverse).
template <class Row>
void forAirportRows(Database &db, const QString &columns, const QStringList &codes, Row &&row)
{
    QMultiHash<QString, QString> byKey;
    QStringList wanted;
    for (const QString &code : codes) {
        const QString key = CodeRule::key(code);
        if (!byKey.contains(key))
            wanted << code;
        if (!byKey.contains(key, code))
            byKey.insert(key, code);
    }
    selectAirports(db, columns, wanted, [&](const Query &q) {
        const QString key = CodeRule::key(q.value(0).toString());
        for (auto it = byKey.constFind(key); it != byKey.cend() && it.key() == key; ++it)
            row(*it, q);
    });
}

} // namespace

std::optional<Position> airportPosition(Database &db, const QString &code)
{
    // An airport saved without coordinates (NULL or empty), or at 0/0, has no known position:
    // the same rule by which CalcAirMiles gives it no distance. It gets no mark and no route,
    // rather than one drawn to the Gulf of Guinea.
    const auto airports = storedAirports(db, {code});
    const auto it = airports.constFind(code);
    return it == airports.cend() ? std::nullopt : placedPosition(*it);
}

std::optional<QString> cityName(Database &db, const QString &code)
{
    std::optional<QString> name;
    forAirportRows(db, QStringLiteral("cityName"), {code}, [&](const QString &asked, const Query &q) {
        if (asked == code && !name)
            name = q.value(1).toString();
    });
    return name;
}

QHash<QString, StoredAirport> storedAirports(Database &db, const QStringList &codes)
{
    QHash<QString, StoredAirport> found;
    forAirportRows(db, QStringLiteral("latitude,longitude"), codes, [&](const QString &asked, const Query &q) {
        if (!found.contains(asked))
            found.insert(asked, storedAirport(q.value(1), q.value(2)));
    });
    return found;
}

std::optional<Mark> plotCity(Database &db, const QString &code, const QColor &color, const QSize &canvas)
{
    if (code.size() != 3)
        return std::nullopt;
    return markAt(CodeCase::capitals(code), airportPosition(db, code), color, canvas);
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
    // Every code is read at once; marks show theirs in capitals.
    QStringList codes;
    for (const QString &code : QStringList{state.fromCity, state.toCity} + elements)
        if (code.size() == 3)
            codes << code;
    const QHash<QString, StoredAirport> airports = storedAirports(db, codes);
    auto positionOf = [&](const QString &code) {
        const auto it = airports.constFind(code);
        return it == airports.cend() ? std::nullopt : placedPosition(*it);
    };
    // Statute miles as CalcAirMiles gives them, from the rows already read.
    auto milesBetween = [&](const QString &fromCode, const QString &toCode) {
        const auto from = airports.constFind(fromCode);
        const auto to = airports.constFind(toCode);
        if (from == airports.cend() || to == airports.cend())
            return 0.0;
        return FlightFcns::airMiles(from->coordinates.lat, from->coordinates.lon, to->coordinates.lat, to->coordinates.lon);
    };
    const GreatCircles &circles = GreatCircles::forCanvas(canvas);

    Scene scene;
    auto addCity = [&](const QString &code, const QColor &color) {
        const auto mark = code.size() == 3 ? markAt(CodeCase::capitals(code), positionOf(code), color, canvas) : std::nullopt;
        scene.cityExists = mark.has_value();
        if (mark)
            scene.items << *mark;
    };
    auto addRoute = [&](const QString &fromCode, const QString &toCode, const QColor &color) {
        const auto from = positionOf(fromCode);
        const auto to = positionOf(toCode);
        if (from && to)
            scene.items << Route{color, circles.runs(*from, *to)};
    };

    if (state.fromCityExists)
        addCity(state.fromCity, kFromColor);
    if (state.toCityExists)
        addCity(state.toCity, kToColor);
    if (state.fromCityExists && state.toCityExists) {
        addRoute(state.fromCity, state.toCity, kRouteColor);
        const double miles = milesBetween(state.fromCity, state.toCity);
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
                total += milesBetween(code, elements[i - 1]);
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
