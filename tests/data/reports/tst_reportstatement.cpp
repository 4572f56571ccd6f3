// The user-selectable report's statement, built from the page's state.

#include "data/reports/reportquery.h"
#include "data/reports/reportresults.h"

#include <QLocale>
#include <QTest>

namespace {

// A page in its design state, with the headings given from column 0 on (eight columns in all).
ReportPage page(const QStringList &chosen)
{
    ReportPage p;
    // Every column starts as " ", the unused heading, so only the given headings count.
    p.headings = QStringList(8, QStringLiteral(" "));
    for (int i = 0; i < chosen.size(); ++i)
        p.headings[i] = chosen[i];
    p.dictionary = ReportCaptions::dictionary();
    p.sortBy1 = QStringLiteral("Flight Date");
    p.sortDir1 = p.sortDir2 = QStringLiteral("Ascending");
    // "---------" as sortBy2 leaves the date as the only key.
    p.sortBy2 = QStringLiteral("---------");
    return p;
}

// Each name column's join: the first row of the code table that holds the flight's code, if any.
const QString kAirlines = " left join airlines on airlines.rowid = (select rowid from airlines where iataCode = "
                          "flightLog.fltAirline collate nocase and flightLog.fltAirline <> '' order by rowid limit 1)";
// Aliases f and t let both airport joins stand in one statement. Each join picks a single row by
// rowid, so a code held by two rows cannot repeat a flight, and "<> ''" keeps an empty code from
// matching a row whose code is empty.
const QString kDeparture = " left join airports f on f.rowid = (select rowid from airports where airportCode = "
                           "flightLog.fromCity collate nocase and flightLog.fromCity <> '' order by rowid limit 1)";
const QString kArrival = " left join airports t on t.rowid = (select rowid from airports where airportCode = "
                         "flightLog.toCity collate nocase and flightLog.toCity <> '' order by rowid limit 1)";
const QString kAircraft = " left join aircraft on aircraft.rowid = (select rowid from aircraft where iataAircraftCode = "
                          "flightLog.aircraftCode collate nocase and flightLog.aircraftCode <> '' order by rowid limit 1)";
const QString kClasses = " left join classes on classes.rowid = (select rowid from classes where class = "
                         "flightLog.fltClass collate nocase and flightLog.fltClass <> '' order by rowid limit 1)";

} // namespace

// Lets ReportPage be a QTest data column.
Q_DECLARE_METATYPE(ReportPage)

class TestReportStatement : public QObject
{
    Q_OBJECT

private slots:
    // milesText groups digits by the default locale, so "1,234,567" holds only under US English.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void captionsPairWithTheirExpressions()
    {
        // Set to true first, so the check below shows that dictionary() cleared it.
        bool differ = true;
        const ReportCaptions::Dictionary d = ReportCaptions::dictionary(&differ);
        QVERIFY(!differ);
        // The first of the 23 captions is " ", the unused heading.
        QCOMPARE(ReportCaptions::captions().size(), 23);
        QCOMPARE(ReportCaptions::captions().first(), QStringLiteral(" "));
        // Lookup ignores case: "departure city name" finds the departure airport's cityName under
        // alias f.
        QCOMPARE(ReportCaptions::lookup(d, QStringLiteral("departure city name")), QStringLiteral("f.cityName"));
        QCOMPARE(ReportCaptions::lookup(d, QStringLiteral("-")), QStringLiteral("''"));
        QCOMPARE(ReportCaptions::lookup(d, QStringLiteral("Frequent Flyer Miles")), QStringLiteral("ffMiles"));
    }

