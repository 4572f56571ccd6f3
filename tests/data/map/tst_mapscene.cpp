// The route map's scene without widgets: airport marks, great-circle runs, the multi-route's
// elements and totals, and the fitting of a picture.

#include "data/map/mapscene.h"

#include "base/database.h"
#include "data/common/flightfcns.h"
#include "data/common/schema.h"
#include "data/map/mapprojection.h"
#include "maproutes.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace GreatCircle;
using namespace MapScene;

namespace {

const QSize kCanvas(800, 400);

int markCount(const QList<Run> &runs)
{
    int n = 0;
    for (const Run &run : runs)
        n += int(run.marks().size());
    return n;
}

// The largest step between consecutive points of a line, in pixels either way.
int largestStep(const QList<QPoint> &line)
{
    int step = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        step = std::max({step, std::abs(line[i].x() - line[i - 1].x()), std::abs(line[i].y() - line[i - 1].y())});
    return step;
}

// The marks of a route drawn with a mark at every 0.001 radian of longitude, each placed by the
// arctangent of the great circle's formula: the dense picture the runs are drawn to match.
QList<QList<QPoint>> denseMarks(const Position &from, const Position &to)
{
    const double l1 = FlightFcns::rads(from.lon), p1 = FlightFcns::rads(from.lat);
    const double l2 = FlightFcns::rads(to.lon), p2 = FlightFcns::rads(to.lat);
    if (std::sin(l1 - l2) == 0)
        return {};
    auto mark = [&](double lambda) {
        const double tanLat =
            (std::sin(p1) * std::cos(p2) * std::sin(lambda - l2) - std::sin(p2) * std::cos(p1) * std::sin(lambda - l1))
            / (std::cos(p1) * std::cos(p2) * std::sin(l1 - l2));
        return QPoint(FlightFcns::convLon(FlightFcns::degs(lambda), kCanvas.width()),
                      FlightFcns::convLat(FlightFcns::degs(std::atan(tanLat)), kCanvas.height()));
    };
    constexpr double edge = 3.14159265359;
    auto run = [&](double start, double end) {
        QList<QPoint> marks;
        for (double lambda = start; lambda <= end; lambda += 0.001)
            marks << mark(lambda);
        return marks;
    };
    const double lw = std::min(l1, l2), le = std::max(l1, l2);
    if (std::abs(l2 - l1) / edge <= 1)
        return {run(lw, le)};
    return {run(le, edge), run(-edge, lw)};
}

// How far a pixel lies from a line through the points, in pixels, within a few columns; the
// points' columns never go down along the line.
double distanceFrom(const QPoint &p, const QList<QPoint> &line)
{
    double best = std::numeric_limits<double>::infinity();
    auto i = std::lower_bound(line.begin(), line.end(), p.x() - 3, [](const QPoint &q, int x) { return q.x() < x; });
    if (i != line.begin())
        --i;
    for (; i != line.end() && i->x() <= p.x() + 3; ++i) {
        const QPointF a = *i;
        const QPointF b = i + 1 != line.end() ? QPointF(*(i + 1)) : a;
        const QPointF ab = b - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(QPointF(p) - a, ab) / length2, 0.0, 1.0) : 0.0;
        const QPointF d = QPointF(p) - (a + t * ab);
        best = std::min(best, std::hypot(d.x(), d.y()));
    }
    return best;
}

} // namespace

