// The statistical reports page: each report on a small log, its headings, widths, alignment and rows.

#include "apptest.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "newconnections.h"
#include "windows/reports/reportswindow.h"

#include <QComboBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Two airlines (one flight logged under its ICAO code), three airports, two aircraft and two classes;
// the next two flights carry codes that match nothing and a flight without number or distance. Then
// a second row for a code of each code table, rows whose codes are empty, and a flight without an
// airline or aircraft code to an airport no row holds.
const QStringList kLog = {
    "insert into airports values ('LHR','London Heathrow','London',51.4775,-0.461389,0)",
    "insert into airports values ('JFK','Kennedy','New York',40.639751,-73.778925,-5)",
    "insert into airports values ('FRA','Frankfurt am Main','Frankfurt',50.033333,8.570556,1)",
    "insert into airlines values ('British Airways','BA','BAW','125','SPEEDBIRD','','','')",
    "insert into airlines values ('Lufthansa','LH','DLH','220','LUFTHANSA','','','')",
    "insert into aircraft values ('320','A320','Airbus A320','')",
    "insert into aircraft values ('77W','B77W','Boeing 777-300ER','')",
    "insert into classes values ('Y','Economy','')",
    "insert into classes values ('J','Business','')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2007-12-05','BA','117','LHR','JFK',3440,5000,'J','77W')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2008-01-10','BA','117','LHR','JFK',3440,5000,'J','77W')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2008-01-20','DLH','401','JFK','FRA',3850,NULL,'Y','77W')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2008-01-25','LH','900','FRA','LHR',407,NULL,'Y','320')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2008-02-01','ZZ','1','LHR','FRA',407,100,'Y','XXX')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2008-02-02','BA','','LHR','FRA',0,200,'F','320')",
    "insert into airlines values ('Lufthansa Cargo','LH','GEC','020','LUFTHANSA CARGO','','','')",
    "insert into airlines values ('No ICAO Air','N1','','','','','','')",
    "insert into airports values ('FRA','Frankfurt Hahn','Hahn',49.95,7.26,1)",
    "insert into aircraft values ('77W','B77W','Boeing 777 (again)','')",
    "insert into aircraft values ('','ZZZZ','Unnamed type','')",
    "insert into classes values ('Y','Economy (again)','')",
    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, aircraftCode) "
    "values ('2008-02-03','','','FRA','XXX',500,50,'Y','')",
};

} // namespace

// Each test drives the reports window through its report popup and reads the statistics list back
// as text. Each test first calls openWindow, because the helpers below read through w without
// checking it.
class TestStatReports : public AppTest
{
    Q_OBJECT

    QPointer<reportsWindow> w;

    void openWindow(const QStringList &statements)
    {
        // The database has to be started before alter can write to its path, and the rows have to
        // be in place before the menu action opens the window, since opening runs the first report
        // at once.
        startWithDatabase();
        if (!statements.isEmpty())
            alter(t->databasePath(), statements);
        t->app->UtilityReports_Action();
        // w is a QPointer, so it turns null rather than dangling if the window is destroyed.
        w = WindowRegistry::existing<reportsWindow>();
        QVERIFY(w);
        w->TabPanel1->setCurrentIndex(1);
    }

