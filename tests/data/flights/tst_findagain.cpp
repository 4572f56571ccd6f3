// Finding a loaded flight again after its row was renumbered, in a log of many flights: the flight
// is found whatever its date holds, and through the date's index, without reading every flight;
// a flight that is gone is told so through the index too.

#include "data/flights/flightstore.h"
#include "data/setup/logschema.h"
#include "flightlogdb.h"

#include <QTest>

class TestFindAgain : public QObject
{
    Q_OBJECT

private slots:
    // Every kind of stored date: the flight is found at its new rowid. Where the date can be looked
    // up in the index, the look-up takes a few of SQLite's steps, not one per flight.
    void renumberedFlightIsFoundByItsDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("text") << "'2023-02-20'" << true;
        QTest::newRow("text, not UTF-8") << "cast(x'32303233ff3032' as text)" << true;
        QTest::newRow("text that no date reads") << "'someday'" << true;
        QTest::newRow("integer") << "20230220" << true;
        QTest::newRow("real") << "2023.5" << true;
        QTest::newRow("null") << "null" << true;
        QTest::newRow("blob") << "x'3230'" << false;
    }

    void renumberedFlightIsFoundByItsDate()
    {
        QFETCH(QString, date);
        QFETCH(bool, indexed);
        FlightLogDb log;
        Database &db = log.db;
        QVERIFY2(createLookupIndexes(db), qPrintable(db.errorMessage()));
        // Many flights on other dates, and the flight on the same date with another number.
        QVERIFY(db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                                          "insert into flightlog (fltDate, fltAirline, fltNum) "
                                          "select date('1990-01-01', i || ' days'), 'BA', i from n")));
        QVERIFY(
            db.execute(QStringLiteral("insert into flightlog (fltDate, fltAirline, fltNum) values (%1, 'LH', '1')").arg(date)));
        QVERIFY(
            db.execute(QStringLiteral("insert into flightlog (fltDate, fltAirline, fltNum) values (%1, 'LH', '2')").arg(date)));
        QVERIFY(db.commit());
        auto last = db.select(QStringLiteral("select max(rowid) from flightlog"));
        QVERIFY(last);
        const qint64 rowid = last->idxField(1).integerValue();
        const LoadedRecord loaded = FlightStore::loadFlight(db, rowid);
        QCOMPARE(loaded.text(QStringLiteral("fltNum")), QStringLiteral("2"));

        // The row moves, as Compress renumbers it.
        QVERIFY(db.execute(QStringLiteral("update flightlog set rowid = ? where rowid = ?"), {rowid + 100, rowid}));
        QVERIFY(db.commit());
        int steps = 0;
        db.setProgress([&steps] {
            ++steps;
            return true;
        });
        const std::optional<LoadedRecord> again = FlightStore::findFlightAgain(db, loaded);
        db.setProgress({});
        QVERIFY(again);
        QCOMPARE(again->rowid(), rowid + 100);
        if (indexed)
            QVERIFY2(steps < 5, qPrintable(QString::number(steps)));

        // Gone: nothing holds the flight any more, which the index tells as quickly.
        QVERIFY(db.execute(QStringLiteral("delete from flightlog where rowid = ?"), {rowid + 100}));
        QVERIFY(db.commit());
        steps = 0;
        db.setProgress([&steps] {
            ++steps;
            return true;
        });
        QVERIFY(!FlightStore::findFlightAgain(db, loaded));
        db.setProgress({});
        if (indexed)
            QVERIFY2(steps < 5, qPrintable(QString::number(steps)));
    }
};

QTEST_MAIN(TestFindAgain)
#include "tst_findagain.moc"
