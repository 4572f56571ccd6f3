// The flight list's statements and rows against a real flight log, without a window.

#include "data/flights/flightlisting.h"
#include "flightlogdb.h"

#include <QTest>

using namespace FlightListing;

namespace {

// The row keys (rowids) of a listing, in its order; "failed" when it failed part-way.
QList<qint64> keysOf(Database &db, const QString &sql, const QVariantList &values = {})
{
    Rows listing(db, sql, values);
    if (!listing.isValid())
        return {-1};
    const std::optional<ListRows> rows = listing.read();
    if (!rows)
        return {-2};
    QList<qint64> keys;
    for (qsizetype row = 0; row < rows->size(); ++row)
        keys << rows->key(row);
    return keys;
}

} // namespace

class TestFlightListing : public QObject
{
    Q_OBJECT

private slots:
    // Every flight newest first: the rowid as key and in the hidden last cell, times cut to hours
    // and minutes, NULL as an empty cell.
    void everyFlightNewestFirst()
    {
        FlightLogDb log;
        Rows listing(log.db, allFlights(newestFirst()));
        QVERIFY(listing.isValid());
        const std::optional<ListRows> rows = listing.read();
        QVERIFY(rows);
        QCOMPARE(rows->size(), 6);
        QList<qint64> keys;
        for (qsizetype row = 0; row < rows->size(); ++row)
            keys << rows->key(row);
        QCOMPARE(keys, QList<qint64>({6, 4, 3, 2, 1, 5}));
        QCOMPARE(rows->cells(1), QStringList({"2023-04-01", "LH", "431", "ORD", "FRA", "23:59", "00:30", "77W", "D-ABYB", "4"}));
        QCOMPARE(rows->cells(5), QStringList({"2022-12-24", "BA", "7", "JFK", "LHR", "", "", "", "", "5"}));
    }

    // The category filter and a heading press list the same flights: every flight for none or
    // "All" in any case, otherwise the category's own (an apostrophe is the name's, not SQL's).
    void categoryFlights_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QList<qint64>>("keys"); // by flight number, descending
        const QList<qint64> all = {6, 1, 5, 4, 3, 2};
        // clang-format off
        QTest::newRow("none") << "" << all;
        QTest::newRow("All") << "All" << all;
        QTest::newRow("all") << "all" << all;
        QTest::newRow("apostrophe") << "O'Hare Trips" << QList<qint64>({3});
        QTest::newRow("exact case") << "Business" << QList<qint64>({1});
        QTest::newRow("unknown") << "Nobody" << QList<qint64>();
        // clang-format on
    }
    void categoryFlights()
    {
        QFETCH(QString, category);
        QFETCH(QList<qint64>, keys);
        FlightLogDb log;
        const QString byNumber = headingOrder(2, true);
        QCOMPARE(keysOf(log.db, FlightListing::categoryFlights(category, byNumber)), keys);
        QCOMPARE(keysOf(log.db, headingFlights(category, byNumber)), keys);
        QVERIFY(headingFlights(category, byNumber).startsWith(headingSelect()));
    }

    // A press on a shown heading sorts by its column, ascending or descending; the hidden rowid
    // column (and anything beyond) has no order.
    void headingOrders()
    {
        FlightLogDb log;
        QCOMPARE(keysOf(log.db, allFlights(headingOrder(3, false) + ", rowid")), QList<qint64>({3, 6, 5, 1, 2, 4}));
        QCOMPARE(keysOf(log.db, allFlights(headingOrder(0, true))), QList<qint64>({6, 4, 3, 2, 1, 5}));
        QCOMPARE(headingOrder(-1, false), QString());
        QCOMPARE(headingOrder(9, true), QString());
    }

    // The count of a listing uses its condition and values without its order; none when refused.
    void countFlights()
    {
        FlightLogDb log;
        auto count = [&log](const QString &sql, const QVariantList &values = {}) {
            return FlightListing::countFlights(log.db, sql, values).value_or("refused");
        };
        QCOMPARE(count(allFlights(newestFirst())), QString("6"));
        QCOMPARE(count(FlightListing::categoryFlights("O'Hare Trips", newestFirst())), QString("1"));
        QCOMPARE(count(allFlights(" where fltAirline = ? order by fltNum"), {"BA"}), QString("4"));
        QCOMPARE(count(allFlights(" where nope = 1")), QString("refused"));
    }

    // A statement that does not compile lists nothing; one that fails part-way gives no rows.
    void refusedListings()
    {
        FlightLogDb log;
        QCOMPARE(keysOf(log.db, "select nope from flightlog"), QList<qint64>({-1}));
        // abs() of the smallest integer overflows: the statement fails at its third row.
        QCOMPARE(keysOf(log.db, "select fltDate,rowid,case when rowid = 3 then abs(-9223372036854775807 - 1) else 1 end "
                                "from flightlog order by rowid"),
                 QList<qint64>({-2}));
    }
};

QTEST_GUILESS_MAIN(TestFlightListing)
#include "tst_flightlisting.moc"
