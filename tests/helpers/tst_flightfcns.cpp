/*
 * Checks the great-circle helpers of FlightFcns: rads, distance in nautical miles, kilometres or
 * statute miles, and CalcAirMiles, which looks two airport codes up in a Database and gives the
 * miles between them. initTestCase fills one airports table in a temporary folder, which the
 * look-up tests share without changing it; tests that change the table build their own file in a
 * folder of their own. Results are compared as Str text, so every digit of the arithmetic counts.
 * The later tests check that a distance read once follows changes made through the same
 * connection, a rollback, another connection and a reused prepared statement.
 */
#include "helpers/flightfcns.h"

#include "core/schema.h"
#include "platform/database.h"
#include "platform/valstr.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace FlightFcns;

class TstFlightFcns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db.setDatabaseFile(dir.filePath(QStringLiteral("airports.rbd")));
        QVERIFY(db.createDatabaseFile());
        QVERIFY(db.execute(Schema::airports));
        // NUL sits at (0, 0), which the look-ups treat as no position, and O'H shares BBB's
        // position so a quoted code can be compared with a plain one. EQA, EQB and MER each have
        // one zero coordinate.
        const QVariantList rows[] = {
            {"AAA", 45.0, 10.0}, {"BBB", 45.0, 11.0}, {"O'H", 45.0, 11.0}, {"NUL", 0.0, 0.0},
            {"EQA", 0.0, 1.0},   {"EQB", 0.0, 2.0},   {"MER", 1.0, 0.0},
        };
        for (const QVariantList &row : rows)
            QVERIFY2(db.execute(QStringLiteral("insert into airports (airportCode, latitude, longitude) values (?, ?, ?)"), row),
                     qPrintable(db.errorMessage()));
        QVERIFY(db.commit());
    }

    void radsConverts()
    {
        // Compared with ==, so rads(180) must give the double nearest pi exactly, and -90 must
        // give exactly minus half of that same value.
        QVERIFY(rads(180) == 3.141592653589793);
        QVERIFY(rads(-90) == -3.141592653589793 / 2);
    }

    // Compared as Str text: the arithmetic must match to the last digit.
    void distanceExact_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QPointF>("from"); // (lat, lon)
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("expected");
        const QPointF origin(0, 0);
        // clang-format off
        QTest::newRow("1 degree nm") << "nm" << origin << QPointF(0, 1) << "59.99999999999999";
        // One degree is 60 nm; at 1.852 km per nm that is 111.12 km, and in statute miles about
        // 69.0468, with the trailing digits showing how each conversion rounds.
        QTest::newRow("1 degree km") << "km" << origin << QPointF(0, 1) << "111.11999999999999";
        QTest::newRow("1 degree mi") << "mi" << origin << QPointF(0, 1) << "69.04676688141254";
        QTest::newRow("quarter nm") << "nm" << origin << QPointF(90, 0) << "5399.999999999999";
        // A quarter circle is 90 × 60 = 5400 nm, and 5400 × 1.852 = 10000.8 km, exactly as
        // printed.
        QTest::newRow("quarter km") << "km" << origin << QPointF(90, 0) << "10000.8";
        QTest::newRow("quarter mi") << "mi" << origin << QPointF(90, 0) << "6214.209019327129";
        // At 45°N one degree of longitude is 60 × cos 45° ≈ 42.4264 nm along the parallel; the
        // great circle between the points is a little shorter, 42.42614.
        QTest::newRow("45N nm") << "nm" << QPointF(45, 10) << QPointF(45, 11) << "42.42613762130058";
        QTest::newRow("45N km") << "km" << QPointF(45, 10) << QPointF(45, 11) << "78.57320687464869";
        QTest::newRow("45N mi") << "mi" << QPointF(45, 10) << QPointF(45, 11) << "48.82312723361114";
        QTest::newRow("unit case ignored KM") << "KM" << origin << QPointF(0, 1) << "111.11999999999999";
        QTest::newRow("unit case ignored Mi") << "Mi" << origin << QPointF(0, 1) << "69.04676688141254";
        // An unknown or empty unit gives -1, apart from the 0 of two equal points.
        QTest::newRow("unknown unit") << "miles" << origin << QPointF(0, 1) << "-1";
        QTest::newRow("empty unit") << "" << origin << QPointF(0, 1) << "-1";
        QTest::newRow("same place") << "nm" << QPointF(51.4775, -0.461389) << QPointF(51.4775, -0.461389) << "0";
        // clang-format on
    }
    void distanceExact()
    {
        QFETCH(QString, unit);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QTEST(Str(distance(unit, from.x(), from.y(), to.x(), to.y())), "expected");
    }

    void antipodesGiveHalfTheCircumference_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        // clang-format off
        QTest::newRow("equator") << QPointF(0, 0) << QPointF(0, 180);
        QTest::newRow("poles") << QPointF(90, 0) << QPointF(-90, 0);
        QTest::newRow("oblique") << QPointF(45, 10) << QPointF(-45, -170);
        QTest::newRow("odd angles") << QPointF(33.9425, -118.408) << QPointF(-33.9425, 61.592);
        // clang-format on
    }
    // Each pair is exactly opposite, with latitude negated and longitude 180° away, so the result
    // must be half the circumference, 180 × 60 = 10800 nm, within 1e-6. Str puts the value in the
    // failure message.
    void antipodesGiveHalfTheCircumference()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        const double nm = distance(QStringLiteral("nm"), from.x(), from.y(), to.x(), to.y());
        QVERIFY2(std::isfinite(nm), qPrintable(Str(nm)));
        QVERIFY2(std::fabs(nm - 10800) < 1e-6, qPrintable(Str(nm)));
    }

    // CalcAirMiles gives statute miles: AAA to BBB equals the 45N mi distance above. Any code that
    // finds no row, or finds one at (0, 0), gives 0.
    void calcAirMiles_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("two airports") << "AAA" << "BBB" << "48.82312723361114";
        // O'H lies where BBB does, so a quote inside the code must not change the look-up.
        QTest::newRow("code with a quote") << "AAA" << "O'H" << "48.82312723361114";
        QTest::newRow("same airport") << "AAA" << "AAA" << "0";
        QTest::newRow("no position at arrival") << "AAA" << "NUL" << "0";
        QTest::newRow("no position at departure") << "NUL" << "AAA" << "0";
        QTest::newRow("unknown code") << "AAA" << "XYZ" << "0";
        QTest::newRow("unknown departure") << "XYZ" << "AAA" << "0";
        // Codes are matched with their case kept, so aaa finds nothing.
        QTest::newRow("case kept") << "aaa" << "BBB" << "0";
        QTest::newRow("two letters") << "AA" << "BBB" << "0";
        QTest::newRow("four letters") << "AAA" << "BBBB" << "0";
        QTest::newRow("empty") << "" << "" << "0";
        QTest::newRow("injection of the right length") << "' o" << "AAA" << "0";
        // clang-format on
    }
    void calcAirMiles()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTEST(Str(CalcAirMiles(db, from, to)), "expected");
    }

    // Latitude 0 or longitude 0 alone is an ordinary position.
    void oneZeroCoordinateIsAPosition()
    {
        // EQA to EQB is one degree along the equator, the 69.0468 mi of the distance rows. MER to
        // EQA is a diagonal of one degree each way, a little under 69.0468 × √2 ≈ 97.647.
        QVERIFY(std::fabs(CalcAirMiles(db, QStringLiteral("EQA"), QStringLiteral("EQB")) - 69.0468) < 1e-3);
        QVERIFY(std::fabs(CalcAirMiles(db, QStringLiteral("MER"), QStringLiteral("EQA")) - 97.6444) < 1e-3);
    }

    // With no airports table the look-up fails: the result is 0, and the error stays set on the
    // Database.
    void calcAirMilesWithoutTableGivesZero()
    {
        QTemporaryDir other;
        Database empty;
        empty.setDatabaseFile(other.filePath(QStringLiteral("empty.rbd")));
        QVERIFY(empty.createDatabaseFile());
        QCOMPARE(CalcAirMiles(empty, QStringLiteral("AAA"), QStringLiteral("BBB")), 0.0);
        QVERIFY(empty.error());
    }

    // Positions are read once and kept; any change to the airports table made through the
    // connection is seen at the next call, with nothing for the changing code to call.
    void calcAirMilesFollowsChangesToTheAirports_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("commit");          // false: roll back after the statements
        QTest::addColumn<QString>("expected");     // AAA to BBB afterwards
        // The AAA to BBB distance before any change, expected wherever the change does not last.
        const QString moved = "48.82312723361114"; // unchanged
        QTest::newRow("position updated") << QStringList{"update airports set longitude = 12 where airportCode = 'BBB'"} << true
                                          << Str(distance("mi", 45, 10, 45, 12));
        // clang-format off
        QTest::newRow("airport deleted") << QStringList{"delete from airports where airportCode = 'BBB'"} << true << "0";
        QTest::newRow("table emptied") << QStringList{"delete from airports"} << true << "0";
        // Reloaded on the equator one degree apart, the pair gives the one-degree mile distance.
        QTest::newRow("emptied and reloaded")
            << QStringList{"delete from airports", "insert into airports (airportCode, latitude, longitude) values ('AAA', 0, 1)",
                           "insert into airports (airportCode, latitude, longitude) values ('BBB', 0, 2)"}
            << true << "69.04676688141254";
        QTest::newRow("table dropped") << QStringList{"drop table airports"} << true << "0";
        QTest::newRow("dropped and created anew")
            << QStringList{"drop table airports", "create table airports (airportCode VarChar, latitude double, longitude double)",
                           "insert into airports values ('AAA', 0, 1)", "insert into airports values ('BBB', 0, 2)"}
            << true << "69.04676688141254";
        QTest::newRow("renamed away") << QStringList{"alter table airports rename to old"} << true << "0";
        QTest::newRow("change rolled back") << QStringList{"update airports set longitude = 12 where airportCode = 'BBB'"}
                                            << false << moved;
        // The update is undone by the savepoint, so the commit keeps the first positions.
        QTest::newRow("rolled back to a savepoint")
            << QStringList{"savepoint s", "update airports set longitude = 12 where airportCode = 'BBB'", "rollback to s",
                           "release s"}
            << true << moved;
        QTest::newRow("other table changed") << QStringList{"create table other (x)", "insert into other values (1)"} << true
                                             << moved;
        // clang-format on
    }
    // Each row gets its own database file, so dropping or renaming the table leaves the shared one
    // alone. The first call reads the positions before any statement runs, so the later calls show
    // whether what was read is taken up anew.
    void calcAirMilesFollowsChangesToTheAirports()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, commit);
        QTemporaryDir other;
        Database changed;
        changed.setDatabaseFile(other.filePath("changed.rbd"));
        QVERIFY(changed.createDatabaseFile());
        QVERIFY(changed.execute(Schema::airports));
        QVERIFY(changed.execute("insert into airports (airportCode, latitude, longitude) values ('AAA', 45, 10)"));
        QVERIFY(changed.execute("insert into airports (airportCode, latitude, longitude) values ('BBB', 45, 11)"));
        QVERIFY(changed.commit());
        QCOMPARE(Str(CalcAirMiles(changed, "AAA", "BBB")), QStringLiteral("48.82312723361114"));
        for (const QString &sql : statements)
            QVERIFY2(changed.execute(sql), qPrintable(sql + ": " + changed.errorMessage()));
        if (commit) {
            // The reading in the middle of the transaction sees the changes already.
            QTEST(Str(CalcAirMiles(changed, "AAA", "BBB")), "expected");
            QVERIFY(changed.commit());
        } else {
            // Before the rollback the uncommitted update already counts; after it, the first
            // distance must come back.
            QVERIFY(Str(CalcAirMiles(changed, "AAA", "BBB")) != QStringLiteral("48.82312723361114"));
            QVERIFY(changed.rollback());
        }
        QTEST(Str(CalcAirMiles(changed, "AAA", "BBB")), "expected");
    }

    // A change committed by another connection to the file is seen too.
    void calcAirMilesFollowsAnotherConnection()
    {
        QTemporaryDir other;
        Database mine, theirs;
        mine.setDatabaseFile(other.filePath("shared.rbd"));
        theirs.setDatabaseFile(mine.databaseFile());
        QVERIFY(mine.createDatabaseFile());
        QVERIFY(mine.execute(Schema::airports));
        QVERIFY(mine.execute("insert into airports (airportCode, latitude, longitude) values ('AAA', 45, 10)"));
        QVERIFY(mine.execute("insert into airports (airportCode, latitude, longitude) values ('BBB', 45, 11)"));
        QVERIFY(mine.commit());
        QCOMPARE(Str(CalcAirMiles(mine, "AAA", "BBB")), QStringLiteral("48.82312723361114"));
        // theirs connects only after mine has created and filled the file. Its committed move of
        // BBB to (0, 0) must reach mine, whose positions were read at the call before.
        QVERIFY(theirs.connect());
        QVERIFY(theirs.execute("update airports set latitude = 0, longitude = 0 where airportCode = 'BBB'"));
        QVERIFY(theirs.commit());
        QCOMPARE(CalcAirMiles(mine, "AAA", "BBB"), 0.0);
    }

    // A statement compiled once and run per line, as a reload does, is seen at each run.
    void calcAirMilesFollowsAPreparedInsert()
    {
        QTemporaryDir other;
        Database changed;
        changed.setDatabaseFile(other.filePath("prepared.rbd"));
        QVERIFY(changed.createDatabaseFile());
        QVERIFY(changed.execute(Schema::airports));
        // With only AAA inserted, BBB is unknown and gives 0. Each later run of the same
        // statement, and the delete by a second one, must show at the next call.
        PreparedStatement insert = changed.prepare("insert into airports (airportCode, latitude, longitude) values (?, ?, ?)");
        QVERIFY(insert.execute({"AAA", 45.0, 10.0}));
        QCOMPARE(CalcAirMiles(changed, "AAA", "BBB"), 0.0);
        QVERIFY(insert.execute({"BBB", 45.0, 11.0}));
        QCOMPARE(Str(CalcAirMiles(changed, "AAA", "BBB")), QStringLiteral("48.82312723361114"));
        PreparedStatement empty = changed.prepare("delete from airports");
        QVERIFY(empty.execute({}));
        QCOMPARE(CalcAirMiles(changed, "AAA", "BBB"), 0.0);
        QVERIFY(insert.execute({"AAA", 0.0, 1.0}));
        QVERIFY(insert.execute({"BBB", 0.0, 2.0}));
        QCOMPARE(Str(CalcAirMiles(changed, "AAA", "BBB")), QStringLiteral("69.04676688141254"));
    }

    // The first row of a code counts, as a look-up by code finds it; codes stored as text only.
    void calcAirMilesTakesTheFirstRowOfACode()
    {
        QTemporaryDir other;
        Database twice;
        twice.setDatabaseFile(other.filePath("twice.rbd"));
        QVERIFY(twice.createDatabaseFile());
        // Columns declared without types keep each value's own type, so 123 is stored as a number
        // and '124' as text.
        QVERIFY(twice.execute("create table airports (airportCode, latitude, longitude)"));
        QVERIFY(twice.execute("insert into airports values ('AAA', 45, 10)"));
        // A second AAA at (0, 0) would give 0 if it were the row taken; the first row, at (45,
        // 10), is the one that counts.
        QVERIFY(twice.execute("insert into airports values ('AAA', 0, 0)"));
        QVERIFY(twice.execute("insert into airports values ('BBB', '45', '11.0abc')")); // text read as Val reads it
        QVERIFY(twice.execute("insert into airports values (123, 45, 12)"));
        QVERIFY(twice.execute("insert into airports values ('124', 45, 13)"));
        // BBB's text '45' and '11.0abc' count as 45 and 11, giving the same 48.82 miles as the
        // shared AAA to BBB.
        QCOMPARE(Str(CalcAirMiles(twice, "AAA", "BBB")), QStringLiteral("48.82312723361114"));
        // 123 stored as a number is not found by the text code 123, while the text '124' is.
        QCOMPARE(CalcAirMiles(twice, "AAA", "123"), 0.0);
        QVERIFY(CalcAirMiles(twice, "AAA", "124") > 0);
    }

private:
    // dir is declared before db, so db is destroyed first, while the folder holding its file still
    // exists.
    QTemporaryDir dir;
    Database db;
};

QTEST_MAIN(TstFlightFcns)
#include "tst_flightfcns.moc"
