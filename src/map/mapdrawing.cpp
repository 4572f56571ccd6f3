#include "map/mapdrawing.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>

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

void drawRoute(QPainter &painter, const Route &route)
{
    // The line runs through the middle of the 2 x 2 marks, which lie right of and below each point.
    QPen pen(route.color, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    for (const Run &run : route.runs) {
        QPolygonF line;
        line.reserve(run.line.size());
        for (const QPoint &p : run.line)
            line << QPointF(p.x() + 1, p.y() + 1);
        painter.setPen(pen);
        if (line.size() > 1)
            painter.drawPolyline(line);
        for (qsizetype i = 0; i < run.markCount; ++i)
            painter.fillRect(run.line[i].x(), run.line[i].y(), 2, 2, route.color);
    }
}

} // namespace

void draw(QPainter &painter, const Scene &scene)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Item &item : scene.items) {
        if (const auto *mark = std::get_if<Mark>(&item))
            drawMark(painter, *mark);
        else
            drawRoute(painter, std::get<Route>(item));
    }
    // The codes stay readable where a route crosses them.
    for (const Item &item : scene.items)
        if (const auto *mark = std::get_if<Mark>(&item))
            drawLabel(painter, *mark);
    painter.restore();
}

void drawNScale(QPainter &painter, const QPixmap *picture, const QSize &canvas, const QSize &area, const QColor &background)
{
    painter.fillRect(0, 0, area.width() - 1, area.height() - 1, background);
    if (!picture || picture->isNull())
        return;
    painter.drawPixmap(fittedPictureRect(picture->size(), canvas), *picture);
}

} // namespace MapScene
