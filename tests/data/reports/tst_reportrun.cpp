// The reports' statements without their window: View Report's rows and totals, a statistical
// report on a connection of its own, the query page's table and column names, and a free query run
// on the file of the application's connection.

#include "data/reports/reportrun.h"
#include "data/reports/schemanames.h"
#include "data/reports/statreports.h"
#include "data/reports/userquery.h"
#include "datatest.h"
#include "dbfixtures.h"

#include "data/common/coderule.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Joins each row's cells with '|' so a whole report compares as one string list; empty cells keep
// their separators, so column positions stay visible, as in "BA||1".
QStringList allRows(const ListRows &rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.cells(r).join(u'|');
    return out;
}

// The report of the chosen headings, from column 0 on, over every flight by date.
ReportStatement report(const QStringList &headings, bool countIt)
{
    ReportPage p;
    // Eight columns, each " " marking an unused heading; more than eight headings would index past
    // the end of this list.
    p.headings = QStringList(8, QStringLiteral(" "));
    for (int c = 0; c < headings.size(); ++c)
        p.headings[c] = headings[c];
    p.dictionary = ReportCaptions::dictionary();
    // With countIt the build adds a count column and groups by the chosen headings, so each row is
    // one group rather than one flight.
    p.countIt = countIt;
    p.sortBy1 = QStringLiteral("Flight Date");
    p.sortDir1 = p.sortDir2 = QStringLiteral("Ascending");
    // A second key of "---------" leaves the date alone as the order, which the build writes as
    // "fltDate asc, fromScheduled asc".
    p.sortBy2 = QStringLiteral("---------");
    return buildReportStatement(p);
}

// Airline code and miles, counted: "BA|3440|2" means two BA flights of 3440 miles each.
ReportStatement airlineMilesReport()
{
    return report({"Airline", "Flight Miles"}, true);
}

// Beside the small log: a second row for a code of each code table, rows whose code is empty, and a
// flight whose codes no row holds.
const QStringList kOddCodes = {
    "insert into airlines values ('Lufthansa Cargo','LH','GEC','020','LUFTHANSA CARGO','','','')",
    "insert into airlines values ('No Codes Air','','','','','','','')",
    "insert into airports values ('FRA','Frankfurt Hahn Airport','Hahn',49.95,7.26,1)",
    "insert into aircraft values ('77W','B77W','Boeing 777 (again)','')",
    "insert into aircraft values ('','ZZZZ','Unnamed type','')",
    "insert into classes values ('Y','Economy (again)','')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2023-06-01','?\?\?','1','XXX','FRA',1000,100,'Q9','?\?\?')",
};

// A row's cells without the empty ones at its end.
QString trimmed(const QStringList &cells)
{
    // Works on a copy so the caller's cells are untouched; only trailing empties go, so "Total
    // Flight Miles:||||||16,960" keeps its inner gaps and an all-empty row becomes "".
    QStringList c = cells;
    while (!c.isEmpty() && c.last().isEmpty())
        c.removeLast();
    return c.join(u'|');
}

} // namespace

class TestReportRun : public DataTest
{
    Q_OBJECT

private slots:
    // The miles totals are grouped by the default locale, so the expected texts such as "15,960"
    // hold only under US English.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Runs before each test, so a fresh database with the fixture undoes what the last test
    // altered or dropped.
    void init()
    {
        startWithDatabase();
        loadFixture(t->databasePath());
    }

