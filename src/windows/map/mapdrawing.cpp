#include "windows/map/mapdrawing.h"

#include "windows/map/routepixels.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace MapScene {

namespace {

void drawMark(QPainter &painter, const Mark &mark)
{
    painter.setPen(QPen(mark.color, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline of width 2 covers three pixels each way.
    painter.drawRect(mark.at.x(), mark.at.y(), 2, 2);
}

void drawLabel(QPainter &painter, const Mark &mark)
{
    painter.setPen(QPen(mark.color, 1));
    painter.drawText(mark.labelAt, mark.label);
}

void drawRoute(RoutePixels &pixels, const Route &route)
{
    for (const Run &run : route.runs) {
        // Each piece of the line covers the marks at both its ends.
        if (run.line.size() == 1 && run.markCount > 0)
            pixels.mark(run.line.first());
        for (qsizetype i = 1; i < run.line.size(); ++i)
            pixels.segment(run.line[i - 1], run.line[i]);
    }
}

} // namespace

void draw(QImage &image, const Scene &scene, const QFont &font)
{
    // The picture is made our own before the painter takes it: the routes are written into its
    // pixels between the painter's marks.
    image.bits();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    RoutePixels pixels(image);
    for (const Item &item : scene.items) {
        if (const auto *mark = std::get_if<Mark>(&item)) {
            drawMark(painter, *mark);
        } else {
            const Route &route = std::get<Route>(item);
            pixels.setColor(route.color);
            drawRoute(pixels, route);
        }
    }
    // The codes stay readable where a route crosses them.
    for (const Item &item : scene.items)
        if (const auto *mark = std::get_if<Mark>(&item))
            drawLabel(painter, *mark);
}

void drawNScale(QPainter &painter, const QPixmap *picture, const QSize &canvas, const QSize &area, const QColor &background)
{
    painter.fillRect(0, 0, area.width() - 1, area.height() - 1, background);
    if (!picture || picture->isNull())
        return;
    painter.drawPixmap(fittedPictureRect(picture->size(), canvas), *picture);
}

} // namespace MapScene
