// The shipped world map picture: its size, its projection and that no outline is smeared across it.

#include "data/map/mapprojection.h"
#include "windows/map/worldmapcanvas.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// The picture's two colours; coastline pixels blend them.
const QColor kSea(0x1d, 0x2f, 0x45);
const QColor kLand(0x5b, 0x66, 0x58);

int distance2(const QColor &a, const QColor &b)
{
    const int r = a.red() - b.red(), g = a.green() - b.green(), bl = a.blue() - b.blue();
    return r * r + g * g + bl * bl;
}

} // namespace

class TstWorldMap : public QObject
{
    Q_OBJECT

    QImage map;

    bool isLand(int x, int y) const
    {
        const QColor c = map.pixelColor(x, y);
        return distance2(c, kLand) < distance2(c, kSea);
    }
    QPoint project(double lat, double lon) const
    {
        return {FlightFcns::convLon(lon, map.width()), FlightFcns::convLat(lat, map.height())};
    }

private slots:
    void initTestCase()
    {
        map = WorldMapCanvas::worldMap().toImage();
        QCOMPARE(map.size(), QSize(800, 400));
    }

    // Open sea on the rows a ring drawn across the map would cross.
    void seaWhereASmearWouldCross_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        // clang-format off
        QTest::newRow("17S 120W") << -17.0 << -120.0;
        QTest::newRow("17S 80E") << -17.0 << 80.0;
        QTest::newRow("70N 0") << 70.0 << 0.0;
        QTest::newRow("65S 100W") << -65.0 << -100.0;
        // clang-format on
    }
    void seaWhereASmearWouldCross()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        const QPoint p = project(lat, lon);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                QVERIFY2(!isLand(p.x() + dx, p.y() + dy),
                         qPrintable(QStringLiteral("land at %1,%2").arg(p.x() + dx).arg(p.y() + dy)));
    }

    void antarcticaBelowArcticOceanAbove()
    {
        for (int x = 0; x < map.width(); ++x) {
            QVERIFY2(isLand(x, map.height() - 1), qPrintable(QStringLiteral("sea at %1 on the bottom row").arg(x)));
            QVERIFY2(!isLand(x, 0), qPrintable(QStringLiteral("land at %1 on the top row").arg(x)));
        }
    }

    // Coastal airports lie on their coastlines: land and sea within two pixels of each.
    void coastalAirportsOnTheCoast_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        // clang-format off
        QTest::newRow("SFO") << 37.618972 << -122.374889;
        QTest::newRow("LIS") << 38.781311 << -9.135919;
        QTest::newRow("CPT") << -33.964806 << 18.601667;
        QTest::newRow("SYD") << -33.946111 << 151.177222;
        QTest::newRow("NRT") << 35.764722 << 140.386389;
        // clang-format on
    }
    void coastalAirportsOnTheCoast()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        const QPoint p = project(lat, lon);
        bool land = false, sea = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                (isLand(p.x() + dx, p.y() + dy) ? land : sea) = true;
        QVERIFY(land);
        QVERIFY(sea);
    }
};

QTEST_MAIN(TstWorldMap)
#include "tst_worldmap.moc"