    // The report's rows, then an empty row and the total of its miles.
    void reportRowsAndTotals()
    {
        const ReportStatement statement = airlineMilesReport();
        QCOMPARE(statement.outcome, ReportStatement::Ok);
        const std::optional<ReportRows> report = runReport(t->db(), statement);
        QVERIFY(report);
        // recordRows counts the grouped rows only; the list also holds the empty row and the
        // total, hence mid(0, 4) below.
        QCOMPARE(report->recordRows, 4);
        // While counting, rows follow the grouped columns, airline then miles, not the date.
        QCOMPARE(allRows(report->rows).mid(0, 4), QStringList({"BA|1|1", "BA|407|1", "BA|3440|2", "LH|4336|2"}));
        // One total line because Flight Miles is the only miles column chosen; its first member is
        // the index of the row holding the total.
        QCOMPARE(report->totalLines.size(), 1);
        // 1 + 407 + 2 × 3440 + 2 × 4336 = 15,960, the sum over all four groups.
        QVERIFY(report->rows.cells(report->totalLines.at(0).first).join(u'|').contains("15,960"));
    }

    // Each flight is one row, named by the first row that holds its code, or by none; the totals are
    // those of the rows.
    void namesListEveryFlightOnce_data()
    {
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<bool>("countIt");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("every name, both totals")
            << QStringList{"Flight Date", "Airline Name", "Departure City Name", "Arrival City Name", "Aircraft Type Name", "Class Name (Fare Basis)", "Flight Miles", "Frequent Flyer Miles"} << false
            << QStringList{"2022-12-24|British Airways|New York|London||Economy|3440|0",
                           "2023-01-16|British Airways|London|Frankfurt|Airbus A320|Economy|1|500",
                           "2023-02-20|British Airways|London|New York|Boeing 777-300ER|Business|3440|5160",
                           "2023-03-05|Lufthansa|Frankfurt|Chicago|Boeing 777-300ER|Economy|4336|4300",
                           "2023-04-01|Lufthansa|Chicago|Frankfurt|Boeing 777-300ER|Economy|4336|4300",
                           "2023-05-01|British Airways|Frankfurt|London|Airbus A320|Economy|407|500",
                           "2023-06-01|||Frankfurt|||1000|100",
                           "", "Total Flight Miles:||||||16,960", "", "Total Freq. Flyer Miles:|||||||14,860"};
        // The class 'Q9' is held by no row, so its group has an empty name and sorts first; the
        // second 'Y' row changes neither the names nor the count of Economy flights.
        QTest::newRow("counted by class name")
            << QStringList{"Class Name (Fare Basis)", "Flight Miles"} << true
            << QStringList{"|1000|1", "Business|3440|1", "Economy|1|1", "Economy|407|1", "Economy|3440|1", "Economy|4336|2",
                           "", "Total Flight Miles:|16,960"};
        // clang-format on
    }

    void namesListEveryFlightOnce()
    {
        QFETCH(QStringList, headings);
        QFETCH(bool, countIt);
        QFETCH(QStringList, expected);
        // The odd code rows are written to the database file, so the report's reading sees them.
        alter(t->databasePath(), kOddCodes);
        const std::optional<ReportRows> rows = runReport(t->db(), report(headings, countIt));
        QVERIFY(rows);
        QStringList listed;
        // Every row is listed, separators and totals included, so the comparison also checks where
        // the totals fall.
        for (qsizetype r = 0; r < rows->rows.size(); ++r)
            listed << trimmed(rows->cells(r));
        QCOMPARE(listed, expected);
    }

    // Every flight counts once in the statistical reports that count flights or add their miles,
    // whatever its codes: a code two rows hold, one no row holds, an empty one.
    void statReportsCountEveryFlightOnce_data()
    {
        QTest::addColumn<QString>("title");
        // Index of the cell summed in each row of that report.
        QTest::addColumn<int>("column"); // of the count or the miles
        QTest::addColumn<int>("total");
        // clang-format off
        QTest::newRow("aircraft") << "Number of Flights by Aircraft" << 1 << 8;
        QTest::newRow("airline") << "Number of Flights by Airline" << 1 << 8;
        QTest::newRow("departure city") << "Number of Flights by Departure City" << 2 << 8;
        QTest::newRow("arrival city") << "Number of Flights by Arrival City" << 2 << 8;
        QTest::newRow("class") << "Number of Flights by Class" << 1 << 8;
        // 14,910 is the 14,860 of the other flights plus the 50 of the flight with empty codes.
        QTest::newRow("frequent flyer miles") << "Frequent Flyer Miles by Airline and Month" << 2 << 14910;
        QTest::newRow("frequent flyer miles by class") << "Frequent Flyer Miles by Airline, Class and Month" << 3 << 14910;
        QTest::newRow("calculated miles") << "Calculated Miles by Airline and Month" << 2 << 16960;
        QTest::newRow("calculated miles by class") << "Calculated Miles by Airline, Class and Month" << 3 << 16960;
        // clang-format on
    }