    // Flattens each row into one string with cells joined by '|'. The cells "Airbus A320" and "2"
    // read "Airbus A320|2", and an empty first cell reads "|2".
    QStringList listRows() const
    {
        QStringList out;
        for (int r = 0; r < w->statList->listCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < w->statList->columnCount(); ++c)
                cells << w->statList->cell(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    QStringList headings() const
    {
        QStringList out;
        for (int c = 0; c < w->statList->columnCount(); ++c)
            out << w->statList->heading(c);
        return out;
    }

    // Tests the AlignRight flag bitwise, so a column aligned right and also vertically centred
    // still counts.
    QList<int> rightAligned() const
    {
        QList<int> out;
        for (int c = 0; c < w->statList->columnCount(); ++c)
            if (w->statList->columnAlignment(c) & Qt::AlignRight)
                out << c;
        return out;
    }

private slots:
    // Each row gives a report's popup index, its headings, the columnWidths string, the
    // right-aligned columns and the flattened rows. The widths string always holds one value fewer
    // than there are headings. In the aircraft row, 77W counts 3 and is not doubled by its second
    // code-table row. XXX and the empty code both land in "|2", so an empty code matches even the
    // aircraft row whose code is empty.
    void reports_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QList<int>>("right");
        QTest::addColumn<QStringList>("rows");

        // clang-format off
        QTest::newRow("aircraft") << 0 << QStringList{"Aircraft Type", "Number of Flights"} << "50%" << QList<int>{}
                                  << QStringList{"|2", "Airbus A320|2", "Boeing 777-300ER|3"};
        // Grouped by the code as logged: DLH and LH each give a "Lufthansa|1" row. ZZ and the
        // empty code give two nameless rows. BA's three flights, one without a number, give 3. The
        // second LH airline row does not double the count.
        QTest::newRow("airline, by the code as logged")
            << 1 << QStringList{"Airline", "Number of Flights"} << "40%" << QList<int>{}
            << QStringList{"|1", "|1", "British Airways|3", "Lufthansa|1", "Lufthansa|1"};
        // Flights without a number are left out. BA 117 LHR - JFK is flown twice, so it counts 2.
        // ZZ matches no airline and keeps an empty name.
        QTest::newRow("flight and city pair")
            << 2 << QStringList{"Flight", "Airline", "City Pair", "Number of Times"} << "15%,25%,20%" << QList<int>{}
            << QStringList{"BA 117|British Airways|LHR - JFK|2", "DLH 401|Lufthansa|JFK - FRA|1",
                           "LH 900|Lufthansa|FRA - LHR|1", "ZZ 1||LHR - FRA|1"};
        // LHR is left by both BA 117 flights, ZZ 1 and the numberless BA flight, giving 4. The
        // second FRA airport row neither doubles the 2 nor changes the name shown.
        QTest::newRow("departure city")
            << 4 << QStringList{"Departure City; Airport", "Airport Code", "Number of Flights"} << "65%,15%" << QList<int>{}
            << QStringList{"Frankfurt; Frankfurt am Main|FRA|2", "London; London Heathrow|LHR|4", "New York; Kennedy|JFK|1"};
        // XXX has no airport row, so its name is empty and sorts first. FRA is reached by DLH 401,
        // ZZ 1 and the numberless BA flight, giving 3.
        QTest::newRow("arrival city")
            << 5 << QStringList{"Arrival City; Airport", "Airport Code", "Number of Flights"} << "65%,15%" << QList<int>{}
            << QStringList{"|XXX|1", "Frankfurt; Frankfurt am Main|FRA|3", "London; London Heathrow|LHR|1",
                           "New York; Kennedy|JFK|2"};
        // Class F has no class row, so the cell is an empty name followed by " - F". Y counts its
        // four flights once despite the second Y row.
        QTest::newRow("class") << 7 << QStringList{"Class", "Number of Flights"} << "35%" << QList<int>{}
                               << QStringList{" - F|1", "Business - J|2", "Economy - Y|4"};
        // A route flown both ways gives two rows, here LHR - FRA and FRA - LHR at 407 each.
        // Kilometers are rounded to the nearest whole number: 3850 × 1.609344 = 6195.97 → 6196,
        // and 500 gives 804.67 → 805.
        QTest::newRow("routes: both ways, longest first")
            << 9 << QStringList{"Route", "From", "To", "Miles", "Kilometers"} << "15%,25%,25%,12%" << QList<int>{3, 4}
            << QStringList{"JFK - FRA|New York|Frankfurt|3850|6196", "LHR - JFK|London|New York|3440|5536",
                           "FRA - XXX|Frankfurt||500|805", "LHR - FRA|London|Frankfurt|407|655",
                           "FRA - LHR|Frankfurt|London|407|655"};
        // Months sort by year before month, so "12 2007" comes before "01 2008". Lufthansa's two
        // flights both have NULL miles and show an empty cell, not 0. ZZ's 100 and the
        // airline-less 50 merge into one nameless 150.
        QTest::newRow("frequent flyer miles by month: December first, all-NULL empty")
            << 11 << QStringList{"Month and Year", "Airline", "Miles"} << "20%,30%" << QList<int>{2}
            << QStringList{"12 2007|British Airways|5000", "01 2008|British Airways|5000", "01 2008|Lufthansa|",
                           "02 2008||150", "02 2008|British Airways|200"};
        // The same sums split by class. The BA flight in class F keeps its own 200, and
        // Lufthansa's two Y flights still give one empty cell.
        QTest::newRow("frequent flyer miles by class and month")
            << 12 << QStringList{"Month and Year", "Airline", "Class", "Miles"} << "20%,30%,10%" << QList<int>{3}
            << QStringList{"12 2007|British Airways|J|5000", "01 2008|British Airways|J|5000", "01 2008|Lufthansa|Y|",
                           "02 2008||Y|150", "02 2008|British Airways|F|200"};
        // DLH 401 and LH 900 merge under the name Lufthansa here: 3850 + 407 = 4257 miles, and ×
        // 1.609344 = 6850.98 → 6851. The nameless February pair gives 407 + 500 = 907 miles, 1460
        // km. The zero-distance flight shows 0|0.
        QTest::newRow("calculated miles by month")
            << 14 << QStringList{"Month and Year", "Airline", "Miles", "Kilometers"} << "20%,30%,15%" << QList<int>{2, 3}
            << QStringList{"12 2007|British Airways|3440|5536", "01 2008|British Airways|3440|5536",
                           "01 2008|Lufthansa|4257|6851", "02 2008||907|1460", "02 2008|British Airways|0|0"};
        QTest::newRow("calculated miles by class and month")
            << 15 << QStringList{"Month and Year", "Airline", "Class", "Miles", "Kilometers"} << "20%,30%,10%,15%"
            << QList<int>{3, 4}
            << QStringList{"12 2007|British Airways|J|3440|5536", "01 2008|British Airways|J|3440|5536",
                           "01 2008|Lufthansa|Y|4257|6851", "02 2008||Y|907|1460", "02 2008|British Airways|F|0|0"};
        // clang-format on
    }

    void reports()
    {
        QFETCH(int, row);
        QFETCH(QStringList, headings);
        QFETCH(QString, widths);
        QFETCH(QList<int>, right);
        QFETCH(QStringList, rows);
        // Opening the window has already run report 0.
        openWindow(kLog);
        // Each report after the routes, so that no alignment or column of another report stays.
        w->reportsPopup->setCurrentIndex(9);
        // A QComboBox emits no index change when set to its current index. The routes row is
        // therefore the report run on the line above.
        w->reportsPopup->setCurrentIndex(row);
        QCOMPARE(this->headings(), headings);
        QCOMPARE(w->statList->columnWidths(), widths);
        QCOMPARE(rightAligned(), right);
        QCOMPARE(listRows(), rows);
    }

    // No popup change is made, so the three aircraft rows come from the run that opening the
    // window makes itself.
    void opensOnTheFirstReportRun()
    {
        openWindow(kLog);
        QCOMPARE(w->reportsPopup->currentIndex(), 0);
        QCOMPARE(headings(), (QStringList{"Aircraft Type", "Number of Flights"}));
        QCOMPARE(w->statList->listCount(), 3);
    }

    void emptyResults()
    {
        // With no statements the flight log is empty. The first report still sets its headings but
        // lists no rows.
        openWindow({});
        QCOMPARE(headings(), (QStringList{"Aircraft Type", "Number of Flights"}));
        QCOMPARE(w->statList->listCount(), 0);

        // An empty report after a full one is empty; a separator row runs nothing.
        alter(t->databasePath(), kLog.mid(0, 11));
        w->reportsPopup->setCurrentIndex(0);
        w->reportsPopup->setCurrentIndex(9);
        QCOMPARE(w->statList->listCount(), 1);
        w->reportsPopup->setCurrentIndex(7);
        QCOMPARE(w->statList->listCount(), 1);
        alter(t->databasePath(), {"delete from flightlog"});
        // Index 8 leaves the class row from the previous run in place, even though the log is now
        // empty.
        w->reportsPopup->setCurrentIndex(8);
        QCOMPARE(w->statList->listCount(), 1);
        // Class rerun on an empty log keeps its headings, shows no rows and keeps no right
        // alignment from the earlier routes run.
        w->reportsPopup->setCurrentIndex(7);
        QCOMPARE(headings(), (QStringList{"Class", "Number of Flights"}));
        QCOMPARE(w->statList->listCount(), 0);
        QCOMPARE(rightAligned(), QList<int>{});
    }

    // A report that runs long can be stopped with Escape: the page stays as it was, with a message,
    // and runs the next report as usual.
    void escapeStopsAReport()
    {
        // The 300000 added BA LHR - JFK flights take 5000 distinct numbers, i % 5000. With 117
        // merging into the logged BA 117, the flight report has 4 + 5000 − 1 = 5003 rows.
        openWindow(
            kLog
            + QStringList{
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300000) insert into flightlog "
                "(fltDate, fltAirline, fltNum, fromCity, toCity) select '2009-01-01', 'BA', i % 5000, 'LHR', 'JFK' from n"});
        const QStringList before = listRows();
        // A zero-delay timer fires only from the event loop, so the Escape reaches the list while
        // the report started on the next line is running.
        QTimer::singleShot(0, w, [this] { QTest::keyClick(w->statList, Qt::Key_Escape); });
        w->reportsPopup->setCurrentIndex(2);
        QCOMPARE(t->prompts->messages, QStringList{"The report was stopped."});
        // A stopped report puts the popup back on the report shown before, with its headings and
        // rows unchanged.
        QCOMPARE(w->reportsPopup->currentIndex(), 0);
        QCOMPARE(headings(), (QStringList{"Aircraft Type", "Number of Flights"}));
        QCOMPARE(listRows(), before);

        // The same report rerun without Escape completes and adds no second message.
        w->reportsPopup->setCurrentIndex(2);
        QCOMPARE(t->prompts->messages.size(), 1);
        QCOMPARE(w->statList->listCount(), 5003);
    }

