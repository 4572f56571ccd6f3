#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

#include <vector>

// Great-circle routes on the route map's canvas, with work in proportion to the pixel columns a
// route crosses: one point per column, the line between points doing the rest.
namespace GreatCircle {

struct Position
{
    double lat = 0;
    double lon = 0;
};

// The canvas pixel of a position, as the airport marks place it.
QPoint projected(const Position &position, const QSize &canvas);

// One run of a route: the points of its line, of which the first markCount get a 2 x 2 square
// each (one per pixel column from where the run starts, its first point on the airport it starts
// at); a run that ends at an airport ends its line there.
struct Run
{
    QList<QPoint> line;
    qsizetype markCount = 0;

    QList<QPoint> marks() const { return line.first(markCount); }
};

// Computes the runs of great-circle routes on one canvas; what depends on the canvas alone (the
// rows' bounds) is computed once, what depends on a route once per route.
class GreatCircles
{
public:
    explicit GreatCircles(const QSize &canvas);
    // The tables of the last canvas asked for, kept: the map builds its scene again and again for
    // one canvas. For the thread that paints only.
    static const GreatCircles &forCanvas(const QSize &canvas);

    // The great-circle route between two positions: from the western to the eastern airport, in
    // two runs when the route is shorter across the 180th meridian (out to the right edge, in from
    // the left edge). Equal longitudes give one run with no marks whose line is the meridian
    // between the two airports. The same runs either way round.
    QList<Run> runs(const Position &from, const Position &to) const;

private:
    struct Circle;
    // The run of longitudes from start, whose point is first, to end; none when start lies past end.
    Run run(const Circle &circle, double start, const QPoint &first, double end, const Position *endsAt) const;
    // The run's points: first, then one in every later pixel column whose middle is not past end.
    QList<QPoint> columnPoints(const Circle &circle, const QPoint &first, double end) const;
    int rowOf(double tanLatitude, int guess) const;
    // The same found through the buckets; previous serves a tangent that is no finite number.
    int rowNear(double tanLatitude, int previous) const;

    QSize m_canvas;
    // The tangent of the latitude at the top of each row, from +infinity above row 0 to a bound
    // below the last row that nothing passes: a great circle's point lies in row r when its
    // tangent lies in (rowTop()[r + 1], rowTop()[r]], in the last row when at most its top. One
    // more bound either way lets a row's neighbours be read without a test.
    std::vector<double> m_rowTop;
    const double *rowTop() const { return m_rowTop.data() + 1; }
    int lastRow() const { return int(m_rowTop.size()) - 4; }
    // The sine and cosine of the longitude at the middle of each pixel column of the canvas.
    std::vector<double> m_columnSin, m_columnCos;
    // Tangents squeezed into (-1, 1) by t / (1 + |t|), which keeps their order, fall into even
    // buckets, kBucketsPerRow for each row and finer than any row; each bucket holds the row of
    // its lowest tangent.
    static constexpr int kBucketsPerRow = 16;
    double m_bucketScale = 0;
    std::vector<int> m_bucketRow;
};

// GreatCircles(canvas).runs(from, to).
QList<Run> greatCircleRuns(const Position &from, const Position &to, const QSize &canvas);

} // namespace GreatCircle
