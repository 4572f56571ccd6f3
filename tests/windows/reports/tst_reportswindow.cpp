// The reports window's first page driven through its controls: design state, column chooser,
// View Report, period dates, the code-field menus and the exports.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/reports/reportcaptions.h"
#include "dbfixtures.h"
#include "newconnections.h"
#include "testfiles.h"
#include "windows/codes/codewindow.h"
#include "windows/reports/reportswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

// Each slot builds a fresh application over the fixture database through openWindow and drives the
// window only through its controls and slots. w is a guarded pointer, so QTRY_VERIFY(!w) can wait
// for a closed window to be destroyed.
class TestReportsWindow : public AppTest
{
    Q_OBJECT

    QPointer<reportsWindow> w;

    // The application over the small flight log, and the window opened from its menu command.
    void openWindow(const QStringList &moreRows = {})
    {
        startWithDatabase();
        loadFixture(t->databasePath());
        // Extra rows are applied after the fixture loads, so each case starts from the same flight
        // log plus only its own rows.
        if (!moreRows.isEmpty())
            alter(t->databasePath(), moreRows);
        // The window is opened by the application's own menu action. The registry then hands back
        // the instance the application made, rather than the test constructing a second one.
        t->app->UtilityReports_Action();
        w = WindowRegistry::existing<reportsWindow>();
        QVERIFY(w);
    }

    // Presses the heading of a column and picks the caption in its menu.
    void chooseHeading(int column, const QString &caption)
    {
        // The caption's position in the caption list is the menu entry to pick. The answer is
        // queued before the click because the click is what shows the menu.
        const int index = int(ReportCaptions::captions().indexOf(caption));
        QVERIFY2(index >= 0, qPrintable(caption));
        t->prompts->choosePopup(index);
        QHeaderView *header = w->reportList->horizontalHeader();
        // The click lands in the middle of the section in viewport coordinates, so scrolling is
        // accounted for. For example, a section at 200 that is 100 wide is clicked at x = 250,
        // half the header's height down.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
        // The heading read back confirms that the menu answer reached the chosen column.
        QCOMPARE(w->reportList->heading(column), caption);
    }

    // Captions go to columns 0 to n-1 in order, and later columns keep whatever heading they
    // already had. With eight captions every column is overwritten.
    void chooseHeadings(const QStringList &captions)
    {
        for (int c = 0; c < captions.size(); ++c)
            chooseHeading(c, captions[c]);
    }