    // Another window closing while a report runs (the splash closes itself) leaves the report running.
    // The report's rows are read apart from the windows' thread.
    void anotherWindowClosingLetsAReportRun()
    {
        openWindow(
            kLog
            + QStringList{
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300000) insert into flightlog "
                "(fltDate, fltAirline, fltNum, fromCity, toCity) select '2009-01-01', 'BA', i % 5000, 'LHR', 'JFK' from n"});
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // The close is queued in the same way as the Escape above, so the window closes while the
        // report runs.
        QTimer::singleShot(0, w, [&] { other.close(); });
        // Atomic because the callback can run on threads other than the test's.
        std::atomic<int> rowsHere = 0, rowsApart = 0;
        // Counts every row the callback is handed, split by whether it runs on the application's
        // main thread.
        const RowsOnNewConnections rowsSeen([&](sqlite3_stmt *) {
            ++(QThread::currentThread() == QCoreApplication::instance()->thread() ? rowsHere : rowsApart);
        });
        w->reportsPopup->setCurrentIndex(2);
        QCOMPARE(rowsHere.load(), 0);
        // At least one row per listed row must be seen off the main thread.
        QVERIFY(rowsApart.load() >= 5003);
        QVERIFY(!other.isVisible());
        QCOMPARE(t->prompts->messages, QStringList{});
        QCOMPARE(w->statList->listCount(), 5003);
    }

    void largeCountHasNoSeparator()
    {
        // The first nine statements hold only the code tables. The 1234 added flights all use
        // aircraft 320, so the count must read 1234 with no thousands separator.
        openWindow(kLog.mid(0, 9)
                   + QStringList{"with recursive n(i) as (select 1 union all select i + 1 from n where i < 1234) insert into "
                                 "flightlog (fltDate, aircraftCode) select '2009-01-01', '320' from n"});
        QCOMPARE(listRows(), QStringList{"Airbus A320|1234"});
    }
};

// Runs every private slot. reports runs once for each row added by reports_data.
QTEST_MAIN(TestStatReports)
#include "tst_statreports.moc"