class TstMapScene : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    Database db;

    Position at(const char *code)
    {
        const auto p = airportPosition(db, QString::fromLatin1(code));
        if (!p)
            qWarning("no airport %s", code);
        return p.value_or(Position{});
    }

    QList<Run> runs(const char *from, const char *to) { return greatCircleRuns(at(from), at(to), kCanvas); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(dir.isValid());
        db.setDatabaseFile(dir.filePath(QStringLiteral("map.rbd")));
        QVERIFY(db.createDatabaseFile());
        QVERIFY(db.execute(Schema::airports));
        const QVariantList rows[] = {
            {"LHR", "London", 51.4775, -0.461389},
            {"JFK", "New York", 40.639751, -73.778925},
            {"LAX", "Los Angeles", 33.9425, -118.408},
            {"ACC", "Accra", 5.605186, -0.166786},
            {"PA1", "West Pacific", 35.0, 140.0},
            {"PA2", "East Pacific", 21.0, -158.0},
            {"EQ1", "Equator A", 0.0, 10.0},
            {"EQ2", "Equator B", 0.0, 60.0},
            {"NUL", "Nowhere", 0.0, 0.0},
            {"EDG", "Date line", 10.0, 180.0},
            {"X50", "Column 750", 10.0, 157.5},
            {"X51", "Column 751", 10.0, 157.95},
            {"MA1", "Steep A", 10.0, 0.0},
            {"MA2", "Steep B", 60.0, 0.5},
            {"ME1", "Meridian A", 10.0, 5.0},
            {"ME2", "Meridian B", 50.0, 5.0},
            {"OP1", "Half round A", 30.0, -60.0},
            {"OP2", "Half round B", 40.0, 120.0},
            {"Q'T", "Quote", 10.0, 10.0},
            {"TXT", "Text coordinates", "12.5", "-20"},
            {"HU1", "Far out A", 10.0, 1e20},
            {"HU2", "Far out B", 20.0, 1.0000001e20},
            // Codes kept in the case a reload or the import found them in.
            {"cdg", "Paris", 49.009722, 2.547778},
            {"Ams", "Amsterdam", 52.308056, 4.764167},
            // The same code in two cases: the first row in the table is the one every look-up finds.
            {"dup", "Lower first", 10.0, 20.0},
            {"DUP", "Upper second", 30.0, 40.0},
        };
        for (const QVariantList &row : rows)
            QVERIFY2(db.execute(QStringLiteral("insert into airports (airportCode, cityName, latitude, longitude) "
                                               "values (?, ?, ?, ?)"),
                                row),
                     qPrintable(db.errorMessage()));
        QVERIFY(db.execute(QStringLiteral("insert into airports (airportCode, latitude, longitude) values ('INF', 1e999, 10)")));
        // Saved without coordinates, as the airport window saves them when left empty, and as text.
        QVERIFY(db.execute(QStringLiteral("insert into airports (airportCode, latitude, longitude) values ('NOP', NULL, NULL)")));
        QVERIFY(db.execute(QStringLiteral("insert into airports (airportCode, latitude, longitude) values ('EMP', '', ' ')")));
        QVERIFY(db.execute(QStringLiteral("insert into airports (airportCode, latitude, longitude) values ('HLF', 10, NULL)")));
        QVERIFY(db.commit());
    }

    // Where plotCity puts a mark and its label; no mark for anything but a found three-character code.
    void marks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("labelAt");
        QTest::addColumn<QString>("label");
        // clang-format off
        QTest::newRow("LHR") << "LHR" << true << QPoint(398, 85) << QPoint(403, 85) << "LHR";
        QTest::newRow("lower case found, labelled upper") << "lhr" << true << QPoint(398, 85) << QPoint(403, 85) << "LHR";
        QTest::newRow("stored in lower case") << "CDG" << true << QPoint(405, 91) << QPoint(410, 91) << "CDG";
        QTest::newRow("stored in mixed case") << "aMS" << true << QPoint(410, 83) << QPoint(415, 83) << "AMS";
        QTest::newRow("first in the table, whatever its case") << "DUP" << true << QPoint(444, 177) << QPoint(449, 177) << "DUP";
        QTest::newRow("0/0 is no position: no mark") << "NUL" << false << QPoint() << QPoint() << "";
        QTest::newRow("NULL coordinates: no mark") << "NOP" << false << QPoint() << QPoint() << "";
        QTest::newRow("empty text coordinates: no mark") << "EMP" << false << QPoint() << QPoint() << "";
        QTest::newRow("one coordinate missing: no mark") << "HLF" << false << QPoint() << QPoint() << "";
        QTest::newRow("longitude 180 past the last column") << "EDG" << true << QPoint(800, 177) << QPoint(774, 177) << "EDG";
        QTest::newRow("column 750 labelled right") << "X50" << true << QPoint(750, 177) << QPoint(755, 177) << "X50";
        QTest::newRow("column 751 labelled left") << "X51" << true << QPoint(751, 177) << QPoint(725, 177) << "X51";
        QTest::newRow("coordinates stored as text") << "TXT" << true << QPoint(355, 172) << QPoint(360, 172) << "TXT";
        QTest::newRow("quote code labelled as typed") << "q't" << true << QPoint(422, 177) << QPoint(427, 177) << "Q'T";
        QTest::newRow("infinite latitude held off the map") << "INF" << true << QPoint(422, -100000) << QPoint(427, -100000) << "INF";
        QTest::newRow("unknown") << "XXX" << false << QPoint() << QPoint() << "";
        QTest::newRow("two characters") << "LH" << false << QPoint() << QPoint() << "";
        QTest::newRow("four characters") << "LHRX" << false << QPoint() << QPoint() << "";
        QTest::newRow("blank counts") << " LH" << false << QPoint() << QPoint() << "";
        QTest::newRow("empty") << "" << false << QPoint() << QPoint() << "";
        QTest::newRow("quote not found") << "O'H" << false << QPoint() << QPoint() << "";
        // clang-format on
    }
    void marks()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        const auto mark = plotCity(db, code, kFromColor, kCanvas);
        QCOMPARE(mark.has_value(), found);
        QVERIFY(!db.error());
        if (!found)
            return;
        QFETCH(QPoint, at);
        QFETCH(QPoint, labelAt);
        QFETCH(QString, label);
        QCOMPARE(mark->at, at);
        QCOMPARE(mark->labelAt, labelAt);
        QCOMPARE(mark->label, label);
        QCOMPARE(mark->color, kFromColor);
    }

    void equatorStaysOnRow200()
    {
        const QList<Run> r = runs("EQ1", "EQ2");
        QCOMPARE(r.size(), 1);
        // One mark per pixel the steps reach, although about eight steps land on each.
        QCOMPARE(r[0].marks().size(), r[0].marks().last().x() - r[0].marks().first().x() + 1);
        for (const QPoint &p : r[0].marks())
            QCOMPARE(p.y(), 200);
        QCOMPARE(r[0].marks().first(), QPoint(422, 200));
        QCOMPARE(r[0].line.last(), QPoint(533, 200)); // joined to the eastern airport
    }

    // Across the Pacific: out to the right edge, in from the left edge, never joined across.
    void pacificSplitsAtTheEdges()
    {
        const QList<Run> r = runs("PA1", "PA2");
        QCOMPARE(r.size(), 2);
        // One mark per pixel column: from the western airport's out to the last column, and from
        // the first column in to the eastern airport's.
        QCOMPARE(r[0].marks().size(), 799 - 711 + 1);
        QCOMPARE(r[1].marks().size(), 48 + 1);
        QCOMPARE(r[0].marks().first(), QPoint(711, 122)); // at the western airport
        QCOMPARE(r[0].marks().last().x(), 799);
        QCOMPARE(r[1].marks().first().x(), 0);
        QCOMPARE(r[0].line.last(), r[0].marks().last()); // ends at the edge, not at an airport
        QCOMPARE(r[1].line.first(), r[1].marks().first());
        QCOMPARE(r[1].line.last(), QPoint(48, 153)); // joined to the eastern airport
        for (const Run &run : r)
            QVERIFY(largestStep(run.line) <= 2);
    }

    void sameMarksEitherWay_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // clang-format off
        QTest::newRow("LHR JFK") << "LHR" << "JFK";
        QTest::newRow("Pacific") << "PA1" << "PA2";
        QTest::newRow("LAX LHR") << "LAX" << "LHR";
        // clang-format on
    }
    void sameMarksEitherWay()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const QList<Run> ab = greatCircleRuns(*airportPosition(db, a), *airportPosition(db, b), kCanvas);
        const QList<Run> ba = greatCircleRuns(*airportPosition(db, b), *airportPosition(db, a), kCanvas);
        QCOMPARE(ab.size(), ba.size());
        for (qsizetype i = 0; i < ab.size(); ++i) {
            QCOMPARE(ab[i].marks(), ba[i].marks());
            QCOMPARE(ab[i].line, ba[i].line);
        }
    }

    // Steep routes are joined up to the airport they end at.
    void steepRoutesAreJoined()
    {
        const QList<Run> steep = runs("MA1", "MA2");
        QCOMPARE(steep.size(), 1);
        QCOMPARE(steep[0].line, (QList<QPoint>{QPoint(400, 177), QPoint(401, 66)}));
        QCOMPARE(steep[0].markCount, 1);

        const QList<Run> accra = runs("LHR", "ACC");
        QCOMPARE(accra.size(), 1);
        QCOMPARE(accra[0].line.first(), plotCity(db, "LHR", kFromColor, kCanvas)->at);
        QCOMPARE(accra[0].line.last(), plotCity(db, "ACC", kFromColor, kCanvas)->at);
    }

    // Longitudes 180 degrees apart pass the pole and come back down to the second airport.
    void halfRoundComesBackDown()
    {
        const QList<Run> r = runs("OP1", "OP2");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].line.first(), plotCity(db, "OP1", kFromColor, kCanvas)->at);
        QCOMPARE(r[0].marks()[1].y(), 0);
        QCOMPARE(r[0].line.last(), plotCity(db, "OP2", kFromColor, kCanvas)->at);
    }

    // The runs draw the route of the dense marks: every dense mark lies on the drawn line, and
    // every point of the line lies on the dense marks' line, within a pixel, for routes
    // all over the map (across the 180th meridian, over a pole, along the equator, steep ones).
    void sameRouteAsDenseMarks()
    {
        double worst = 0;
        for (const auto &[from, to] : routesAllOver()) {
            const QList<QList<QPoint>> dense = denseMarks(from, to);
            const QList<Run> drawn = greatCircleRuns(from, to, kCanvas);
            if (dense.isEmpty())
                continue;
            QCOMPARE(drawn.size(), dense.size());
            for (qsizetype r = 0; r < dense.size(); ++r) {
                // The dense line ends at the airport the run ends at, as the drawn one does.
                QList<QPoint> denseLine = dense[r];
                if (drawn[r].line.size() > drawn[r].markCount)
                    denseLine << drawn[r].line.last();
                for (const QPoint &p : dense[r])
                    worst = std::max(worst, distanceFrom(p, drawn[r].line));
                for (const QPoint &p : drawn[r].line)
                    worst = std::max(worst, distanceFrom(p, denseLine));
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }

    void equalLongitudesDrawTheMeridian()
    {
        const QList<Run> r = runs("ME1", "ME2");
        QCOMPARE(r.size(), 1);
        QVERIFY(r[0].marks().isEmpty());
        QCOMPARE(r[0].line, (QList<QPoint>{QPoint(411, 177), QPoint(411, 88)}));
        QVERIFY(runs("LHR", "LHR").isEmpty());
    }

    void outOfRangeCoordinatesEndQuietly()
    {
        QVERIFY(runs("INF", "LHR").isEmpty());
        QVERIFY(markCount(runs("HU1", "HU2")) <= 8000);
    }

    void routeNeedsBothCodes()
    {
        QVERIFY(plotRoute(db, "LHR", "JFK", kRouteColor, kCanvas));
        // A code is found whatever its case, typed or stored.
        QVERIFY(plotRoute(db, "lhr", "JFK", kRouteColor, kCanvas));
        QVERIFY(plotRoute(db, "CDG", "ams", kRouteColor, kCanvas));
        // With no row in the exact case, the first row in table order.
        QCOMPARE(airportPosition(db, "Dup")->lat, 10.0);
        QVERIFY(!plotRoute(db, "LHR", "XXX", kRouteColor, kCanvas));
        QVERIFY(!plotRoute(db, "LHR", "O'H", kRouteColor, kCanvas));
        // No route to or from an airport with no known position.
        QVERIFY(!plotRoute(db, "LHR", "NOP", kRouteColor, kCanvas));
        QVERIFY(!plotRoute(db, "NUL", "LHR", kRouteColor, kCanvas));
    }

    void distanceTexts()
    {
        QCOMPARE(milesText(0), "0");
        QCOMPARE(kilometresText(0), "0");
        QCOMPARE(milesText(3456.5), "3,457");
        QCOMPARE(kilometresText(1000), "1,609");
    }

    // The single route: marks for found codes, a line and distances only while both are found.
    void singleRoute_data()
    {
        QTest::addColumn<bool>("fromExists");
        QTest::addColumn<bool>("toExists");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<QColor>>("colours");
        QTest::addColumn<int>("routeRuns");
        QTest::addColumn<bool>("distance");
        // clang-format off
        QTest::newRow("nothing") << false << false << "JFK" << QList<QColor>{} << 0 << false;
        QTest::newRow("departure only") << true << false << "JFK" << QList<QColor>{kFromColor} << 0 << false;
        QTest::newRow("both") << true << true << "JFK" << QList<QColor>{kFromColor, kToColor, kRouteColor} << 1 << true;
        QTest::newRow("same code twice") << true << true << "LHR" << QList<QColor>{kFromColor, kToColor, kRouteColor} << 0
                                         << true;
        QTest::newRow("arrival saved without a position") << true << true << "NOP" << QList<QColor>{kFromColor} << 0
                                                          << true;
        // clang-format on
    }
    void singleRoute()
    {
        QFETCH(bool, fromExists);
        QFETCH(bool, toExists);
        QFETCH(QString, to);
        QFETCH(QList<QColor>, colours);
        QFETCH(int, routeRuns);
        QFETCH(bool, distance);
        State state;
        state.fromCity = "LHR";
        state.toCity = to;
        state.fromCityExists = fromExists;
        state.toCityExists = toExists;
        const Scene scene = build(state, db, kCanvas);
        QList<QColor> drawn;
        int runsDrawn = 0;
        for (const Item &item : scene.items) {
            if (const auto *mark = std::get_if<Mark>(&item)) {
                drawn << mark->color;
            } else {
                drawn << std::get<Route>(item).color;
                runsDrawn += int(std::get<Route>(item).runs.size());
            }
        }
        QCOMPARE(drawn, colours);
        QCOMPARE(runsDrawn, routeRuns);
        const double miles = FlightFcns::CalcAirMiles(db, "LHR", to);
        QCOMPARE(scene.distMiS, distance ? milesText(miles) : QString());
        QCOMPARE(scene.distkmS, distance ? kilometresText(miles) : QString());
        QVERIFY(!scene.distMi && !scene.distkm);
    }

    // The multi-route's elements: which are marked, which legs are drawn and counted.
    void multiRoute_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QStringList>("legs"); // "later-earlier" pairs of the codes as stored
        QTest::newRow("one code") << "LHR" << QStringList{"LHR"} << QStringList{};
        // clang-format off
        QTest::newRow("two with blanks") << " LHR ,  JFK " << QStringList{"LHR", "JFK"} << QStringList{"JFK-LHR"};
        QTest::newRow("chain") << "LHR,JFK,LAX" << QStringList{"LHR", "JFK", "LAX"} << QStringList{"JFK-LHR", "LAX-JFK"};
        QTest::newRow("empty element breaks the chain") << "LHR,,JFK" << QStringList{"LHR", "JFK"} << QStringList{};
        QTest::newRow("unknown code adds nothing") << "LHR,XXX,JFK" << QStringList{"LHR", "JFK"} << QStringList{};
        QTest::newRow("two letters break the chain") << "LHR,LH,JFK" << QStringList{"LHR", "JFK"} << QStringList{};
        QTest::newRow("lower case typed, marked and joined") << "lhr,jfk" << QStringList{"LHR", "JFK"} << QStringList{"JFK-LHR"};
        QTest::newRow("stored in lower case") << "CDG,LHR,AMS" << QStringList{"CDG", "LHR", "AMS"} << QStringList{"LHR-cdg", "Ams-LHR"};
        QTest::newRow("empty field") << "" << QStringList{} << QStringList{};
        // clang-format on
    }
    void multiRoute()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, marked);
        QFETCH(QStringList, legs);
        State state;
        state.multiRoute = list;
        state.plotTheRoute = true;
        const Scene scene = build(state, db, kCanvas);
        QStringList labels;
        int routes = 0;
        for (const Item &item : scene.items) {
            if (const auto *mark = std::get_if<Mark>(&item)) {
                labels << mark->label;
                QCOMPARE(mark->color, kMultiColor);
            } else {
                ++routes;
                QCOMPARE(std::get<Route>(item).color, kMultiColor);
            }
        }
        QCOMPARE(labels, marked);
        QCOMPARE(routes, legs.size());
        double total = 0;
        for (const QString &leg : legs)
            total += FlightFcns::CalcAirMiles(db, leg.section('-', 0, 0), leg.section('-', 1, 1));
        QCOMPARE(*scene.distMi, milesText(total));
        QCOMPARE(*scene.distkm, kilometresText(total));
        QVERIFY(legs.isEmpty() || total > 0);
    }

    void fitsPicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("placed");
        // clang-format off
        QTest::newRow("small, centred") << QSize(400, 200) << QRect(200, 100, 400, 200);
        QTest::newRow("wide, halved") << QSize(1600, 400) << QRect(0, 100, 800, 200);
        QTest::newRow("exact fit") << QSize(800, 400) << QRect(0, 0, 800, 400);
        // clang-format on
    }
    void fitsPicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, placed);
        QCOMPARE(fittedPictureRect(picture, kCanvas), placed);
    }
};

QTEST_MAIN(TstMapScene)
#include "tst_mapscene.moc"