    void statements_data()
    {
        QTest::addColumn<ReportPage>("page");
        QTest::addColumn<QString>("statement");

        // Only Airline Name needs a join; the class list "F, J" loses its spaces and each code is
        // quoted.
        ReportPage p = page({"Flight Date", "Airline Name", "Flight Miles"});
        p.classes = QStringLiteral("F, J");
        // clang-format off
        QTest::newRow("names, class list") << p
            << "select fltDate,airlineName,fltMiles from flightLog" + kAirlines + " where fltClass collate nocase in ('F','J')  order by fltDate asc, fromScheduled asc";
        // clang-format on

        p = page({"Airline Name", "Departure City Name"});
        p.countIt = true;
        p.specificPeriod = true;
        // A month/day/year start date is written in ISO form, 2007-01-01; counting groups and
        // orders by the chosen columns.
        p.startDate = QStringLiteral("1/1/2007");
        // clang-format off
        QTest::newRow("count and period") << p
            << "select airlineName,f.cityName,count(*) from flightLog" + kAirlines + kDeparture + " where fltDate >= '2007-01-01'  group by airlineName,f.cityName order by airlineName,f.cityName";
        // clang-format on

        p = page({"Flight Date", "Airline"});
        p.sortBy1 = QStringLiteral("Airline");
        p.sortDir1 = QStringLiteral("Descending");
        // The airline key compares without case; a descending key gets " desc ", an ascending
        // second key no direction word.
        p.sortBy2 = QStringLiteral("Flight Miles");
        // clang-format off
        QTest::newRow("two keys") << p << "select fltDate,fltAirline from flightLog order by fltAirline collate nocase  desc , fltMiles ";

        QTest::newRow("flight date alone") << page({"Flight Date"})
                                           << "select fltDate from flightLog order by fltDate asc, fromScheduled asc";
        // clang-format on

        p = page({"Flight Date", "Count"});
        // clang-format off
        QTest::newRow("stale count blanked") << p << "select fltDate from flightLog order by fltDate asc, fromScheduled asc";
        // clang-format on

        p = page({"Class"});
        // The trailing comma leaves an empty last code, which becomes '' in the list.
        p.classes = QStringLiteral("F, J,");
        p.sortBy1 = QStringLiteral("Class");
        // clang-format off
        QTest::newRow("empty last code, class key")
            << p << "select fltClass from flightLog where fltClass collate nocase in ('F','J','')  order by fltClass collate nocase asc";
        // clang-format on

        p = page({"Airline"});
        // The date key stays first and expands to fltDate and fromScheduled before the second key.
        p.sortBy2 = QStringLiteral("Frequent Flyer Miles");
        p.sortDir2 = QStringLiteral("Descending");
        // clang-format off
        QTest::newRow("second key ffMiles") << p
            << "select fltAirline from flightLog order by fltDate asc, fromScheduled asc,  ffMiles  desc ";
        // clang-format on

        p = page({"Airline"});
        p.sortBy1 = QStringLiteral("Airline");
        // The date as a second key expands to both its columns, each taking the key's direction.
        p.sortBy2 = QStringLiteral("Flight Date");
        p.sortDir2 = QStringLiteral("Descending");
        // clang-format off
        QTest::newRow("airline then date desc")
            << p << "select fltAirline from flightLog order by fltAirline collate nocase asc, fltDate  desc , fromScheduled  desc ";
        // clang-format on

        p = page({"Airline"});
        p.sortBy1 = QStringLiteral("Class");
        // The same key twice is written twice, not merged.
        p.sortBy2 = QStringLiteral("Class");
        // clang-format off
        QTest::newRow("class as both keys") << p << "select fltAirline from flightLog order by fltClass collate nocase asc, fltClass collate nocase ";
        // clang-format on

        p = page({"Airline"});
        // Neither date is read while specificPeriod is false, so the invalid start is no error
        // here, unlike in stops.
        p.startDate = QStringLiteral("not a date");
        p.endDate = QStringLiteral("1/1/2009");
        // clang-format off
        QTest::newRow("period ignored while clear")
            << p << "select fltAirline from flightLog order by fltDate asc, fromScheduled asc";
        // clang-format on

        p = page({"Airline"});
        p.specificPeriod = true;
        p.endDate = QStringLiteral("2009-12-31");
        p.airlines = QStringLiteral("BA");
        // Conditions appear in a fixed order: date, then airline, then aircraft.
        p.aircraft = QStringLiteral("77W");
        // clang-format off
        QTest::newRow("end date, codes in order")
            << p << "select fltAirline from flightLog where fltDate <= '2009-12-31' and fltAirline collate nocase in ('BA') and "
                    "aircraftCode collate nocase in ('77W')  order by fltDate asc, fromScheduled asc";
        // clang-format on

        p = page({"Airline"});
        // The quote is doubled and the spaces dropped, so the whole text stays one literal and
        // runs as no statement.
        p.airlines = QStringLiteral("x');delete from flightlog;--");
        // clang-format off
        QTest::newRow("quote in a code stays inside its literal")
            << p << "select fltAirline from flightLog where fltAirline collate nocase in ('x'');deletefromflightlog;--')  order "
                    "by fltDate asc, fromScheduled asc";
        // clang-format on

        p = page({"Aircraft Type Name", "Class Name (Fare Basis)", "Arrival City Name"});
        // clang-format off
        QTest::newRow("every join in column order")
            << p << "select aircraftType,className,t.cityName from flightLog" + kAircraft + kClasses + kArrival + " order by fltDate asc, fromScheduled asc";
        // clang-format on
    }

    void statements()
    {
        QFETCH(ReportPage, page);
        QFETCH(QString, statement);
        const ReportStatement s = buildReportStatement(page);
        QCOMPARE(s.outcome, ReportStatement::Ok);
        // The comparison is of the exact text, double spaces included.
        QCOMPARE(s.statement(), statement);
    }

