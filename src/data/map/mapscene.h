#pragma once

#include "data/map/greatcircle.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <variant>

class Database;

// What the route map draws over its picture, computed from the window's state and the airports
// table without any widget: airport marks with their labels, great-circle routes, and the four
// distance texts. Codes reach SQL only as bound values.
namespace MapScene {

using GreatCircle::Position;
using GreatCircle::Run;

// The colours of the map's marks and lines.
inline const QColor kFromColor{0xFF, 0x15, 0x24};  // departure mark and label
inline const QColor kToColor{0x29, 0xFF, 0x00};    // arrival mark and label
inline const QColor kRouteColor{0xFF, 0x00, 0xD8}; // single route
inline const QColor kMultiColor{0xF1, 0xFF, 0x16}; // multi-route marks, labels and legs

// An airport's mark: a 3 x 3 outline whose top-left corner is at, and the code written at labelAt
// (the text's baseline).
struct Mark
{
    QColor color;
    QPoint at;
    QString label;
    QPoint labelAt;
};

struct Route
{
    QColor color;
    QList<Run> runs;
};

using Item = std::variant<Mark, Route>;

// What the window holds that the painting reads.
struct State
{
    QString fromCity;
    QString toCity;
    QString multiRoute;
    bool fromCityExists = false;
    bool toCityExists = false;
    bool plotTheRoute = false;

    bool operator==(const State &) const = default;
};

// Everything one paint draws, in drawing order, and the distance texts it writes. The multi-route
// texts are absent while the multi-route is not plotted (the fields keep what they show).
struct Scene
{
    QList<Item> items;
    QString distMiS;
    QString distkmS;
    std::optional<QString> distMi;
    std::optional<QString> distkm;
    bool cityExists = false; // whether the last plotCity found its code
};

// The stored position of the airport of this code (found as storedAirports finds it); none when
// it is not in the table or has no known position (a latitude or longitude left empty, or both 0).
std::optional<Position> airportPosition(Database &db, const QString &code);

// The city name of the airport of this code (found as storedAirports finds it, NULL read as "");
// none when the table holds no such code.
std::optional<QString> cityName(Database &db, const QString &code);

// The mark of a three-character code (looked up upper-cased), or none: another length, a code
// that is not in the table, or an airport with no known position.
std::optional<Mark> plotCity(Database &db, const QString &code, const QColor &color, const QSize &canvas);

// The route between two airports (found as storedAirports finds them); none when either is not found.
std::optional<Route> plotRoute(Database &db, const QString &fromCode, const QString &toCode, const QColor &color,
                               const QSize &canvas);

// Statute miles as the distance fields show them, and the same distance in kilometres.
QString milesText(double miles);
QString kilometresText(double miles);

// An airport as the map reads it: its coordinates as stored (an empty value read as 0, as the
// distances read it) and whether it has a known position to draw.
struct StoredAirport
{
    Position coordinates;
    bool placed = false;
};

// The airports of these codes that the table holds, each distinct code looked up once, by one
// statement for many codes: the first row in table order whose code matches by the code rule,
// whatever its case (codes reloaded or imported keep the case of their file), as the distances
// find it.
QHash<QString, StoredAirport> storedAirports(Database &db, const QStringList &codes);

// Everything the painting draws for the window's state: each code is looked up once.
Scene build(const State &state, Database &db, const QSize &canvas);

// Where a picture goes when it is fitted into a canvas: at its natural size, centred, when it
// fits; else scaled down keeping its proportions, centred.
QRect fittedPictureRect(const QSize &picture, const QSize &canvas);

} // namespace MapScene
