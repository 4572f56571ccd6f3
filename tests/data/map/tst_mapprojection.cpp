/*
 * Checks the FlightFcns conversions from degrees to map pixels, and between degrees and radians.
 * convLon spreads -180..180 over the width it is given. convLat puts 90 at row 0 and -90 at the
 * height it is given. The fraction is truncated toward zero. Huge, infinite or NaN inputs land at
 * plus or minus 100000, far off the canvas.
 */
#include "data/common/flightfcns.h"
#include "data/map/mapprojection.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace FlightFcns;

class TstMapProjection : public QObject
{
    Q_OBJECT

private slots:
    // Positions on the 800 x 400 map; the fraction is dropped toward zero.
    void projects_data()
    {
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("pixel");
        // clang-format off
        QTest::newRow("lon -180") << false << -180.0 << 0;
        QTest::newRow("lon 0") << false << 0.0 << 400;
        QTest::newRow("lon 180") << false << 180.0 << 800;
        // (179.9925 + 180) / 360 * 800 = 799.983, truncated to 799 rather than rounded to 800.
        QTest::newRow("lon just below 180") << false << 179.9925 << 799;        // 799.983
        QTest::newRow("lon a hair past -180") << false << -180.0000000000119 << 0; // -2.6e-11
        QTest::newRow("lon -179.9") << false << -179.9 << 0;                      // 0.22
        // Truncation toward zero, not flooring, turns -0.67 into 0 rather than -1.
        QTest::newRow("lon -180.3") << false << -180.3 << 0;                      // -0.67
        QTest::newRow("lat 90") << true << 90.0 << 0;
        QTest::newRow("lat 0") << true << 0.0 << 200;
        QTest::newRow("lat -90") << true << -90.0 << 400;
        QTest::newRow("lat 51.4775") << true << 51.4775 << 85;                    // 85.57
        QTest::newRow("lat -33.9") << true << -33.9 << 275;                       // 275.33
        // A latitude far to the south lands far below the map, and positive infinity far above it.
        QTest::newRow("huge lat held") << true << -1e300 << 100000;
        QTest::newRow("infinite lon held") << false << std::numeric_limits<double>::infinity() << 100000;
        QTest::newRow("infinite lat held") << true << std::numeric_limits<double>::infinity() << -100000;
        // NaN gives -100000, to the left of the map.
        QTest::newRow("nan off the map") << false << std::numeric_limits<double>::quiet_NaN() << -100000;
        // clang-format on
    }
    void projects()
    {
        QFETCH(bool, latitude);
        QFETCH(double, degrees);
        QFETCH(int, pixel);
        QCOMPARE(latitude ? convLat(degrees, 400) : convLon(degrees, 800), pixel);
    }

    // The canvas size comes from the caller.
    void followsCanvasSize()
    {
        QCOMPARE(convLon(180, 400), 400);
        QCOMPARE(convLat(-90, 200), 200);
        // 90 degrees on a 360-wide canvas: (90 + 180) / 360 * 360 = 270.
        QCOMPARE(convLon(90, 360), 270);
    }

    void degsUndoesRads_data()
    {
        QTest::addColumn<double>("degrees");
        for (double d : {0.0, 1.0, -0.461389, 45.0, 90.0, -140.5, 180.0, -180.0})
            QTest::newRow(qPrintable(QString::number(d))) << d;
    }
    void degsUndoesRads()
    {
        QFETCH(double, degrees);
        // The round trip need only agree within 1e-12, not exactly.
        QVERIFY(std::abs(degs(rads(degrees)) - degrees) < 1e-12);
    }

    void degsValues()
    {
        // QCOMPARE on doubles is fuzzy, so the truncated pi literal still compares equal to 180.
        QCOMPARE(degs(3.141592653589793), 180.0);
        QCOMPARE(degs(-3.141592653589793 / 2), -90.0);
    }
};

QTEST_APPLESS_MAIN(TstMapProjection)
#include "tst_mapprojection.moc"
