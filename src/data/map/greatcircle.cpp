#include "data/map/greatcircle.h"

#include "data/common/flightfcns.h"
#include "data/map/mapprojection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace GreatCircle {

namespace {

constexpr double kPi = 3.141592653589793;
// The bound of the route's runs at the map's edges, a hair above pi.
constexpr double kMeridian = 3.14159265359;
// More marks than any run has; it stops a run whose stored coordinates lie far out of range.
constexpr int kMaxMarks = 8000;

// The row of a tangent of latitude, found from the row of a neighbouring point (between 0 and
// the last row). The bounds one and two rows either way are read at once and give a step of up
// to one row without a branch, as between most neighbouring columns; a steeper route goes on
// row by row. rowTop[-1] and rowTop[last row + 2] are bounds that nothing passes.
inline int rowFrom(const double *rowTop, double tanLatitude, int row)
{
    const double above = rowTop[row - 1], top = rowTop[row], bottom = rowTop[row + 1], below = rowTop[row + 2];
    const bool steep = tanLatitude > above || tanLatitude <= below;
    row += int(tanLatitude <= bottom) - int(tanLatitude > top);
    if (steep) {
        while (tanLatitude > rowTop[row])
            --row;
        while (tanLatitude <= rowTop[row + 1])
            ++row;
    }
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
    m_rowTop.reserve(size_t(height) + 4);
    // Above row 0, and above that for reading ahead: bounds that nothing passes.
    m_rowTop.push_back(std::numeric_limits<double>::infinity());
    m_rowTop.push_back(std::numeric_limits<double>::infinity());
    for (int r = 1; r <= height; ++r)
        m_rowTop.push_back(std::tan(FlightFcns::rads(90 - double(r) * 180 / height)));
    // Below the last row, and below that for reading ahead: bounds that no value, not even
    // -infinity, lies at or below.
    m_rowTop.push_back(std::numeric_limits<double>::quiet_NaN());
    m_rowTop.push_back(std::numeric_limits<double>::quiet_NaN());

    const int width = std::max(canvas.width(), 0);
    const double columnStep = 2 * kPi / std::max(width, 1);
    m_columnSin.reserve(size_t(width));
    m_columnCos.reserve(size_t(width));
    for (int x = 0; x < width; ++x) {
        const double lambda = (x + 0.5) * columnStep - kPi;
        m_columnSin.push_back(std::sin(lambda));
        m_columnCos.push_back(std::cos(lambda));
    }

    // The rows of tangents by buckets of squeezed(tangent), many more buckets than rows: bucket b
    // holds the row of its lowest value, from which a tangent in it is at most a row away.
    const size_t buckets = size_t(kBucketsPerRow) * size_t(height + 1);
    m_bucketScale = buckets / 2.0;
    m_bucketRow.reserve(buckets);
    int row = lastRow();
    for (size_t b = 0; b < buckets; ++b) {
        const double u = double(b) / m_bucketScale - 1;
        row = rowOf(u / (1 - std::abs(u)), row);
        m_bucketRow.push_back(row);
    }
}

const GreatCircles &GreatCircles::forCanvas(const QSize &canvas)
{
    static std::optional<GreatCircles> kept;
    if (!kept || kept->m_canvas != canvas)
        kept.emplace(canvas);
    return *kept;
}

int GreatCircles::rowOf(double tanLatitude, int guess) const
{
    return rowFrom(rowTop(), tanLatitude, std::clamp(guess, 0, lastRow()));
}

inline int GreatCircles::rowNear(double tanLatitude, int previous) const
{
    // A tangent that is no finite number goes on from the row before it.
    if (!std::isfinite(tanLatitude))
        return rowFrom(rowTop(), tanLatitude, previous);
    const double squeezed = tanLatitude / (1 + std::abs(tanLatitude));
    const size_t bucket = std::min(size_t((squeezed + 1) * m_bucketScale), m_bucketRow.size() - 1);
    return rowFrom(rowTop(), tanLatitude, m_bucketRow[bucket]);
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
    // the run's end. The sine and cosine of a column's longitude come from the canvas's table
    // (computed only for a column off the canvas), and its row from the buckets of tangents: no
    // trigonometry per column, and no column waits for the row of the one before it.
    const double width = std::max(m_canvas.width(), 1);
    const double columnStep = 2 * kPi / width;
    const double lastColumn = std::floor((end + kPi) / columnStep - 0.5);
    const int columns = int(std::clamp(lastColumn - first.x(), 0.0, double(kMaxMarks - 1)));
    QList<QPoint> points;
    points.reserve(columns + 3); // room for the run's end
    points.resize(columns + 1);
    QPoint *point = points.data();
    *point = first;
    int row = std::clamp(first.y(), 0, lastRow());
    int x = first.x() + 1;
    const int lastX = first.x() + columns;
    // The columns on the canvas of a circle whose tangents are all finite, as nearly every one's:
    // the loop only reads the tables.
    const double bySin = circle.bySin;
    const double byCos = circle.byCos;
    if (x >= 0 && std::isfinite(bySin) && std::isfinite(byCos)) {
        const double *columnSin = m_columnSin.data();
        const double *columnCos = m_columnCos.data();
        const double *top = rowTop();
        const int *bucketRow = m_bucketRow.data();
        const double bucketScale = m_bucketScale;
        const size_t lastBucket = m_bucketRow.size() - 1;
        for (const int lastTableX = std::min(lastX, int(m_columnSin.size()) - 1); x <= lastTableX; ++x) {
            const double tanLatitude = bySin * columnSin[x] + byCos * columnCos[x];
            const double squeezed = tanLatitude / (1 + std::abs(tanLatitude));
            const size_t bucket = std::min(size_t((squeezed + 1) * bucketScale), lastBucket);
            *++point = QPoint(x, rowFrom(top, tanLatitude, bucketRow[bucket]));
        }
        row = std::clamp(point->y(), 0, lastRow());
    }
    // Any other column: one off the canvas, or of a circle whose tangents are not all finite.
    for (; x <= lastX; ++x) {
        const double lambda = (x + 0.5) * columnStep - kPi;
        row = rowNear(circle.tanLatitude(lambda), row);
        *++point = QPoint(x, row);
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

} // namespace GreatCircle