    void statReportsCountEveryFlightOnce()
    {
        QFETCH(QString, title);
        QFETCH(int, column);
        QFETCH(int, total);
        // The added flight has every code empty, so it must not match 'No Codes Air' or the
        // aircraft row whose code is also empty.
        alter(t->databasePath(), kOddCodes
                                     + QStringList{"insert into flightlog (fltDate, fltAirline, fromCity, toCity, "
                                                   "ffMiles, fltClass, aircraftCode) values ('2023-07-01', '', '', "
                                                   "'', 50, '', '')"});
        const StatReport *statReport = StatReports::find(title);
        QVERIFY(statReport);
        const ListRows rows = runStatReport(t->db(), *statReport);
        QVERIFY(!rows.isEmpty());
        double sum = 0;
        for (qsizetype r = 0; r < rows.size(); ++r)
            sum += rows.cells(r).value(column).toDouble();
        QCOMPARE(sum, double(total));
    }

    // Over a log of every kind of code (either case, unknown, empty, NULL, quoted) and filters drawn
    // at random: the report lists each flight its filters select once, its count adds up to them,
    // and its totals are their miles.
    void everySelectedFlightOnce()
    {
        // Each list mixes the cases of one code with unknown and empty codes, and "x'y" checks
        // quoting inside the statement.
        const QStringList airlines = {"BA", "ba", "Ba", "LH", "lh", "ZZ", "", "BAW", "x'y"};
        const QStringList airports = {"LHR", "lhr", "FRA", "fra", "JFK", "XXX", ""};
        const QStringList classes = {"Y", "y", "J", "F", "", "Q"};
        const QStringList aircraft = {"77W", "77w", "320", "", "???"};
        const QStringList dates = {"2022-12-30", "2022-12-31", "2023-01-01", "2023-01-02", ""};
        // A fixed seed draws the same log and filters on every run, so a failing round can be
        // repeated.
        QRandomGenerator random(7);
        auto pick = [&](const QStringList &from) { return from.at(random.bounded(int(from.size()))); };
        auto quoted = [](const QString &v, bool null) {
            // Doubles each single quote and writes NULL without quotes, e.g. x'y becomes 'x''y'.
            return null ? QStringLiteral("NULL") : "'" + QString(v).replace("'", "''") + "'";
        };
        struct Flight
        {
            QString airline, from, to, cls, type, date;
            bool nullAirline;
            // Miles get a fraction of .25 half the time, so the totals also check fractional sums;
            // two decimals write them exactly.
            double miles, ff;
        };
        QList<Flight> flights;
        QStringList inserts;
        for (int i = 0; i < 300; ++i) {
            Flight f{pick(airlines),
                     pick(airports),
                     pick(airports),
                     pick(classes),
                     pick(aircraft),
                     pick(dates),
                     random.bounded(10) == 0,
                     double(random.bounded(5000)) + (random.bounded(2) ? 0.25 : 0),
                     double(random.bounded(900))};
            flights << f;
            inserts
                << "insert into flightlog (fltDate, fltAirline, fromCity, toCity, fltClass, aircraftCode, fltMiles, ffMiles) values ("
                       + quoted(f.date, false) + "," + quoted(f.airline, f.nullAirline) + "," + quoted(f.from, false) + ","
                       + quoted(f.to, false) + "," + quoted(f.cls, false) + "," + quoted(f.type, false) + ","
                       + QString::number(f.miles, 'f', 2) + "," + QString::number(f.ff, 'f', 0) + ")";
        }
        // The fixture's flights and the odd flight go, but the first six kOddCodes rows stay, so
        // the log holds just these 300 flights over duplicated codes.
        alter(t->databasePath(), QStringList{"delete from flightlog"} + kOddCodes.mid(0, 6) + inserts);
        const QStringList captions = {"Flight Date",
                                      "Airline",
                                      "Airline Name",
                                      "Departure City Name",
                                      "Arrival City Name",
                                      "Aircraft Type Name",
                                      "Class Name (Fare Basis)",
                                      "Class",
                                      "Departure City"};
        for (int round = 0; round < 60; ++round) {
            ReportPage p;
            p.headings = QStringList(8, QStringLiteral(" "));
            // One to four captions land in columns 0 to 6 and may overwrite one another; column 7
            // always takes a miles heading for the total.
            const int chosen = 1 + random.bounded(4);
            for (int c = 0; c < chosen; ++c)
                p.headings[random.bounded(7)] = pick(captions);
            p.headings[7] = random.bounded(2) ? QStringLiteral("Flight Miles") : QStringLiteral("Frequent Flyer Miles");
            p.dictionary = ReportCaptions::dictionary();
            p.countIt = random.bounded(2);
            p.sortBy1 = QStringLiteral("Flight Date");
            p.sortDir1 = p.sortDir2 = QStringLiteral("Ascending");
            p.sortBy2 = QStringLiteral("---------");
            p.today = QDate(2023, 6, 1);
            QStringList airlineList, fromList, classList;
            if (random.bounded(2))
                airlineList = QStringList{pick(airlines), pick(airlines)};
            if (random.bounded(2))
                fromList = QStringList{pick(airports)};
            if (random.bounded(2))
                classList = QStringList{pick(classes), pick(classes)};
            // The airline list is joined with ", " and the others with ",", so both spellings of a
            // list are exercised.
            p.airlines = airlineList.join(", ");
            p.fromCities = fromList.join(",");
            p.classes = classList.join(",");
            p.specificPeriod = random.bounded(2);
            // The empty date is left out of the bounds; a start after its end selects no flight,
            // and expected stays 0.
            const QString start = pick(dates.mid(0, 4)), end = pick(dates.mid(0, 4));
            p.startDate = start;
            p.endDate = end;
            if (p.countIt && !p.headings.contains(" "))
                continue;
            const ReportStatement statement = buildReportStatement(p);
            QCOMPARE(statement.outcome, ReportStatement::Ok);
            // An empty filter selects every flight; once a filter is set, a NULL code matches none
            // of it. Items lose their spaces and are compared by CodeRule::key.
            auto inList = [](const QStringList &list, const QString &code, bool null) {
                if (list.join(",").isEmpty())
                    return true;
                if (null)
                    return false;
                for (QString item : list) {
                    item.remove(' ');
                    if (CodeRule::key(item) == CodeRule::key(code))
                        return true;
                }
                return false;
            };
            int expected = 0;
            double miles = 0, ff = 0;
            for (const Flight &f : flights) {
                if (!inList(airlineList, f.airline, f.nullAirline) || !inList(fromList, f.from, false)
                    || !inList(classList, f.cls, false))
                    continue;
                // ISO dates compare as text in date order, and an empty date sorts before every
                // start, so a period always leaves it out.
                if (p.specificPeriod && (f.date < start || f.date > end))
                    continue;
                ++expected;
                miles += f.miles;
                ff += f.ff;
            }
            const std::optional<ReportRows> report = runReport(t->db(), statement);
            QVERIFY2(report, qPrintable(statement.statement()));
            int listed = int(report->recordRows);
            // While counting, each row is a group, so the flights are the sum of the count column
            // over the record rows.
            if (p.countIt) {
                listed = 0;
                for (qsizetype r = 0; r < report->recordRows; ++r)
                    listed += report->rows.cells(r).at(statement.countColumn).toInt();
            }
            QVERIFY2(listed == expected,
                     qPrintable(statement.statement() + QString(" listed %1 expected %2").arg(listed).arg(expected)));
            if (expected > 0) {
                // The last row is the total, its figure in column 7 under the miles heading.
                const QString total = report->rows.cells(report->rows.size() - 1).at(7);
                const double sum = p.headings[7] == "Flight Miles" ? miles : ff;
                // The sum goes through milesText as the report's total does, so a fraction is
                // rounded the same way on both sides.
                QVERIFY2(total == ReportResults::milesText(QString::number(sum, 'f', 2)),
                         qPrintable(total + " " + QString::number(sum)));
            }
        }
    }

