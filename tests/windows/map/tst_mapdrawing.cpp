// The route map's drawing of its scene onto a picture: routes drawn as by a pen, labels over
// routes, and the map picture fitted into its canvas.

#include "windows/map/mapdrawing.h"

#include "maproutes.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

using namespace GreatCircle;
using namespace MapScene;

namespace {

const QSize kCanvas(800, 400);

} // namespace

class TstMapDrawing : public QObject
{
    Q_OBJECT

    // A picture of the canvas with the routes drawn by draw(), at a device pixel ratio.
    static QImage drawn(const QList<Route> &routes, qreal ratio = 1)
    {
        QImage image(kCanvas * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        Scene scene;
        for (const Route &route : routes)
            scene.items << route;
        draw(image, scene, QFont());
        return image;
    }

private slots:
    // The routes look as a 2-pixel pen with square ends draws each run's line through the middles
    // of its 2 x 2 marks, the marks filled: the same pixels but for a rare one at a sharp turn.
    void routesDrawnAsByAPen()
    {
        QList<Route> routes;
        for (const auto &[from, to] : routesAllOver())
            routes << Route{routes.size() % 2 ? kRouteColor : kMultiColor, greatCircleRuns(from, to, kCanvas)};
        // A run of one point, a jump far off the canvas, and steps of more than one column.
        routes << Route{kRouteColor, {Run{{QPoint(100, 100)}, 1}}}
               << Route{kMultiColor, {Run{{QPoint(300, 200), QPoint(301, -2000)}, 1}}}
               << Route{kRouteColor, {Run{{QPoint(10, 390), QPoint(13, 301), QPoint(200, 310), QPoint(799, 0)}, 3}}};
        QImage byPen(kCanvas, QImage::Format_ARGB32_Premultiplied);
        byPen.fill(Qt::transparent);
        QPainter painter(&byPen);
        for (const Route &route : routes)
            for (const Run &run : route.runs) {
                QPolygonF line;
                for (const QPoint &p : run.line)
                    line << QPointF(p) + QPointF(1, 1);
                painter.setPen(QPen(route.color, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawPolyline(line);
                for (const QPoint &p : run.marks())
                    painter.fillRect(p.x(), p.y(), 2, 2, route.color);
            }
        painter.end();
        const QImage image = drawn(routes);
        // Where the pen's joins and our square ends differ, by a pixel beside one of the colour.
        auto near = [](const QImage &picture, int x, int y, QRgb colour) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (picture.valid(x + dx, y + dy) && picture.pixel(x + dx, y + dy) == colour)
                        return true;
            return false;
        };
        int drawnPixels = 0, differ = 0;
        for (int y = 0; y < kCanvas.height(); ++y)
            for (int x = 0; x < kCanvas.width(); ++x) {
                const QRgb ours = image.pixel(x, y), pen = byPen.pixel(x, y);
                drawnPixels += qAlpha(pen) != 0;
                if (ours == pen)
                    continue;
                ++differ;
                QVERIFY2(qAlpha(ours) == 0 || near(byPen, x, y, ours), qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
                QVERIFY2(qAlpha(pen) == 0 || near(image, x, y, pen), qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
            }
        QVERIFY2(differ * 1000 <= drawnPixels, qPrintable(QStringLiteral("%1 of %2").arg(differ).arg(drawnPixels)));
        // At a device pixel ratio of 2 each pixel is a 2 x 2 square of the picture.
        QImage doubled = drawn(routes.mid(0, 40)).scaled(kCanvas * 2);
        doubled.setDevicePixelRatio(2);
        QCOMPARE(drawn(routes.mid(0, 40), 2), doubled);
    }

    // A code stays readable where a route crosses it: labels are drawn over every route.
    void labelsLieOverRoutes()
    {
        QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        const Mark mark{kFromColor, QPoint(5, 30), QStringLiteral("LHR"), QPoint(10, 30)};
        QFont font;
        font.setPixelSize(20);
        const QRect text = QFontMetrics(font).boundingRect(mark.label).translated(mark.labelAt);
        // A route straight through the middle of the code's letters.
        const int row = text.center().y();
        const Route route{kRouteColor, {Run{{QPoint(0, row - 1), QPoint(199, row - 1)}, 0}}};
        draw(image, Scene{{mark, route}, {}, {}, {}, {}, true}, font);
        int labelPixels = 0;
        for (int x = text.left(); x <= text.right(); ++x) {
            const QColor c = image.pixelColor(x, row);
            labelPixels += c.red() > 0xC0 && c.blue() < 0x60; // the label's red, not the route's magenta
        }
        QVERIFY2(labelPixels > 0, "the route hides the label");
    }

    void drawNScaleWithoutPictureOnlyFills()
    {
        QImage image(kCanvas, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            drawNScale(painter, nullptr, kCanvas, QSize(840, 530), Qt::white);
        }
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(799, 399), QColor(Qt::white));

        QPixmap red(400, 200);
        red.fill(Qt::red);
        {
            QPainter painter(&image);
            drawNScale(painter, &red, kCanvas, QSize(840, 530), Qt::white);
        }
        QCOMPARE(image.pixelColor(199, 99), QColor(Qt::white));
        QCOMPARE(image.pixelColor(200, 100), QColor(Qt::red));
        QCOMPARE(image.pixelColor(599, 299), QColor(Qt::red));
        QCOMPARE(image.pixelColor(600, 300), QColor(Qt::white));
    }
};

QTEST_MAIN(TstMapDrawing)
#include "tst_mapdrawing.moc"
