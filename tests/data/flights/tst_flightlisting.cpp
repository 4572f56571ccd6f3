// The flight list's statements and rows against a real flight log, without a window.

#include "data/common/coderule.h"
#include "data/flights/flightlisting.h"
#include "data/setup/logschema.h"
#include "flightlogdb.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include <QTest>

#include <algorithm>

using namespace FlightListing;

namespace {

// The row keys (rowids) of a listing, in its order; {-1} when it did not compile, {-2} when it
// failed part-way.
QList<qint64> keysOf(Rows &&listing)
{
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
        Rows listing(log.db, everyFlight());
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

    // The category filter (and a heading press) lists every flight for none or "All" in any case,
    // otherwise the category's own (an apostrophe is the name's, not SQL's); the count agrees.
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
        const Request request = FlightListing::categoryFlights(category, *headingOrder(2, true));
        QCOMPARE(keysOf(Rows(log.db, request)), keys);
        QCOMPARE(countFlights(log.db, request), std::optional<QString>(QString::number(keys.size())));
    }

    // Do Find's values, alone or with a category, list the flights that hold them all; the count
    // uses the same condition. A date that reads as no date finds nothing.
    void searchFlights_data()
    {
        QTest::addColumn<QString>("airline");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QList<qint64>>("keys"); // newest first
        // clang-format off
        QTest::newRow("nothing typed") << "" << "" << "All" << QList<qint64>({6, 4, 3, 2, 1, 5});
        QTest::newRow("airline in any case") << "ba" << "" << "" << QList<qint64>({6, 2, 1, 5});
        QTest::newRow("airlines excluded") << "<>LH" << "" << "All" << QList<qint64>({6, 2, 1, 5});
        QTest::newRow("with a category") << "BA" << "" << "Business" << QList<qint64>({1});
        QTest::newRow("category of no match") << "LH" << "" << "Personal" << QList<qint64>();
        QTest::newRow("date") << "" << "2023-03-05" << "All" << QList<qint64>({3});
        QTest::newRow("unreadable date") << "" << "soon" << "All" << QList<qint64>();
        // clang-format on
    }
    void searchFlights()
    {
        QFETCH(QString, airline);
        QFETCH(QString, date);
        QFETCH(QString, category);
        QFETCH(QList<qint64>, keys);
        FlightLogDb log;
        FlightStatements::FlightForm search;
        search.fromScheduled = search.fromActual = search.toScheduled = search.toActual = "NULL";
        search.fltAirline = airline;
        search.fltDate = date;
        const Request request = foundFlights(search, category, newestFirst(), QDate(2026, 12, 14));
        QCOMPARE(keysOf(Rows(log.db, request)), keys);
        QCOMPARE(countFlights(log.db, request), std::optional<QString>(QString::number(keys.size())));
    }

    // A press on a shown heading sorts by its column, ascending or descending, codes in either case
    // together as the code rule compares them; the hidden rowid column (and anything beyond) has no
    // order.
    void headingOrders()
    {
        FlightLogDb log;
        // Codes in small letters beside the fixture's capitals.
        QVERIFY(log.db.execute("insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, aircraftCode, "
                               "aircraftRegNum) values ('2023-06-01', 'ba', 'ab1', 'fra', 'jfk', '77w', 'g-abcd')"));
        QVERIFY(log.db.execute("insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, aircraftCode, "
                               "aircraftRegNum) values ('2023-06-02', 'Lh', 'AB1', 'Ord', 'lHR', '320', 'G-ABCD')"));
        const QList<int> codeColumns = {1, 3, 4, 7};
        for (int column = 0; column < 9; ++column) {
            for (const bool descending : {false, true}) {
                const std::optional<Order> order = headingOrder(column, descending);
                QVERIFY(order);
                const std::optional<ListRows> rows = Rows(log.db, everyFlight(*order)).read();
                QVERIFY(rows);
                QStringList cells;
                for (qsizetype row = 0; row < rows->size(); ++row)
                    cells << rows->cell(row, column);
                // Codes equal under the rule may come in either order among themselves.
                const auto sortKey = [&](const QString &cell) {
                    return codeColumns.contains(column) ? CodeRule::key(cell) : cell;
                };
                QStringList keys;
                for (const QString &cell : std::as_const(cells))
                    keys << sortKey(cell);
                QStringList sorted = keys;
                std::sort(sorted.begin(), sorted.end());
                if (descending)
                    std::reverse(sorted.begin(), sorted.end());
                QVERIFY2(keys == sorted, qPrintable(QString::number(column) + ": " + cells.join(u',')));
            }
        }
        QCOMPARE(keysOf(Rows(log.db, everyFlight(*headingOrder(0, true)))), QList<qint64>({8, 7, 6, 4, 3, 2, 1, 5}));
        QCOMPARE(headingOrder(-1, false), std::nullopt);
        QCOMPARE(headingOrder(9, true), std::nullopt);
    }

    // A count the database refuses gives none; the listing of it does not compile.
    void refusedCount()
    {
        FlightLogDb log;
        QVERIFY(log.db.execute("alter table flightlog rename column fltCategory to category"));
        QCOMPARE(countFlights(log.db, everyFlight()), std::optional<QString>("6"));
        QCOMPARE(countFlights(log.db, FlightListing::categoryFlights("Business")), std::nullopt);
        QCOMPARE(keysOf(Rows(log.db, FlightListing::categoryFlights("Business"))), QList<qint64>({-1}));
    }

