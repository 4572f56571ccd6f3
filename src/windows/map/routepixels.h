#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

namespace MapScene {

// Route lines written straight into a picture's pixels: a line two pixels wide with square ends
// between the middles of two 2 x 2 marks, the pixels whose middles lie inside it, as a 2-pixel
// pen without antialiasing draws it, at a small part of a painter's cost. The picture has 32 bits
// a pixel; its device pixel ratio scales every pixel written. Nothing is written off the picture.
class RoutePixels
{
public:
    explicit RoutePixels(QImage &image);

    void setColor(const QColor &color) { m_pixel = color.rgba(); }
    // The line between the middles of the marks whose top-left pixels are a and b; it covers both
    // marks.
    void segment(const QPoint &a, const QPoint &b);
    // A 2 x 2 mark whose top-left pixel is at.
    void mark(const QPoint &at);

private:
    // Pixels x0 to x1 of row y (a row below the line's start by dy, in a pattern).
    struct Span
    {
        int y;
        int x0;
        int x1;
    };
    // The pixels x0 to x1 of row y, in the picture's own pixels before scaling.
    void span(int y, int x0, int x1);
    // The spans of a line from the mark at (0, 0) to the one at (dx, dy), for steps of at most one
    // column, kept once worked out: a route's line is made of few different steps.
    const std::vector<Span> &pattern(int dx, int dy);

    uchar *m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
    double m_ratio;
    QRgb m_pixel = 0;
    std::vector<std::vector<Span>> m_patterns;
    std::vector<bool> m_known;
};

} // namespace MapScene