    // Each row becomes its cells joined by '|'. Trailing empty cells are dropped but inner ones
    // are kept, so a one-value row reads "A2", a total reads "Total Flight Miles:||8,672" and a
    // blank separator row reads "".
    QStringList listRows() const
    {
        QStringList out;
        for (int r = 0; r < w->reportList->listCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < w->reportList->columnCount(); ++c)
                cells << w->reportList->cell(r, c);
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The row count comes back as text. It is compared before and after a run to show the report
    // query left the table as it was.
    QString flightCount() { return rows(t->db(), QStringLiteral("select count(*) from flightlog")).join(QString()); }

private slots:
    // US English fixes the date and grouping forms the expectations use, such as 3/5/2023 and
    // 4,336. Slots that switch locale restore this one through a scope guard.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void opensInItsDesignState()
    {
        openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Reports"));
        QCOMPARE(w->TabPanel1->currentIndex(), 0);
        QCOMPARE(w->TabPanel1->count(), 3);
        QCOMPARE(w->TabPanel1->tabText(2), QStringLiteral("User Defined Query"));
        // The five code filters, both period dates and the title all start empty.
        for (QLineEdit *field :
             {w->startDate, w->endDate, w->airlinesQ, w->fromCitiesQ, w->toCitiesQ, w->classesQ, w->aircraftQ, w->reportTitle})
            QVERIFY(field->text().isEmpty());
        QVERIFY(!w->specificPeriod->isChecked());
        QVERIFY(!w->countIt->isChecked());
        QVERIFY(!w->periodBox->isEnabled());
        QVERIFY(w->sortBox->isEnabled());
        for (QComboBox *popup : {w->sortBy1, w->sortBy2, w->sortDir1, w->sortDir2})
            QCOMPARE(popup->currentIndex(), 0);
        // The second sort key starts on its dashed placeholder, one of nine entries.
        QCOMPARE(w->sortBy2->currentText(), QStringLiteral("---------"));
        QCOMPARE(w->sortBy2->count(), 9);
        QVERIFY(!w->exportUserSelecRpt->isEnabled());
        QVERIFY(w->exportStatRpt->isEnabled());
        QVERIFY(!w->exportUserDefRpt->isEnabled());
        // There are eight report columns, and a single-space heading marks a column with no
        // caption chosen.
        QCOMPARE(w->reportList->columnCount(), 8);
        QCOMPARE(w->reportList->heading(7), QStringLiteral(" "));
        QCOMPARE(w->reportsPopup->count(), 16);
        QCOMPARE(w->reportsPopup->itemText(15), QStringLiteral("Calculated Miles by Airline, Class and Month"));
        QVERIFY(w->viewReport->isVisible());
        QVERIFY(!w->statList->isVisible());

        // Only the tab panel and the lists grow.
        const QRect button = w->viewReport->geometry();
        // The window grows by 100 by 60. The button must keep its exact rectangle, while the panel
        // and the list each grow by exactly that amount.
        const QRect panel = w->TabPanel1->geometry();
        const QRect list = w->reportList->geometry();
        w->resize(w->width() + 100, w->height() + 60);
        QCOMPARE(w->viewReport->geometry(), button);
        QCOMPARE(w->TabPanel1->geometry().size(), panel.size() + QSize(100, 60));
        QCOMPARE(w->reportList->geometry().size(), list.size() + QSize(100, 60));
        QVERIFY(w->minimumWidth() == 620);

        // Closing and reopening starts again from the design state.
        w->airlinesQ->setText(QStringLiteral("BA"));
        // Closing destroys the window; QTRY_VERIFY(!w) waits for the guarded pointer to clear. The
        // menu action then builds a new instance with empty fields and the user export disabled.
        w->close();
        QTRY_VERIFY(!w);
        t->app->UtilityReports_Action();
        w = WindowRegistry::existing<reportsWindow>();
        QVERIFY(w->airlinesQ->text().isEmpty());
        QVERIFY(!w->exportUserSelecRpt->isEnabled());
    }

    void headingMenu()
    {
        openWindow();
        chooseHeading(2, QStringLiteral("Departure City Name"));
        // colNo records which column's heading was pressed last.
        QCOMPARE(w->colNo, 2);
        // The menu: the 23 captions, "-" shown as a separator.
        QCOMPARE(t->prompts->shown.last(), ReportCaptions::captions().join(QLatin1Char('|')));
        // Dismissing it changes nothing.
        t->prompts->choosePopup(-1);
        // The slot is called directly with the menu set to be dismissed, so the heading must stay
        // as chosen.
        w->reportList_HeaderPressed(2);
        QCOMPARE(w->reportList->heading(2), QStringLiteral("Departure City Name"));

        // Ticking Count disables the sort frame, yet sortBy1 still reports itself enabled.
        // Unticking enables the frame again.
        QTest::mouseClick(w->countIt, Qt::LeftButton);
        QVERIFY(!w->sortBox->isEnabled());
        QVERIFY(w->sortBy1->isEnabled());
        QTest::mouseClick(w->countIt, Qt::LeftButton);
        QVERIFY(w->sortBox->isEnabled());
    }

    void viewReport_data()
    {
        // Each row gives the captions for columns 0 onward, the airline filter, the Count box, the
        // expected rows and the columns expected to be right-aligned.
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("airlines");
        QTest::addColumn<bool>("count");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<int>>("rightAligned");

        // clang-format off
        QTest::newRow("dates, codes, miles and their total")
            << QStringList{"Flight Date", "Airline", "Flight Miles"} << "LH" << false
            << QStringList{"3/5/2023|LH|4,336", "4/1/2023|LH|4,336", "", "Total Flight Miles:||8,672"} << QList<int>{2};
        // With Count on, rows group by airline and miles, and the count lands in the first free
        // column, 2. The total is 1 + 407 + 2×3,440 + 2×4,336 = 15,960 over every flight, not over
        // the four rows shown.
        QTest::newRow("count: total over every selected flight")
            << QStringList{"Airline", "Flight Miles"} << "" << true
            << QStringList{"BA|1|1", "BA|407|1", "BA|3,440|2", "LH|4,336|2", "", "Total Flight Miles:|15,960"}
            << QList<int>{1, 2};
        // With miles in column 0 there is no column before it for the label, so label and value
        // share one cell. The frequent flyer total, 0 + 500 + 5,160 + 4,300 + 4,300 + 500 =
        // 14,760, sits in column 1 with its label in column 0.
        QTest::newRow("both totals, miles in column 0")
            << QStringList{"Flight Miles", "Frequent Flyer Miles"} << "BA, LH," << false
            << QStringList{"3,440|0", "1|500", "3,440|5,160", "4,336|4,300", "4,336|4,300", "407|500", "",
                           "Total Flight Miles: 15,960", "", "Total Freq. Flyer Miles:|14,760"}
            << QList<int>{0, 1};
        // Spaces are trimmed and the case is ignored, so " lh" finds the LH flights, while zz
        // matches nothing and adds no rows.
        QTest::newRow("codes typed in lower case")
            << QStringList{"Flight Date", "Airline", "Flight Miles"} << " lh, zz" << false
            << QStringList{"3/5/2023|LH|4,336", "4/1/2023|LH|4,336", "", "Total Flight Miles:||8,672"} << QList<int>{2};
        // When no flight matches, not even a blank row or a total is listed.
        QTest::newRow("no flight selected: no rows, no totals")
            << QStringList{"Flight Date", "Flight Miles"} << "ZZ" << false << QStringList{} << QList<int>{};
        // The quote and statement inside the filter only make a code that no flight has. The list
        // stays empty, and the count check at the end of viewReport shows the table kept every
        // row.
        QTest::newRow("a filter that tries to end its literal lists nothing")
            << QStringList{"Flight Date"} << "x');delete from flightlog;--" << false << QStringList{} << QList<int>{};
        // The airline name comes from a join on the code. A NULL departure time shows as an empty
        // cell, which listRows trims, so the first row is the name alone.
        QTest::newRow("names joined, NULL times empty")
            << QStringList{"Airline Name", "Scheduled Departure Time"} << "BA" << false
            << QStringList{"British Airways", "British Airways|07:15:00", "British Airways|08:25:00",
                           "British Airways|12:00:00"}
            << QList<int>{};
        // Three code tables are joined in one query, and both city columns resolve through the
        // airport table.
        QTest::newRow("names of code tables in several columns")
            << QStringList{"Flight Date", "Departure City Name", "Arrival City Name", "Airline Name"} << "LH" << false
            << QStringList{"3/5/2023|Frankfurt|Chicago|Lufthansa", "4/1/2023|Chicago|Frankfurt|Lufthansa"} << QList<int>{};
        // The same caption in two columns fills both from one join.
        QTest::newRow("the same name in two columns")
            << QStringList{"Airline Name", "Flight Date", "Airline Name"} << "LH" << false
            << QStringList{"Lufthansa|3/5/2023|Lufthansa", "Lufthansa|4/1/2023|Lufthansa"} << QList<int>{};
        // The same caption twice with Count on still groups correctly, and the count goes to
        // column 2.
        QTest::newRow("the same name in two columns, counted")
            << QStringList{"Departure City Name", "Departure City Name"} << "LH" << true
            << QStringList{"Chicago|Chicago|1", "Frankfurt|Frankfurt|1"} << QList<int>{2};
        // Names are grouped like codes: two flights share the London and airline-name pair, so
        // that row counts 2.
        QTest::newRow("names counted")
            << QStringList{"Departure City Name", "Airline Name"} << "" << true
            << QStringList{"Chicago|Lufthansa|1", "Frankfurt|British Airways|1", "Frankfurt|Lufthansa|1", "London|British Airways|2", "New York|British Airways|1"}
            << QList<int>{2};
        // clang-format on
    }

    void viewReport()
    {
        QFETCH(QStringList, headings);
        QFETCH(QString, airlines);
        QFETCH(bool, count);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, rightAligned);
        openWindow();
        // The table's row count is taken before the run, so the run can be shown to have changed
        // nothing.
        const QString flights = flightCount();
        chooseHeadings(headings);
        w->airlinesQ->setText(airlines);
        w->countIt->setChecked(count);
        w->viewReport->click();
        QVERIFY2(t->prompts->messages.isEmpty(), qPrintable(t->prompts->messages.join(QLatin1Char('\n'))));
        QCOMPARE(listRows(), expected);
        // All eight columns are checked, so an unused column must not be right-aligned either.
        for (int c = 0; c < 8; ++c)
            QCOMPARE(bool(w->reportList->columnAlignment(c) & Qt::AlignRight), rightAligned.contains(c));
        QVERIFY(w->exportUserSelecRpt->isEnabled());
        QVERIFY(w->myQuery.startsWith(QStringLiteral("select ")));
        // A total's label spans the empty cells before its total.
        for (int r = 0; r < w->reportList->listCount(); ++r) {
            // A total's label is the only cell in column 0 that starts with "Total ".
            if (!w->reportList->cell(r, 0).startsWith(QLatin1String("Total "))) {
                QCOMPARE(w->reportList->columnSpan(r, 0), 1);
                continue;
            }
            // This scans left from column 7 to the last non-empty cell. For "Total Flight
            // Miles:||8,672" the scan stops at 2, so the label spans 2 columns; when label and
            // value share column 0 it stops at 0, and qMax gives a span of 1.
            int total = 7;
            while (total > 0 && w->reportList->cell(r, total).isEmpty())
                --total;
            QCOMPARE(w->reportList->columnSpan(r, 0), qMax(1, total));
        }
        // The run must leave the flight count unchanged; this matters most for the row whose
        // filter holds a quote and a statement.
        QCOMPARE(flightCount(), flights);
    }

