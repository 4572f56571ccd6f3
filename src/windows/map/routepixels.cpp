#include "windows/map/routepixels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MapScene {

namespace {

// Rows of a step kept as patterns, either way.
constexpr int kPatternRows = 1024;

// The open interval of x in which lo < k * x + m < hi, narrowed into (from, to).
void narrow(double k, double m, double lo, double hi, double &from, double &to)
{
    if (k > 0) {
        from = std::max(from, (lo - m) / k);
        to = std::min(to, (hi - m) / k);
    } else if (k < 0) {
        from = std::max(from, (hi - m) / k);
        to = std::min(to, (lo - m) / k);
    } else if (!(lo < m && m < hi)) {
        to = from;
    }
}

// The rows of the line from the mark at (0, 0) to the one at (dx, dy) (not both 0) between
// firstRow and lastRow, each handed to out(row, x0, x1) with the pixels whose middles lie inside
// its rectangle: from 1 before its start to 1 past its end along it, and 1 either side of it.
template <class Out>
void lineRows(double dx, double dy, int firstRow, int lastRow, Out &&out)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length, uy = dy / length;
    for (int row = firstRow; row <= lastRow; ++row) {
        // The middle's height from the start, which is at (1, 1).
        const double cy = row + 0.5 - 1;
        double from = -std::numeric_limits<double>::infinity();
        double to = std::numeric_limits<double>::infinity();
        // Along the line: -1 < (x - 1) * ux + cy * uy < length + 1.
        narrow(ux, cy * uy - ux, -1, length + 1, from, to);
        // Across it: -1 < -(x - 1) * uy + cy * ux < 1.
        narrow(-uy, cy * ux + uy, -1, 1, from, to);
        if (!(from < to))
            continue;
        // The pixels whose middles x + 0.5 lie strictly inside (from, to).
        const double first = std::floor(from - 0.5) + 1;
        const double last = std::ceil(to - 0.5) - 1;
        if (first <= last)
            out(row, first, last);
    }
}

// The rows a line's rectangle reaches, from the start's row: its square ends reach this far
// beyond the marks' middles.
double reach(double dx, double dy)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    return (std::abs(dx) + std::abs(dy)) / length;
}

} // namespace

RoutePixels::RoutePixels(QImage &image)
    : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()), m_height(image.height()),
      m_ratio(image.devicePixelRatio()), m_patterns(2 * (2 * kPatternRows + 1)), m_known(m_patterns.size(), false)
{
}

void RoutePixels::span(int y, int x0, int x1)
{
    int top = y, bottom = y + 1, left = x0, right = x1 + 1;
    if (m_ratio != 1) {
        top = int(std::floor(y * m_ratio));
        bottom = int(std::floor((y + 1) * m_ratio));
        left = int(std::floor(x0 * m_ratio));
        right = int(std::floor((x1 + 1) * m_ratio));
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height);
    left = std::max(left, 0);
    right = std::min(right, m_width);
    if (left >= right)
        return;
    for (int row = top; row < bottom; ++row) {
        auto *line = reinterpret_cast<QRgb *>(m_bits + row * m_stride);
        std::fill(line + left, line + right, m_pixel);
    }
}

void RoutePixels::mark(const QPoint &at)
{
    span(at.y(), at.x(), at.x() + 1);
    span(at.y() + 1, at.x(), at.x() + 1);
}

const std::vector<RoutePixels::Span> &RoutePixels::pattern(int dx, int dy)
{
    const size_t index = size_t(dx) * (2 * kPatternRows + 1) + size_t(dy + kPatternRows);
    if (!m_known[index]) {
        const int extra = int(std::ceil(reach(dx, dy)));
        lineRows(dx, dy, std::min(0, dy) - extra, std::max(0, dy) + extra + 1, [&](int row, double x0, double x1) {
            m_patterns[index].push_back({row, int(x0), int(x1)});
        });
        m_known[index] = true;
    }
    return m_patterns[index];
}

void RoutePixels::segment(const QPoint &a, const QPoint &b)
{
    const qint64 dx = qint64(b.x()) - a.x();
    const qint64 dy = qint64(b.y()) - a.y();
    if (dx == 0 && dy == 0) {
        mark(a);
        return;
    }
    if ((dx == 0 || dx == 1) && std::abs(dy) <= kPatternRows) {
        for (const Span &s : pattern(int(dx), int(dy)))
            span(a.y() + s.y, a.x() + s.x0, a.x() + s.x1);
        return;
    }
    // Any other step, found row by row on the picture only.
    const double extra = reach(double(dx), double(dy));
    const double logicalHeight = std::ceil(m_height / m_ratio);
    const double firstRow = std::max(std::floor(std::min<double>(0, dy) - extra), -double(a.y()));
    const double lastRow = std::min(std::ceil(std::max<double>(0, dy) + extra + 1), logicalHeight - 1 - a.y());
    if (firstRow > lastRow)
        return;
    const double logicalWidth = std::ceil(m_width / m_ratio);
    lineRows(double(dx), double(dy), int(firstRow), int(lastRow), [&](int row, double x0, double x1) {
        const double left = std::max(a.x() + x0, -1.0);
        const double right = std::min(a.x() + x1, logicalWidth);
        if (left <= right)
            span(a.y() + row, int(left), int(right));
    });
}

} // namespace MapScene