    void reportThatFails()
    {
        // The report reads the file on a connection of its own: it sees only what is committed.
        QVERIFY(t->db().execute("drop table flightlog") && t->db().commit());
        // The dropped table is committed, so the report's own connection fails to read it and
        // gives no rows.
        QVERIFY(!runReport(t->db(), airlineMilesReport()));
    }

    // Run on a connection of its own: it sees what is committed, and stops when asked to.
    void statReport()
    {
        const StatReport *byAirline = StatReports::find("Number of Flights by Airline");
        QVERIFY(byAirline);
        // This delete stays uncommitted, so the report, on a connection of its own, still counts
        // Lufthansa's two flights.
        QVERIFY(t->db().execute("delete from flightlog where fltAirline = 'LH'"));
        QCOMPARE(allRows(runStatReport(t->db(), *byAirline)), QStringList({"British Airways|4", "Lufthansa|2"}));
        QVERIFY(t->db().rollback());
        // Twenty thousand more flights make the run long enough for the stop callback to be asked.
        alter(t->databasePath(), {"insert into flightlog (fltAirline) with recursive n(i) as (select 1 union all select i + 1 "
                                  "from n where i < 20000) select 'BA' from n"});
        int calls = 0;
        // The callback answers false on its first call, so the run stops there and gives no rows;
        // calls shows it was asked once.
        QVERIFY(runStatReport(t->db(), *byAirline, [&calls] { return ++calls < 1; }).isEmpty());
        QCOMPARE(calls, 1);
        alter(t->databasePath(), {"drop table airlines"});
        // Without the airlines table the report fails and gives no rows rather than unnamed ones.
        QVERIFY(runStatReport(t->db(), *byAirline).isEmpty());
    }