    void countColumn_data()
    {
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<int>("countColumn");
        QTest::addColumn<QString>("selectList");

        // clang-format off
        QTest::newRow("seven columns") << QStringList{"Airline", "Class", "Flight Number", "Departure City", "Destination City",
                                                      "Aircraft Type", "Category", " "}
                                       << 7 << "fltAirline,fltClass,fltNum,fromCity,toCity,aircraftCode,fltCategory,count(*)";
        // The count takes the first blank column, column 1, and the select list skips the other
        // blanks.
        QTest::newRow("gap takes the count, not a chosen column")
            << QStringList{"Airline", " ", "Class", " ", " ", " ", " ", " "} << 1 << "fltAirline,fltClass,count(*)";
        // clang-format on
    }

    void countColumn()
    {
        QFETCH(QStringList, headings);
        QFETCH(int, countColumn);
        QFETCH(QString, selectList);
        ReportPage p = page({});
        p.headings = headings;
        p.countIt = true;
        // The order while counting comes from the grouped columns, as the check on orderBy shows.
        p.sortBy1 = QStringLiteral("Airline"); // not read while counting
        const ReportStatement s = buildReportStatement(p);
        QCOMPARE(s.countColumn, countColumn);
        QCOMPARE(s.selectList, selectList);
        QCOMPARE(s.headings[countColumn], QStringLiteral("Count"));
        QCOMPARE(s.columnExpressions[countColumn], QStringLiteral("Count"));
        QVERIFY(s.orderBy.startsWith(QStringLiteral(" order by fltAirline collate nocase,")));
        // " group by " and " order by " are both ten characters, so past them the two column lists
        // must match.
        QCOMPARE(s.groupBy.mid(10), s.orderBy.mid(10));
    }

    void stops_data()
    {
        QTest::addColumn<ReportPage>("page");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no column") << page({}) << int(ReportStatement::NoColumns)
                                   << "You must select some flightLog table columns in the header of the report list to "
                                      "create a report.\n\nNo columns selected to report.";
        // clang-format on
        ReportPage p = page({"Airline"});
        p.specificPeriod = true;
        // Month 31 and day 31 make no valid date in either reading.
        p.startDate = QStringLiteral("31/31/2009");
        // clang-format off
        QTest::newRow("bad start") << p << int(ReportStatement::BadStartDate) << "Error\n\nStart Date is not a valid date.";
        // clang-format on
        p.startDate = QString();
        p.endDate = QStringLiteral("soon");
        // clang-format off
        QTest::newRow("bad end") << p << int(ReportStatement::BadEndDate) << "Error\n\nEnd Date is not a valid date.";
        // clang-format on
    }

    void stops()
    {
        QFETCH(ReportPage, page);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        // A Count left in column 7 from an earlier run shows the build blanks it even when it
        // stops.
        page.headings[7] = QStringLiteral("Count");
        page.countIt = true;
        const ReportStatement s = buildReportStatement(page);
        QCOMPARE(int(s.outcome), outcome);
        QCOMPARE(reportBuildMessage(s.outcome), message);
        // A stopped build places no count; a "Count" of an earlier run is blanked.
        QCOMPARE(s.headings.count(QStringLiteral("Count")), 0);
        QCOMPARE(s.headings[7], QStringLiteral(" "));
    }

    void milesAsShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("grouped") << "1234567" << "1,234,567";
        QTest::newRow("three digits") << "407" << "407";
        // Leading zeros go, and an empty value shows as 0.
        QTest::newRow("leading zeros") << "0004336" << "4,336";
        QTest::newRow("zero") << "000" << "0";
        QTest::newRow("empty") << "" << "0";
        // Fractions round to whole miles: 3439.5 shows as 3,440.
        QTest::newRow("fraction rounds") << "3439.5" << "3,440";
        QTest::newRow("negative") << "-1234" << "-1,234";
        // clang-format on
    }

    void milesAsShown()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(ReportResults::milesText(stored), shown);
    }

    // The names' joins keep each flight once: the total needs only the report's conditions.
    void totalsCoverTheReportsFlights()
    {
        ReportPage p = page({"Airline Name", "Flight Miles"});
        p.countIt = true;
        p.airlines = QStringLiteral("BA");
        const ReportStatement s = buildReportStatement(p);
        // The total needs no joins and no grouping: only the report's conditions on flightLog.
        QCOMPARE(s.totalStatement(QStringLiteral("fltMiles")),
                 QStringLiteral("select sum(fltMiles) from flightLog where fltAirline collate nocase in ('BA') "));
    }
};

QTEST_GUILESS_MAIN(TestReportStatement)
#include "tst_reportstatement.moc"
