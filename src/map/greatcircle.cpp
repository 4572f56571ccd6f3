#include "map/greatcircle.h"

#include "helpers/flightfcns.h"
#include "helpers/flightprojection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MapScene {

namespace {

constexpr double kPi = 3.141592653589793;
// The bound of the route's runs at the map's edges, a hair above pi.
constexpr double kMeridian = 3.14159265359;
// More marks than any run has; it stops a run whose stored coordinates lie far out of range.
constexpr int kMaxMarks = 8000;

// The row of a tangent of latitude, found from the row of a neighbouring point (between 0 and
// the last row): one step up or down without a branch, as between most neighbouring columns,
// then as many more as a steep route needs.
inline int rowFrom(const double *rowTop, double tanLatitude, int row)
{
    row += int(tanLatitude <= rowTop[row + 1]) - int(tanLatitude > rowTop[row]);
    while (tanLatitude > rowTop[row])
        --row;
    while (tanLatitude <= rowTop[row + 1])
        ++row;
    return row;
}

} // namespace

// The great circle through two airports: at longitude lambda, the tangent of its latitude is
// bySin * sin(lambda) + byCos * cos(lambda).
struct GreatCircles::Circle
{
    double bySin = 0;
    double byCos = 0;

    double tanLatitude(double lambda) const { return bySin * std::sin(lambda) + byCos * std::cos(lambda); }
};

QPoint projected(const Position &position, const QSize &canvas)
{
    return {FlightFcns::convLon(position.lon, canvas.width()), FlightFcns::convLat(position.lat, canvas.height())};
}

GreatCircles::GreatCircles(const QSize &canvas) : m_canvas(canvas)
{
    // A latitude falls in row r when its projected value lies in [r, r + 1), that is between
    // 90 - (r + 1) * 180 / height degrees (excluded) and 90 - r * 180 / height (included).
    const int height = std::max(canvas.height(), 0);
    m_rowTop.reserve(size_t(height) + 2);
    m_rowTop.push_back(std::numeric_limits<double>::infinity());
    for (int r = 1; r <= height; ++r)
        m_rowTop.push_back(std::tan(FlightFcns::rads(90 - double(r) * 180 / height)));
    // Below the last row: a bound that no value, not even -infinity, lies at or below.
    m_rowTop.push_back(std::numeric_limits<double>::quiet_NaN());
}

int GreatCircles::rowOf(double tanLatitude, int guess) const
{
    return rowFrom(m_rowTop.data(), tanLatitude, std::clamp(guess, 0, int(m_rowTop.size()) - 2));
}

Run GreatCircles::run(const Circle &circle, double start, const QPoint &first, double end, const Position *endsAt) const
{
    Run result;
    if (start <= end) {
        result.line = columnPoints(circle, first, end);
        if (!endsAt) {
            // A run out to the map's edge goes on down its last column to the edge itself.
            const QPoint last = result.line.last();
            const QPoint edge(last.x(), rowOf(circle.tanLatitude(end), last.y()));
            if (edge != last)
                result.line << edge;
        }
        result.markCount = result.line.size();
    }
    if (endsAt) {
        const QPoint airport = projected(*endsAt, m_canvas);
        if (result.line.isEmpty() || result.line.last() != airport)
            result.line << airport;
    }
    return result;
}

QList<QPoint> GreatCircles::columnPoints(const Circle &circle, const QPoint &first, double end) const
{
    // A point at the middle of every pixel column after the first one whose middle is not past
    // the run's end. The sine and cosine of a column's longitude come from the last column's by
    // one rotation, and its row from the last row by comparing tangents: no trigonometry per column.
    const double width = std::max(m_canvas.width(), 1);
    const double columnStep = 2 * kPi / width;
    const double lastColumn = std::floor((end + kPi) / columnStep - 0.5);
    const int columns = int(std::clamp(lastColumn - first.x(), 0.0, double(kMaxMarks - 1)));
    QList<QPoint> points;
    points.reserve(columns + 3); // room for the run's end
    points.resize(columns + 1);
    QPoint *point = points.data();
    *point = first;
    const double lambda = (first.x() + 1.5) * columnStep - kPi;
    double s = std::sin(lambda);
    double c = std::cos(lambda);
    const double stepSin = std::sin(columnStep);
    const double stepCos = std::cos(columnStep);
    const double *rowTop = m_rowTop.data();
    int row = std::clamp(first.y(), 0, int(m_rowTop.size()) - 2);
    for (int i = 1; i <= columns; ++i) {
        row = rowFrom(rowTop, circle.bySin * s + circle.byCos * c, row);
        *++point = QPoint(first.x() + i, row);
        const double turned = s * stepCos + c * stepSin;
        c = c * stepCos - s * stepSin;
        s = turned;
    }
    return points;
}

QList<Run> GreatCircles::runs(const Position &from, const Position &to) const
{
    for (double v : {from.lat, from.lon, to.lat, to.lon})
        if (!std::isfinite(v))
            return {};
    const double l1 = FlightFcns::rads(from.lon);
    const double p1 = FlightFcns::rads(from.lat);
    const double l2 = FlightFcns::rads(to.lon);
    const double p2 = FlightFcns::rads(to.lat);

    if (std::sin(l1 - l2) == 0) {
        // Equal longitudes: the meridian between the two airports.
        if (from.lat == to.lat)
            return {};
        return {Run{{projected(from, m_canvas), projected(to, m_canvas)}, 0}};
    }
    // The tangent of the latitude at longitude lambda is
    // (sin p1 cos p2 sin(lambda - l2) - sin p2 cos p1 sin(lambda - l1)) / (cos p1 cos p2 sin(l1 - l2));
    // expanded in sin(lambda) and cos(lambda). Exchanging the airports changes the sign of every
    // term and of the divisor alike, so the runs come out the same either way round.
    const double denominator = std::cos(p1) * std::cos(p2) * std::sin(l1 - l2);
    const double a = std::sin(p1) * std::cos(p2);
    const double b = std::sin(p2) * std::cos(p1);
    const Circle circle{(a * std::cos(l2) - b * std::cos(l1)) / denominator, (b * std::sin(l1) - a * std::sin(l2)) / denominator};

    const bool fromWest = l1 < l2;
    const Position &west = fromWest ? from : to;
    const Position &east = fromWest ? to : from;
    const double lw = std::min(l1, l2);
    const double le = std::max(l1, l2);
    if (std::abs(l2 - l1) / kMeridian <= 1)
        return {run(circle, lw, projected(west, m_canvas), le, &east)};
    // Shorter across the 180th meridian: out to the right edge, then in from the left edge.
    const QPoint leftEdge(FlightFcns::convLon(FlightFcns::degs(-kMeridian), m_canvas.width()),
                          rowOf(circle.tanLatitude(-kMeridian), m_canvas.height() / 2));
    return {run(circle, le, projected(east, m_canvas), kMeridian, nullptr), run(circle, -kMeridian, leftEdge, lw, &west)};
}

QList<Run> greatCircleRuns(const Position &from, const Position &to, const QSize &canvas)
{
    return GreatCircles(canvas).runs(from, to);
}

} // namespace MapScene