    void schemaNames()
    {
        alter(t->databasePath(), {"create table \"Odd 'name\" (\"a b\" text, n integer)"});
        // "Odd 'name" comes first because an uppercase letter sorts before lowercase ones.
        QCOMPARE(SchemaNames::tableNames(t->db()), QStringList({"Odd 'name", "aircraft", "airlines", "airports", "categories",
                                                                "classes", "flightlog", "timePrefs"}));
        // The declared types "text" and "integer" come back uppercased.
        QCOMPARE(SchemaNames::tableColumns(t->db(), "Odd 'name"), (QVector<QStringList>{{"a b", "TEXT"}, {"n", "INTEGER"}}));
        QCOMPARE(SchemaNames::tableColumns(t->db(), "no such table"), QVector<QStringList>());
        Database closed;
        // A Database never opened gives no value, unlike the empty list of an unknown table.
        QVERIFY(!SchemaNames::tableNames(closed));
        QVERIFY(!SchemaNames::tableColumns(closed, "classes"));
    }

    void userQueryOnTheConnectionsFile()
    {
        const UserQueryResult result = UserQuery::run(t->db(), "select class from classes order by class");
        QCOMPARE(result.outcome, UserQueryResult::Ran);
        QCOMPARE(allRows(result.rows), QStringList({"J", "Y"}));
        // The failure message passed through is the database engine's own error text.
        QCOMPARE(UserQuery::run(t->db(), "select * from missing").message, QString("no such table: missing"));
    }
};

QTEST_MAIN(TestReportRun)
#include "tst_reportrun.moc"