    // The rows can be read in parts, each added at the end: More while the part was full, Done
    // at the end (also with nothing left to add); the parts make up the whole listing.
    void readsInParts_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QList<int>>("sizes"); // the rows held after each part
        // clang-format off
        QTest::newRow("one row") << 1 << QList<int>({1, 2, 3, 4, 5, 6, 6});
        QTest::newRow("four") << 4 << QList<int>({4, 6});
        QTest::newRow("all exactly") << 6 << QList<int>({6, 6});
        QTest::newRow("more than all") << 100 << QList<int>({6});
        // clang-format on
    }
    void readsInParts()
    {
        QFETCH(int, part);
        QFETCH(QList<int>, sizes);
        FlightLogDb log;
        Rows listing(log.db, everyFlight());
        ListRows rows;
        for (int i = 0; i < sizes.size(); ++i) {
            const Rows::Part read = listing.read(rows, part);
            QCOMPARE(int(read), int(i + 1 < sizes.size() ? Rows::More : Rows::Done));
            QCOMPARE(rows.size(), sizes[i]);
        }
        QList<qint64> keys;
        for (qsizetype row = 0; row < rows.size(); ++row)
            keys << rows.key(row);
        QCOMPARE(keys, QList<qint64>({6, 4, 3, 2, 1, 5}));
        QCOMPARE(rows.cells(1), Rows(log.db, everyFlight()).read()->cells(1));
    }

    // Rows read ahead serve a listing of every flight in their order, as a listing started then
    // would give them; another request, or a write since they were started, gets none.
    void readAheadServesOnlyItsListing_data()
    {
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("oldestFirst");
        QTest::addColumn<bool>("served");
        // clang-format off
        QTest::newRow("the same listing") << false << "" << false << true;
        QTest::newRow("a write since") << true << "" << false << false;
        QTest::newRow("a category") << false << "Business" << false << false;
        QTest::newRow("another order") << false << "" << true << false;
        // clang-format on
    }
    void readAheadServesOnlyItsListing()
    {
        QFETCH(bool, written);
        QFETCH(QString, category);
        QFETCH(bool, oldestFirst);
        QFETCH(bool, served);
        FlightLogDb log;
        ReadAhead ahead(log.db, newestFirst());
        if (written) {
            QVERIFY(log.db.execute("delete from flightlog where rowid = 6"));
            QVERIFY(log.db.commit());
        }
        const Order order = oldestFirst ? *headingOrder(0, false) : newestFirst();
        std::unique_ptr<Rows> rows = ahead.take(log.db, FlightListing::categoryFlights(category, order));
        QCOMPARE(bool(rows), served);
        if (!rows)
            return;
        ListRows read;
        int firstRows = 0;
        const auto countFirst = [&](ListRows) { ++firstRows; };
        QCOMPARE(int(rows->read(read, countFirst, [] { return true; })), int(Rows::Done));
        QCOMPARE(firstRows, 0); // fewer rows than the first rows
        QCOMPARE(read.cells(2), Rows(log.db, everyFlight()).read()->cells(2));
        QCOMPARE(read.size(), 6);
    }

    // A listing that fails part-way says so at the part that meets the failure; read whole, it
    // gives no rows.
    void failingPartWay()
    {
        FlightLogDb log;
        struct Interrupt
        {
            int steps = 0;
            int at = 0;
            static int step(void *self)
            {
                auto *interrupt = static_cast<Interrupt *>(self);
                return ++interrupt->steps == interrupt->at ? 1 : 0;
            }
        } counting, halfWay;
        sqlite3_progress_handler(log.db.handle(), 1, &Interrupt::step, &counting);
        QVERIFY(Rows(log.db, everyFlight()).read());
        halfWay.at = counting.steps * 2 / 3;
        sqlite3_progress_handler(log.db.handle(), 1, &Interrupt::step, &halfWay);
        Rows listing(log.db, everyFlight());
        ListRows rows;
        QCOMPARE(int(listing.read(rows, 1)), int(Rows::More));
        Rows::Part part = Rows::More;
        while (part == Rows::More)
            part = listing.read(rows, 1);
        QCOMPARE(int(part), int(Rows::Failed));
        QVERIFY(rows.size() < 6);
        halfWay.steps = 0;
        QCOMPARE(keysOf(Rows(log.db, everyFlight())), QList<qint64>({-2}));
        sqlite3_progress_handler(log.db.handle(), 0, nullptr, nullptr);
    }

    // With the start-up's indexes, the list in its first order, with or without a category, is
    // read from the flight list's index in its order: no table row is read and nothing sorted,
    // whatever order the flights are stored in. Finding a flight again and storing miles look its
    // date up in an index.
    void listReadFromItsIndex()
    {
        FlightLogDb log;
        QVERIFY(createLookupIndexes(log.db));
        auto plan = [&](const FlightStatements::Statement &statement) {
            QStringList steps;
            for (auto rs = log.db.select("explain query plan " + statement.sql, statement.values); rs && !rs->eof();
                 rs->moveNext())
                steps << rs->field("detail").stringValue();
            return steps.join(u'\n');
        };
        for (const Request &request :
             {everyFlight(), FlightListing::categoryFlights("Business"), everyFlight({FlightColumns::fltDate, false})}) {
            const QString steps = plan(statement(request));
            QVERIFY2(steps.contains("COVERING INDEX flightlog_list") && !steps.contains("TEMP B-TREE"), qPrintable(steps));
        }
        const QString miles = plan(FlightStatements::milesUpdate(100, "2023-03-05", "BA", "LHR", "JFK"));
        QVERIFY2(miles.contains(QRegularExpression("USING (COVERING )?INDEX flightlog_\\w+ \\(fltDate=\\?\\)")),
                 qPrintable(miles));
    }
};

QTEST_GUILESS_MAIN(TestFlightListing)
#include "tst_flightlisting.moc"
