/*
 * Tests FlightFcns: degree-to-radian conversion, great-circle distance in nautical miles,
 * kilometres and statute miles, and CalcAirMiles, which looks airport codes up in an airports
 * table. initTestCase builds one shared database in a temporary directory, and the look-up slots
 * read it. Other slots build their own databases to cover a missing table, duplicate codes, and an
 * AirportPositions cache that a ChangeNotice must tell to re-read the table.
 */
#include "data/common/flightfcns.h"

#include "base/database.h"
#include "base/valstr.h"
#include "data/common/changenotice.h"
#include "data/common/schema.h"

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
        // The file lives in the temporary directory, which must be valid before the database is
        // created and the airports schema run.
        db.setDatabaseFile(dir.filePath(QStringLiteral("airports.rbd")));
        QVERIFY(db.createDatabaseFile());
        QVERIFY(db.execute(Schema::airports));
        // NUL at 0,0 is the position the look-ups treat as missing. EQA, EQB and MER each have a
        // single zero coordinate, and O'H shares BBB's position so a quoted code can be checked.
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
        // Exact equality: rads(180) must give the double closest to pi bit for bit.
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
        QTest::newRow("1 degree km") << "km" << origin << QPointF(0, 1) << "111.11999999999999";
        QTest::newRow("1 degree mi") << "mi" << origin << QPointF(0, 1) << "69.04676688141254";
        QTest::newRow("quarter nm") << "nm" << origin << QPointF(90, 0) << "5399.999999999999";
        // A quarter circle is 90 × 60 = 5400 nm, and 5400 × 1.852 gives 10000.8 km.
        QTest::newRow("quarter km") << "km" << origin << QPointF(90, 0) << "10000.8";
        QTest::newRow("quarter mi") << "mi" << origin << QPointF(90, 0) << "6214.209019327129";
        // At latitude 45 one degree of longitude is shorter: about 60 × cos 45° ≈ 42.43 nm.
        QTest::newRow("45N nm") << "nm" << QPointF(45, 10) << QPointF(45, 11) << "42.42613762130058";
        QTest::newRow("45N km") << "km" << QPointF(45, 10) << QPointF(45, 11) << "78.57320687464869";
        QTest::newRow("45N mi") << "mi" << QPointF(45, 10) << QPointF(45, 11) << "48.82312723361114";
        // The unit is matched without regard to letter case.
        QTest::newRow("unit case ignored KM") << "KM" << origin << QPointF(0, 1) << "111.11999999999999";
        QTest::newRow("unit case ignored Mi") << "Mi" << origin << QPointF(0, 1) << "69.04676688141254";
        // Any unit other than nm, km or mi, including "miles" and empty text, gives -1 instead of
        // a distance.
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
        // x of each point is the latitude and y the longitude, as passed to distance.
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
    void antipodesGiveHalfTheCircumference()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        const double nm = distance(QStringLiteral("nm"), from.x(), from.y(), to.x(), to.y());
        QVERIFY2(std::isfinite(nm), qPrintable(Str(nm)));
        // Antipodes lie 180 degrees apart, so the result must be 180 × 60 = 10800 nm, finite and
        // within 1e-6.
        QVERIFY2(std::fabs(nm - 10800) < 1e-6, qPrintable(Str(nm)));
    }

    void calcAirMiles_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("two airports") << "AAA" << "BBB" << "48.82312723361114";
        QTest::newRow("code with a quote") << "AAA" << "O'H" << "48.82312723361114";
        QTest::newRow("same airport") << "AAA" << "AAA" << "0";
        // A stored position of 0,0 counts as none, so either end lacking a position gives 0.
        QTest::newRow("no position at arrival") << "AAA" << "NUL" << "0";
        QTest::newRow("no position at departure") << "NUL" << "AAA" << "0";
        QTest::newRow("unknown code") << "AAA" << "XYZ" << "0";
        QTest::newRow("unknown departure") << "XYZ" << "AAA" << "0";
        // Lower-case codes find upper-case rows.
        QTest::newRow("small letters match capitals") << "aaa" << "BBB" << "48.82312723361114";
        // Codes of any length other than three give 0.
        QTest::newRow("two letters") << "AA" << "BBB" << "0";
        QTest::newRow("four letters") << "AAA" << "BBBB" << "0";
        QTest::newRow("empty") << "" << "" << "0";
        // A three-character code made of a quote and a space matches no row and yields 0; the
        // query is not changed by it.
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
        // EQA to EQB is one degree along the equator, about 69.0468 mi. MER to EQA spans one
        // degree each way, about √2 degrees or 97.6444 mi.
        QVERIFY(std::fabs(CalcAirMiles(db, QStringLiteral("EQA"), QStringLiteral("EQB")) - 69.0468) < 1e-3);
        QVERIFY(std::fabs(CalcAirMiles(db, QStringLiteral("MER"), QStringLiteral("EQA")) - 97.6444) < 1e-3);
    }

    void calcAirMilesWithoutTableGivesZero()
    {
        QTemporaryDir other;
        Database empty;
        empty.setDatabaseFile(other.filePath(QStringLiteral("empty.rbd")));
        QVERIFY(empty.createDatabaseFile());
        // Without an airports table the look-up gives 0, and the failed query is left flagged on
        // the Database.
        QCOMPARE(CalcAirMiles(empty, QStringLiteral("AAA"), QStringLiteral("BBB")), 0.0);
        QVERIFY(empty.error());
    }

    // Kept positions are read again only when the change notice says the airports were written;
    // what is written without a notice is seen by a look-up that reads the table itself.
    void keptPositionsFollowTheChangeNotice_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("notice");       // 0 none, 1 airports, 2 another code table, 3 every table
        QTest::addColumn<QString>("expected"); // AAA to BBB afterwards, from the kept positions
        const QString before = "48.82312723361114";
        const QStringList moved{"update airports set longitude = 12 where airportCode = 'BBB'"};
        // Computed with distance itself, so the expected text matches CalcAirMiles to the last
        // digit after BBB moves to longitude 12.
        const QString movedMiles = Str(distance("mi", 45, 10, 45, 12));
        // clang-format off
        QTest::newRow("no notice") << moved << 0 << before;
        QTest::newRow("airports written") << moved << 1 << movedMiles;
        QTest::newRow("airlines written") << moved << 2 << before;
        QTest::newRow("every table replaced") << moved << 3 << movedMiles;
        // After the notice, an emptied or dropped table leaves no positions, so the distance is 0.
        QTest::newRow("table emptied") << QStringList{"delete from airports"} << 1 << "0";
        QTest::newRow("table dropped") << QStringList{"drop table airports"} << 1 << "0";
        // The recreated table is read afresh: 0,1 to 0,2 is one degree along the equator,
        // 69.04676688141254 mi.
        QTest::newRow("dropped and created anew")
            << QStringList{"drop table airports", "create table airports (airportCode VarChar, latitude double, longitude double)",
                           "insert into airports values ('AAA', 0, 1)", "insert into airports values ('BBB', 0, 2)"}
            << 1 << "69.04676688141254";
        // clang-format on
    }
    void keptPositionsFollowTheChangeNotice()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, notice);
        QTemporaryDir other;
        Database changed;
        changed.setDatabaseFile(other.filePath("changed.rbd"));
        QVERIFY(changed.createDatabaseFile());
        QVERIFY(changed.execute(Schema::airports));
        QVERIFY(changed.execute("insert into airports (airportCode, latitude, longitude) values ('AAA', 45, 10)"));
        QVERIFY(changed.execute("insert into airports (airportCode, latitude, longitude) values ('BBB', 45, 11)"));
        QVERIFY(changed.commit());
        ChangeNotice changes;
        // The positions are kept from the changed database and listen on changes, the notice that
        // marks when to read them again.
        AirportPositions kept(changed, &changes);
        // This first look-up fills the kept positions before any statement alters the table.
        QCOMPARE(Str(CalcAirMiles(kept, "AAA", "BBB")), QStringLiteral("48.82312723361114"));
        for (const QString &sql : statements)
            QVERIFY2(changed.execute(sql), qPrintable(sql + ": " + changed.errorMessage()));
        QVERIFY(changed.commit());
        // Only a notice for the airports table or for every table makes the kept positions
        // re-read. An airlines notice or none keeps the old distance.
        if (notice == 1)
            changes.replaceCodes(CodeTable::Airports);
        else if (notice == 2)
            changes.replaceCodes(CodeTable::Airlines);
        else if (notice == 3)
            changes.replaceAll();
        QTEST(Str(CalcAirMiles(kept, "AAA", "BBB")), "expected");
        // With an airports notice, a direct look-up on the Database must agree with the kept
        // positions.
        if (notice == 1)
            QTEST(Str(CalcAirMiles(changed, "AAA", "BBB")), "expected");
    }

    // Positions that are gone no longer listen: a later notice reaches nothing.
    void destroyedPositionsHearNoNotice()
    {
        ChangeNotice changes;
        {
            AirportPositions kept(db, &changes);
            QCOMPARE(Str(CalcAirMiles(kept, "AAA", "BBB")), QStringLiteral("48.82312723361114"));
        }
        // Sent after the positions were destroyed, this must reach nothing; the slot only checks
        // that the call completes.
        changes.replaceAll();
    }

    // The first row of a code counts, as a look-up by code finds it; codes stored as text only.
    void calcAirMilesTakesTheFirstRowOfACode()
    {
        QTemporaryDir other;
        Database twice;
        twice.setDatabaseFile(other.filePath("twice.rbd"));
        QVERIFY(twice.createDatabaseFile());
        // Columns without types keep each value's stored type, so text and integer codes stay
        // distinct.
        QVERIFY(twice.execute("create table airports (airportCode, latitude, longitude)"));
        QVERIFY(twice.execute("insert into airports values ('AAA', 45, 10)"));
        // This second AAA row at 0,0 is ignored; the first row of a code is the one used.
        QVERIFY(twice.execute("insert into airports values ('AAA', 0, 0)"));
        QVERIFY(twice.execute("insert into airports values ('BBB', '45', '11.0abc')")); // text read as Val reads it
        QVERIFY(twice.execute("insert into airports values (123, 45, 12)"));
        QVERIFY(twice.execute("insert into airports values ('124', 45, 13)"));
        QCOMPARE(Str(CalcAirMiles(twice, "AAA", "BBB")), QStringLiteral("48.82312723361114"));
        // The integer 123 is not matched by the text code "123", so the result is 0.
        QCOMPARE(CalcAirMiles(twice, "AAA", "123"), 0.0);
        // The code stored as the text '124' is found and gives a real distance.
        QVERIFY(CalcAirMiles(twice, "AAA", "124") > 0);
    }

private:
    // dir is declared before db, so db is destroyed first, while the directory holding its file
    // still exists.
    QTemporaryDir dir;
    Database db;
};

QTEST_MAIN(TstFlightFcns)
#include "tst_flightfcns.moc"