    // A code that two rows hold names its flights by the first row, one that no row holds (or an
    // empty one) by none: each flight is one row, and the totals are those of the rows.
    void namesListEveryFlightOnce()
    {
        // The rows duplicate the LH code, the FRA airport, the 77W aircraft and the Y class, add
        // an aircraft row with an empty code, and add a flight whose codes match no row. The
        // '?\?\?' escapes keep the literal as three question marks instead of a trigraph.
        openWindow({"insert into airlines values ('Lufthansa Cargo','LH','GEC','020','LUFTHANSA CARGO','','','')",
                    "insert into airports values ('FRA','Frankfurt Hahn Airport','Hahn',49.95,7.26,1)",
                    "insert into aircraft values ('77W','B77W','Boeing 777 (again)','')",
                    "insert into aircraft values ('','ZZZZ','Unnamed type','')",
                    "insert into classes values ('Y','Economy (again)','')",
                    "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles, ffMiles, fltClass, "
                    "aircraftCode) values ('2023-06-01','?\?\?','1','XXX','FRA',1000,100,'Q9','?\?\?')"});
        // With all eight columns chosen, the totals are 15,960 + 1,000 = 16,960 and 14,760 + 100 =
        // 14,860. A flight doubled by a duplicated code row would raise them.
        chooseHeadings({"Flight Date", "Airline Name", "Departure City Name", "Arrival City Name", "Aircraft Type Name",
                        "Class Name (Fare Basis)", "Flight Miles", "Frequent Flyer Miles"});
        w->viewReport->click();
        QVERIFY2(t->prompts->messages.isEmpty(), qPrintable(t->prompts->messages.join(QLatin1Char('\n'))));
        // clang-format off
        QCOMPARE(listRows(), (QStringList{"12/24/2022|British Airways|New York|London||Economy|3,440|0",
                                          "1/16/2023|British Airways|London|Frankfurt|Airbus A320|Economy|1|500",
                                          "2/20/2023|British Airways|London|New York|Boeing 777-300ER|Business|3,440|5,160",
                                          "3/5/2023|Lufthansa|Frankfurt|Chicago|Boeing 777-300ER|Economy|4,336|4,300",
                                          "4/1/2023|Lufthansa|Chicago|Frankfurt|Boeing 777-300ER|Economy|4,336|4,300",
                                          "5/1/2023|British Airways|Frankfurt|London|Airbus A320|Economy|407|500",
                                          "6/1/2023|||Frankfurt|||1,000|100",
                                          "", "Total Flight Miles:||||||16,960", "", "Total Freq. Flyer Miles:|||||||14,860"}));
        // clang-format on
    }

    // Codes are stored as typed or imported: every code filter finds a flight whatever the case of
    // its stored code or of the typed one.
    void codeFiltersIgnoreCase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("flights");
        // clang-format off
        QTest::newRow("airline in lower case") << "airlinesQ" << "ba" << QStringList{"7", "902", "117", "903", "5"};
        // The new flight 5 is stored with lower-case codes. Upper-case and lower-case filters must
        // both find it alongside the fixture's BA flights.
        QTest::newRow("airline in capitals") << "airlinesQ" << "BA" << QStringList{"7", "902", "117", "903", "5"};
        QTest::newRow("departure city, mixed") << "fromCitiesQ" << "Lhr" << QStringList{"902", "117", "5"};
        QTest::newRow("arrival city") << "toCitiesQ" << "FRA" << QStringList{"902", "431", "5"};
        QTest::newRow("class") << "classesQ" << "J" << QStringList{"117", "5"};
        // Two codes separated by a comma and a space each select their flights.
        QTest::newRow("aircraft, two codes") << "aircraftQ" << "77W, 320" << QStringList{"902", "117", "430", "431", "903", "5"};
        // clang-format on
    }

    void codeFiltersIgnoreCase()
    {
        QFETCH(QString, field);
        QFETCH(QString, codes);
        QFETCH(QStringList, flights);
        // Every code of the added flight is stored in lower case, while the fixture's codes are
        // capitals.
        openWindow({"insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltClass, aircraftCode) values "
                    "('2023-06-01', 'ba', '5', 'lhr', 'fra', 'j', '77w')"});
        // Only the flight number column is chosen, so each listed row is just a number and the
        // expected list can be compared directly.
        chooseHeadings({"Flight Number"});
        // The filter field is reached by the name given in the data row.
        w->codeField(field)->setText(codes);
        w->viewReport->click();
        QVERIFY2(t->prompts->messages.isEmpty(), qPrintable(t->prompts->messages.join(QLatin1Char('\n'))));
        QCOMPARE(listRows(), flights);
    }

    void countHeadingComesAndGoes()
    {
        openWindow();
        chooseHeadings({"Airline"});
        w->countIt->setChecked(true);
        w->viewReport->click();
        // With Count on, the first free column, 1, takes the heading "Count".
        QCOMPARE(w->reportList->heading(1), QStringLiteral("Count"));
        QCOMPARE(listRows(), (QStringList{"BA|4", "LH|2"}));
        w->countIt->setChecked(false);
        w->viewReport->click();
        // After Count is turned off, column 1 returns to the blank heading with no right
        // alignment, and all six flights are listed ungrouped.
        QCOMPARE(w->reportList->heading(1), QStringLiteral(" "));
        QCOMPARE(w->reportList->columnAlignment(1) & Qt::AlignRight, Qt::Alignment());
        QCOMPARE(w->reportList->listCount(), 6);
    }

    // Count with every column chosen has nowhere to go: the message says so and the report stays.
    void countNeedsAFreeColumn()
    {
        openWindow();
        chooseHeadings({"Airline"});
        w->viewReport->click();
        const QStringList before = listRows();
        // This fills all eight columns, leaving no free column for the count.
        chooseHeadings({"Airline", "Class", "Flight Number", "Departure City", "Destination City", "Aircraft Type", "Category",
                        "Flight Date"});
        w->countIt->setChecked(true);
        w->viewReport->click();
        QCOMPARE(t->prompts->messages.size(), 1);
        QVERIFY2(t->prompts->messages.first().startsWith(QStringLiteral("Count needs a free column.")),
                 qPrintable(t->prompts->messages.first()));
        // The refused run leaves the earlier report in place.
        QCOMPARE(listRows(), before);
    }

    void storedValuesThatDoNotRead()
    {
        // The flight holds a date text that cannot be read as a date and NULL miles.
        openWindow({"insert into flightlog (fltDate, fltAirline, fltMiles) values ('someday', 'ZZ', NULL)"});
        chooseHeadings({"Flight Date", "Flight Miles"});
        w->airlinesQ->setText(QStringLiteral("ZZ"));
        w->viewReport->click();
        // The unreadable date is shown as stored, the NULL miles as 0, and the total is 0.
        QCOMPARE(listRows(), (QStringList{"someday|0", "", "Total Flight Miles:|0"}));
    }

    void stoppedRunsKeepTheReport()
    {
        openWindow();
        // No column chosen.
        w->viewReport->click();
        // A run with no column chosen stops with this message and lists nothing.
        QCOMPARE(t->prompts->messages,
                 QStringList{"You must select some flightLog table columns in the header of the report list to create a "
                             "report.\n\nNo columns selected to report."});
        chooseHeadings({"Airline"});
        w->viewReport->click();
        const QStringList before = listRows();
        const QString query = w->myQuery;
        QCOMPARE(before.size(), 6);

        // A query the database refuses (its code table is gone), then a period date that is no date.
        t->prompts->clear();
        // Dropping the airlines table makes the Airline Name join fail inside the database.
        alter(t->databasePath(), {"drop table airlines"});
        chooseHeadings({"Airline Name"});
        w->viewReport->click();
        // Ticking the period box makes the start date count. 31/31/2009 has no month 31 in the US
        // form, so the run stops before any query.
        w->specificPeriod->click();
        w->startDate->setText(QStringLiteral("31/31/2009"));
        w->viewReport->click();
        QCOMPARE(t->prompts->messages,
                 (QStringList{"Error processing the report query. Please report this error to the developer. viewReport",
                              "Error\n\nStart Date is not a valid date."}));
        // After both refusals, the list, the stored query and the enabled export all remain from
        // the last good run.
        QCOMPARE(listRows(), before);
        QCOMPARE(w->myQuery, query);
        QVERIFY(w->exportUserSelecRpt->isEnabled());
    }

    // A report that runs long paints and can be stopped with its button, which reads "Stop"
    // meanwhile: the page stays as it was, with a message, and the next run lists the report, its
    // rows read apart from the windows' thread.
    void stopStopsAReport()
    {
        // The recursive statement adds 300,000 BA flights across 5,000 flight numbers. That makes
        // the unfiltered counted report slow enough to be stopped.
        openWindow({"with recursive n(i) as (select 1 union all select i + 1 from n where i < 300000) insert into flightlog "
                    "(fltDate, fltAirline, fltNum, fromCity, toCity) select '2009-01-01', 'BA', i % 5000, 'LHR', 'JFK' from n"});
        // Counting by airline and flight number sorts every flight before the first row comes.
        chooseHeadings({"Airline", "Flight Number"});
        // The first run is filtered to LH, so it skips the added BA flights and finishes quickly,
        // giving a report to keep.
        w->countIt->setChecked(true);
        w->airlinesQ->setText(QStringLiteral("LH"));
        w->viewReport->click();
        const QStringList before = listRows();
        const QString query = w->myQuery;
        QVERIFY(!before.isEmpty());

        t->prompts->clear();
        // Clearing the filter makes the next run cover every added flight.
        w->airlinesQ->clear();
        QString caption;
        // A zero timer fires only when the event loop runs. It can read "Stop" and click again
        // while click() is still inside the run only if the run keeps handling events; a blocking
        // run would fire it afterwards and start a second run instead.
        QTimer::singleShot(0, w, [this, &caption] {
            caption = w->viewReport->text();
            QTest::mouseClick(w->viewReport, Qt::LeftButton);
        });
        w->viewReport->click();
        QCOMPARE(caption, QStringLiteral("Stop"));
        QCOMPARE(t->prompts->messages, QStringList{"The report was stopped."});
        QCOMPARE(w->viewReport->text(), QStringLiteral("View Report"));
        QCOMPARE(listRows(), before);
        QCOMPARE(w->myQuery, query);

        // The counters are atomic because the callback may run on threads other than the test's.
        std::atomic<int> rowsHere = 0, rowsApart = 0;
        // Each call is counted by whether it runs on the application's main thread.
        const RowsOnNewConnections rowsSeen([&](sqlite3_stmt *) {
            ++(QThread::currentThread() == QCoreApplication::instance()->thread() ? rowsHere : rowsApart);
        });
        w->viewReport->click();
        // Messages were cleared before the stop, so a count of one means the full run added no
        // message.
        QCOMPARE(t->prompts->messages.size(), 1);
        // The grouping yields one row per added flight number, so a full report holds more than
        // 5,000 rows.
        QVERIFY(w->reportList->listCount() > 5000);
        // No row was read on the main thread; every row came from another thread.
        QCOMPARE(rowsHere.load(), 0);
        QVERIFY(rowsApart.load() > 5000);
    }

    void periodDates_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("startShown");
        QTest::addColumn<QString>("endShown");
        // clang-format off
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "1/1/09" << "12/31/2009" << "1/1/2009"
                               << "12/31/2009";
        // A two-digit year is read as 2009. The UK and German forms show day and month padded to
        // two digits, while the US form does not.
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "1/1/09" << "31/12/09"
                               << "01/01/2009" << "31/12/2009";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "1.1.09" << "31.12.2009" << "01.01.2009"
                               << "31.12.2009";
        // clang-format on
    }

    void periodDates()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, startShown);
        QFETCH(QString, endShown);
        QLocale::setDefault(locale);
        // The window opens under the row's locale, and the scope guard puts US English back even
        // when a check fails.
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        // Only the A2 and A3 flights fall inside the period, because it includes its end dates and
        // excludes the days just outside them.
        openWindow({"insert into flightlog (fltDate, fltAirline) values ('2008-12-31', 'A1')",
                    "insert into flightlog (fltDate, fltAirline) values ('2009-01-01', 'A2')",
                    "insert into flightlog (fltDate, fltAirline) values ('2009-12-31', 'A3')",
                    "insert into flightlog (fltDate, fltAirline) values ('2010-01-01', 'A4')"});
        // The window must be active for setFocus and the key presses to reach the fields.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        // Return converts and selects; the key is not swallowed (it views the report, which has no column yet).
        t->prompts->choosePopup(-1);
        // The date is typed key by key, so the field sees the same input a user's typing would
        // give.
        w->startDate->setFocus();
        QTest::keyClicks(w->startDate, start);
        QTest::keyClick(w->startDate, Qt::Key_Return);
        // Return rewrites the date in the locale's long-year form and selects all of it. The
        // single message is the no-column report that the same Return ran.
        QCOMPARE(w->startDate->text(), startShown);
        QCOMPARE(w->startDate->selectedText(), startShown);
        QCOMPARE(t->prompts->messages.size(), 1);
        t->prompts->clear();

        // Leaving the field converts it too; an empty field stays empty.
        w->endDate->setFocus();
        // The end date is typed and then focus moves away without Return, so leaving the field is
        // the only trigger for conversion.
        QTest::keyClicks(w->endDate, end);
        w->airlinesQ->setFocus();
        QCOMPARE(w->endDate->text(), endShown);
        // Tabbing out of the empty title field must leave it empty.
        w->reportTitle->setFocus();
        QTest::keyClick(w->reportTitle, Qt::Key_Tab);
        QVERIFY(w->reportTitle->text().isEmpty());

        // While the period is off its dates are ignored; ticked, the report holds the 2009 flights.
        chooseHeadings({"Airline"});
        // The filter admits all four added flights, so only the period decides which ones appear.
        w->airlinesQ->setText(QStringLiteral("A1,A2,A3,A4"));
        w->viewReport->click();
        // With the period off, all four flights are listed whatever the dates say.
        QCOMPARE(w->reportList->listCount(), 4);
        QTest::mouseClick(w->specificPeriod, Qt::LeftButton);
        QVERIFY(w->periodBox->isEnabled());
        w->viewReport->click();
        // Ticked, the period keeps only the 2009 flights.
        QCOMPARE(listRows(), (QStringList{"A2", "A3"}));

        // Clearing the box greys only the frame.
        QTest::mouseClick(w->specificPeriod, Qt::LeftButton);
        // Only the frame reports disabled; the date field and its label inside it still report
        // enabled.
        QVERIFY(!w->periodBox->isEnabled());
        QVERIFY(w->startDate->isEnabled());
        QVERIFY(w->StaticText1->isEnabled());
    }

    // Every caption of the first page shows whole in its control: the labels, and each row of the
    // sort-direction popups.
    void captionsShowWhole()
    {
        openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (QLabel *label : w->findChildren<QLabel *>()) {
            // Only labels on the first page or directly on the central widget are checked.
            if (!w->TabPanel1->widget(0)->isAncestorOf(label) && label->parentWidget() != w->centralWidget())
                continue;
            // Wrapped, empty and hidden labels are skipped, since none of them can cut off a
            // single line of text.
            if (label->wordWrap() || label->text().isEmpty() || !label->isVisible())
                continue;
            // The labels are right-aligned: the caption's ink must start inside the label.
            const QFontMetrics metrics = label->fontMetrics();
            // The ink width is the advance minus any positive left bearing of the bounding box. It
            // must fit the label's contents rectangle.
            const int ink = metrics.horizontalAdvance(label->text()) - qMax(0, metrics.boundingRect(label->text()).left());
            QVERIFY2(ink <= label->contentsRect().width(), qPrintable(label->objectName() + ": " + label->text()));
        }
        // The report's headings, and a total's label alone in column 0, whether all eight columns are
        // chosen or one of them is wide.
        for (const QStringList &captions :
             {QStringList{"Destination City", "Flight Miles", "Scheduled Departure Time", "Arrival City Name",
                          "Frequent Flyer Miles", "Class Name (Fare Basis)", "Registration Number", "Aircraft Type Name"},
              QStringList{"Destination City", "Flight Miles", " ", " ", " ", " ", " ", " "}}) {
            // The first set uses eight long captions. The second chooses two and blanks the rest,
            // so the same caption is tried with different column widths.
            chooseHeadings(captions);
            w->viewReport->click();
            QHeaderView *header = w->reportList->horizontalHeader();
            // The header margin is applied on both sides of a heading.
            const int headingMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int c = 0; c < 8; ++c)
                QVERIFY2(header->fontMetrics().horizontalAdvance(w->reportList->heading(c)) + headingMargin
                             <= header->sectionSize(c),
                         qPrintable(w->reportList->heading(c)));
            // The flight total row is located by its label. It must come after at least one flight
            // row.
            const int total = int(listRows().indexOf(QRegularExpression("^Total Flight Miles:.*")));
            QVERIFY(total > 0);
            const QRect cell = w->reportList->visualRect(w->reportList->model()->index(total, 0));
            // A cell loses the focus frame margin plus one pixel on each side.
            const int cellMargin = 2 * (w->reportList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            QVERIFY2(w->reportList->fontMetrics().horizontalAdvance(w->reportList->cell(total, 0)) + cellMargin <= cell.width(),
                     qPrintable(w->reportList->cell(total, 0)));
        }

        for (QComboBox *popup : {w->sortDir1, w->sortDir2}) {
            QStyleOptionComboBox option;
            option.initFrom(popup);
            option.frame = true;
            // The room is the edit area of a framed combo box, less 2 pixels. Every item must fit
            // inside it.
            const int room =
                popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup).width() - 2;
            for (int i = 0; i < popup->count(); ++i)
                QVERIFY2(popup->fontMetrics().horizontalAdvance(popup->itemText(i)) <= room,
                         qPrintable(popup->objectName() + ": " + popup->itemText(i)));
        }
    }

    void dateTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("SQL date") << "2009-03-04" << "3/4/2009";
        // Text that is not a date stays exactly as typed, and an empty field stays empty.
        QTest::newRow("no date stays as typed") << "next week" << "next week";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }

    void dateTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        openWindow();
        w->endDate->setText(typed);
        // Tabbing out of the field triggers the conversion.
        QTest::keyClick(w->endDate, Qt::Key_Tab);
        QCOMPARE(w->endDate->text(), shown);
    }

    void codeMenuAndPickBack_data()
    {
        // lookupRow is the entry the code window's lookup popup must start on. before and after
        // are the field's text around the pick.
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<int>("lookupRow");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("closeReports");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("airline into an empty field") << "airlinesQ" << "Add Airline Code..." << "airlineWindow" << 0
                                                     << "British" << "BA" << "" << false << "BA";
        // The picked code is joined to earlier text with a comma, and a comma is not doubled when
        // the text already ends with one. "ORD, " ends with a space, so a comma is added after it.
        QTest::newRow("airline after a code") << "airlinesQ" << "Add Airline Code..." << "airlineWindow" << 0 << "British"
                                              << "BA" << "AA" << false << "AA,BA";
        QTest::newRow("airline after a comma") << "airlinesQ" << "Add Airline Code..." << "airlineWindow" << 0
                                               << "British" << "BA" << "AA," << false << "AA,BA";
        QTest::newRow("departure city") << "fromCitiesQ" << "Add City Code..." << "airportWindow" << 1 << "London" << "LHR"
                                        << "JFK" << false << "JFK,LHR";
        QTest::newRow("arrival city") << "toCitiesQ" << "Add City Code..." << "airportWindow" << 1 << "Frank" << "FRA"
                                      << "ORD, " << false << "ORD, ,FRA";
        QTest::newRow("class") << "classesQ" << "Add Class Code..." << "classesWindow" << 0 << "J" << "J" << "Y," << false
                               << "Y,J";
        QTest::newRow("aircraft") << "aircraftQ" << "Add Aircraft Code..." << "aircraftWindow" << 2 << "Boeing" << "77W"
                                  << "320" << false << "320,77W";
        // The reports window is closed before the pick. The pick then opens a new reports window
        // whose field holds only the picked code.
        QTest::newRow("reports closed meanwhile: a new window") << "toCitiesQ" << "Add City Code..." << "airportWindow" << 1
                                                                << "Frank" << "FRA" << "ORD" << true << "FRA";
        // clang-format on
    }

    void codeMenuAndPickBack()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, item);
        QFETCH(QString, windowName);
        QFETCH(int, lookupRow);
        QFETCH(QString, search);
        QFETCH(QString, code);
        QFETCH(QString, before);
        QFETCH(bool, closeReports);
        QFETCH(QString, after);
        openWindow();
        auto *field = w->findChild<QLineEdit *>(fieldName);
        field->setText(before);

        // A dismissed menu opens nothing.
        t->prompts->choosePopup(-1);
        // Emitting the signal stands in for a right-click. The menu's answer comes from the queued
        // prompt, so the dismissed menu must create no code window.
        emit field->customContextMenuRequested(QPoint(4, 4));
        QCOMPARE(t->prompts->shown.last(), item);
        QVERIFY(!qApp->findChild<CodeWindow *>());

        t->prompts->choosePopup(0);
        emit field->customContextMenuRequested(QPoint(4, 4));
        CodeWindow *codes = nullptr;
        // The code window is found among the top-level widgets by the object name the data row
        // expects.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == windowName)
                codes = qobject_cast<CodeWindow *>(top);
        QVERIFY(codes);
        // The guard clears when the pick destroys the code window, which the wait after the
        // double-click relies on.
        QPointer<CodeWindow> alive(codes);
        // caller holds the name of the field the menu came from; it is how the pick finds its way
        // back.
        QCOMPARE(codes->caller, fieldName);
        QCOMPARE(codes->lookupItem->currentIndex(), lookupRow);
        QVERIFY(codes->isVisible());
        // Focus reaches the search field only after the window is shown, so the check retries.
        QTRY_VERIFY(codes->lookupValue->hasFocus());

        if (closeReports) {
            w->close();
            QTRY_VERIFY(!w);
        }
        // A "begins with" search on the row's text lists candidates, and the row whose code column
        // holds the expected code is picked.
        codes->lookupCondition->setCurrentIndex(codes->lookupCondition->findText(QStringLiteral("begins with")));
        codes->lookupValue->setText(search);
        codes->lookupButton->click();
        const int row = int(listColumn(codes->resultList, codes->description().codeColumn).indexOf(code));
        QVERIFY(row >= 0);
        codes->resultList->setListIndex(row);
        // The double-click picks the row and closes the code window.
        codes->resultDoubleClick(row);
        QTRY_VERIFY(!alive);
        // The window is looked up again because it may be a new instance when the original was
        // closed.
        w = WindowRegistry::existing<reportsWindow>();
        QVERIFY(w);
        field = w->findChild<QLineEdit *>(fieldName);
        QCOMPARE(field->text(), after);
        // The cursor is left at the end of the updated text.
        QCOMPARE(field->cursorPosition(), int(after.size()));
    }

    void titleMenuWritesNothing()
    {
        openWindow();
        t->prompts->choosePopup(0);
        // The title field's menu also offers a class code window, with reportTitle as its caller.
        emit w->reportTitle->customContextMenuRequested(QPoint(4, 4));
        QCOMPARE(t->prompts->shown.last(), QStringLiteral("Add Class Code..."));
        CodeWindow *codes = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("classesWindow"))
                codes = qobject_cast<CodeWindow *>(top);
        QVERIFY(codes);
        QCOMPARE(codes->caller, QStringLiteral("reportTitle"));
        QCOMPARE(codes->lookupItem->currentIndex(), 0);
        QVERIFY(codes->resultList->listCount() > 0);
        codes->resultList->setListIndex(0);
        codes->resultDoubleClick(0);
        // Picking for the title leaves the code window open and writes nothing into the title or
        // any filter.
        QVERIFY(codes->isVisible());
        QVERIFY(w->reportTitle->text().isEmpty());
        for (QLineEdit *field : {w->airlinesQ, w->fromCitiesQ, w->toCitiesQ, w->classesQ, w->aircraftQ})
            QVERIFY(field->text().isEmpty());
    }

    void exports()
    {
        openWindow();
        // The fixed clock makes the suggested file names and the generated line predictable.
        t->clock->current = QDateTime(QDate(2026, 12, 13), QTime(14, 5));
        chooseHeading(0, QStringLiteral("Airline"));
        // Names of code tables are written in full.
        chooseHeading(1, QStringLiteral("Departure City Name"));
        chooseHeading(2, QStringLiteral("Flight Miles"));
        chooseHeading(3, QStringLiteral("Flight Date"));
        w->airlinesQ->setText(QStringLiteral("LH"));
        w->viewReport->click();

        // Cancel writes nothing and shows nothing.
        t->prompts->chooseFile(QString());
        // The save dialog is answered with an empty path, which is treated as a cancel. The name
        // it suggested is still recorded.
        w->exportUserSelecRpt->click();
        // The suggested user report name is "UserRept", then the month and day digits, then the
        // time in 12-hour form, so 14:05 reads "205 PM".
        QCOMPARE(t->prompts->fileDialogStarts.last(), QStringLiteral("UserRept1213-205 PM.txt"));
        QVERIFY(t->prompts->messages.isEmpty());

        const QString generated = QStringLiteral("Generated by Moonvale Vexa on Sunday, December 13, 2026");
        const QString path = t->path(QStringLiteral("user.txt"));
        t->prompts->chooseFile(path);
        w->exportUserSelecRpt->click();
        QCOMPARE(t->prompts->messages, QStringList{"File written"});
        // The file holds the query, the generated line and a blank line, then tab-separated
        // headings and rows for the four chosen columns only. The blank separator row is written
        // as three tabs.
        QCOMPARE(QString::fromUtf8(readFile(path)), w->myQuery + "\n" + generated
                                                        + "\n\nAirline\tDeparture City Name\tFlight Miles\tFlight Date\n"
                                                          "LH\tFrankfurt\t4,336\t3/5/2023\nLH\tChicago\t4,336\t4/1/2023\n"
                                                          "\t\t\t\nTotal Flight Miles:\t\t8,672\t\n");

        w->reportTitle->setText(QStringLiteral("Lufthansa flights"));
        t->prompts->chooseFile(path);
        w->exportUserSelecRpt->click();
        // With a title set, the file starts with the title.
        QVERIFY(readFile(path).startsWith("Lufthansa flights\n"));

        // The statistical page writes its whole list under the report's title.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The statistical report is written under the UK locale, which changes the date in the
        // generated line.
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        w->TabPanel1->setCurrentIndex(1);
        w->reportsPopup->setCurrentIndex(9);
        t->prompts->chooseFile(path);
        w->exportStatRpt->click();
        // The suggested name adds the chosen report's index as two digits, 09, and the time here
        // reads 1405.
        QCOMPARE(t->prompts->fileDialogStarts.last(), QStringLiteral("StatRept09-1213-1405.txt"));
        const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 5),
                 (QStringList{"Routes Flown by Distance", "Generated by Moonvale Vexa on Sunday, 13 December 2026", "",
                              "Route\tFrom\tTo\tMiles\tKilometers", "ORD - FRA\tChicago\tFrankfurt\t4336\t6978"}));
        // Four header lines plus one line per list row, plus the empty string after the final
        // newline, give 5 + the list's row count.
        QCOMPARE(lines.size(), 5 + w->statList->listCount());
        QVERIFY(lines.last().isEmpty());
    }
};

QTEST_MAIN(TestReportsWindow)
#include "tst_reportswindow.moc"
