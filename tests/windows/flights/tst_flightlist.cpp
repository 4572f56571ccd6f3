// The flight list: its rows and keys, Find All, the category filter, sorting by a heading,
// shading, and stepping through the flights from the menu and the keyboard.

#include "apptest.h"
#include "base/dateforms.h"
#include "controls.h"
#include "controls/listbox.h"
#include "data/flights/flightlisting.h"
#include "dbfixtures.h"
#include "newconnections.h"
#include "shownflight.h"
#include "turncounter.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace {

// The flights of the fixture by date, newest first, with their flight numbers.
const QStringList kNewestFirst = {"2023-05-01", "2023-04-01", "2023-03-05", "2023-02-20", "2023-01-16", "2022-12-24"};

// A progress handler for every step of SQLite's machine that interrupts the statement at the given
// step (none: it only counts them).
struct Interrupt
{
    int at = -1;
    int steps = 0;
    static int step(void *self)
    {
        auto *interrupt = static_cast<Interrupt *>(self);
        return ++interrupt->steps == interrupt->at ? 1 : 0;
    }
};

// Slows the rows of a listing after its first rows (those of statements beginning with "select
// fltDate" on the connections opened meanwhile): the first of them waits until shown is set (at
// most a few seconds), then every `every`th sleeps `ms`. Notes whether any of them was read on the
// application's thread.
class SlowRest
{
public:
    SlowRest(const std::atomic<bool> &shown, int every, int ms)
        : m_rows([this, &shown, every, ms](sqlite3_stmt *statement) {
              const char *sql = sqlite3_sql(statement);
              if (!sql || std::strncmp(sql, "select fltDate", 14) != 0)
                  return;
              const int row = ++m_read;
              if (row <= FlightListing::Rows::kFirstRows)
                  return;
              if (QThread::currentThread() == qApp->thread())
                  onAppThread = true;
              for (int wait = 0; !shown && wait < 500; ++wait)
                  QThread::msleep(10);
              if (row % every == 0)
                  QThread::msleep(ms);
          })
    {
    }
    std::atomic<bool> onAppThread = false;

private:
    std::atomic<int> m_read = 0;
    RowsOnNewConnections m_rows;
};

} // namespace

class TestFlightList : public FlightWindowTest
{
    Q_OBJECT

    ListBox *catList = nullptr;
    QLineEdit *status = nullptr;

    // The window in 24-hour time, with the category list and the status line.
    void openWindow(bool withFlights = true)
    {
        FlightWindowTest::openWindow(QStringLiteral("24"), withFlights);
        QVERIFY(w);
        catList = w->findChild<ListBox *>("CatList");
        status = w->findChild<QLineEdit *>("statusMsg");
        QVERIFY(catList && status);
    }

    QString formText(const char *name) const { return w->findChild<QLineEdit *>(name)->text(); }

    void clickRow(ListBox *box, int row)
    {
        const QRect rect = box->visualRect(box->model()->index(row, 0));
        QVERIFY(rect.isValid());
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, rect.center());
    }

    void clickHeading(ListBox *box, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *header = box->horizontalHeader();
        const QPoint pos(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, pos);
    }

    void chooseCategory(const QString &category)
    {
        const int row = listColumn(catList, 0).indexOf(category);
        QVERIFY(row >= 0);
        clickRow(catList, row);
        QCOMPARE(catList->text(), category);
    }

    void activate()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private slots:
    // A listing the database refuses keeps the rows; the count still shows and row 0 is selected.
    void refusedListingKeepsTheRows()
    {
        openWindow();
        auto *list = w->findChild<ListBox *>("queryListing");
        list->setListIndex(3);
        status->clear();
        // The list's columns are refused; the count reads only the category.
        QVERIFY(t->db().execute("alter table flightlog rename column aircraftRegNum to registration"));
        chooseCategory("Business");
        QCOMPARE(list->listCount(), kNewestFirst.size());
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(status->text(),
                 QString::number(
                     t->db().select("select count(*) from flightlog where fltCategory = 'Business'")->idxField(1).integerValue())
                     + " records found");
    }

    // When the count is refused too, nothing changes: no row is selected anew.
    void refusedListingAndCountChangeNothing()
    {
        openWindow();
        auto *list = w->findChild<ListBox *>("queryListing");
        list->setListIndex(3);
        const qint64 shown = shownFlightRowid(w);
        status->setText("before");
        QVERIFY(t->db().execute("alter table flightlog rename column fltCategory to category"));
        chooseCategory("Business");
        QCOMPARE(list->listCount(), kNewestFirst.size());
        QCOMPARE(list->listIndex(), 3);
        QCOMPARE(shownFlightRowid(w), shown);
        QCOMPARE(status->text(), QString("before"));
    }

    // A listing that fails part-way through its rows keeps the rows shown before, also when it
    // failed after its first rows had replaced them.
    void listingFailingAfterSomeRowsKeepsTheRows_data()
    {
        QTest::addColumn<int>("added");
        // clang-format off
        QTest::newRow("within the first rows") << 0;
        QTest::newRow("after the first rows") << 3 * FlightListing::Rows::kFirstRows;
        // clang-format on
    }
    void listingFailingAfterSomeRowsKeepsTheRows()
    {
        QFETCH(int, added);
        openWindow();
        if (added > 0) {
            QVERIFY(t->db().execute(QString("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                            "insert into flightlog (fltDate, fltNum) select date('2030-01-01', i || ' days'), i "
                                            "from n")
                                        .arg(added)));
            QVERIFY(t->db().commit());
            w->FindAll_Action();
        }
        list->setListIndex(2);
        const QStringList before = listColumn(list, 2);
        // SQLite's steps for the listing of a press on the date heading, then that press
        // interrupted half-way through them.
        const FlightListing::Request oldestFirst = FlightListing::everyFlight(*FlightListing::headingOrder(0, false));
        Interrupt counting;
        sqlite3_progress_handler(t->db().handle(), 1, &Interrupt::step, &counting);
        QVERIFY(FlightListing::Rows(t->db(), oldestFirst).read());
        sqlite3_progress_handler(t->db().handle(), 0, nullptr, nullptr);
        // The press lists on a connection of its own: the first one opened is interrupted, the
        // one that lists the rows again runs on. Only the listing's own steps count.
        const int halfWay = counting.steps / 2;
        std::atomic<int> steps = 0;
        std::atomic<sqlite3 *> listing = nullptr;
        {
            const ProgressOnNewConnections interrupt(
                [&](sqlite3 *db) {
                    if (!runsStatement(db, "select fltDate"))
                        return true;
                    sqlite3 *none = nullptr;
                    listing.compare_exchange_strong(none, db);
                    return listing != db || ++steps != halfWay;
                },
                1);
            w->queryListing_HeaderPressed(0, false);
        }
        QVERIFY(halfWay > 0 && steps >= halfWay);
        QCOMPARE(listColumn(list, 2), before);
        QCOMPARE(list->listCount(), kNewestFirst.size() + added);
    }

    // Whatever type a value is stored with, its cell reads as a record set gives it; times are cut
    // to their first five characters.
    void cellsOfEveryStoredType_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("number"); // the value in fltNum
        QTest::addColumn<QString>("time");   // the value in fromActual
        QTest::newRow("integer") << QVariant(qint64(123456)) << "123456"
                                 << "12345";
        // clang-format off
        QTest::newRow("real") << QVariant(0.1) << "0.1" << "0.1";
        QTest::newRow("large real") << QVariant(1e21) << "1.0e+21" << "1e+21"; // text as SQLite stores it; a real
        QTest::newRow("blob") << QVariant(QByteArray("08:15:00")) << "08:15:00" << "08:15";
        QTest::newRow("text") << QVariant("23:59:00") << "23:59:00" << "23:59";
        QTest::newRow("short text") << QVariant("7") << "7" << "7";
        // clang-format on
        const QString accents = QString::fromUtf8("\xc3\xa4"
                                                  "1:2\xc3\xa9"
                                                  ":00"); // "ä1:2é:00"
        QTest::newRow("accents") << QVariant(accents) << accents << accents.left(5);
        // clang-format off
        QTest::newRow("beyond the BMP") << QVariant(QString::fromUtf8("\xf0\x9f\x9b\xa9 12:00")) << QString::fromUtf8("\xf0\x9f\x9b\xa9 12:00")
                                        << QString::fromUtf8("\xf0\x9f\x9b\xa9 12");
        QTest::newRow("long text") << QVariant(QString(300, QChar(u'x'))) << QString(300, QChar(u'x')) << "xxxxx";
        // clang-format on
    }
    void cellsOfEveryStoredType()
    {
        QFETCH(QVariant, stored);
        openWindow();
        QVERIFY(
            t->db().execute("insert into flightlog (fltDate, fltNum, fromActual, fromCity) values ('2030-01-01', ?, ?, 'LHR')",
                            {stored, stored}));
        QVERIFY(t->db().commit());
        w->FindAll_Action();
        QCOMPARE(list->cell(0, 0), QString("2030-01-01"));
        QTEST(list->cell(0, 2), "number");
        QTEST(list->cell(0, 5), "time");
        QCOMPARE(list->cell(0, 4), QString()); // NULL
        QCOMPARE(list->cell(0, 3), QString("LHR"));
    }

    // Each row keeps its flight's rowid as its key and in the hidden column; the cells come from
    // the database as stored, times cut to hours and minutes.
    void rowsAndKeys()
    {
        openWindow();
        auto rs = t->db().select("select rowid from flightlog order by fltDate desc");
        QVERIFY(rs);
        for (int row = 0; !rs->eof(); rs->moveNext(), ++row) {
            QCOMPARE(list->rowKey(row), rs->idxField(1).integerValue());
            QCOMPARE(list->cell(row, 9), rs->idxField(1).stringValue());
        }
        QCOMPARE(listColumn(list, 0), kNewestFirst);
        // 2023-04-01 LH 431 ORD-FRA, departed 23:59, arrived 00:30; the NULL times show empty.
        QCOMPARE(QStringList({list->cell(1, 1), list->cell(1, 2), list->cell(1, 3), list->cell(1, 4), list->cell(1, 5),
                              list->cell(1, 6), list->cell(1, 7), list->cell(1, 8)}),
                 (QStringList{"LH", "431", "ORD", "FRA", "23:59", "00:30", "77W", "D-ABYB"}));
        QCOMPARE(list->cell(5, 5), QString());
        QCOMPARE(list->cell(5, 7), QString());
    }

    void selectingARowLoadsItsFlight()
    {
        openWindow();
        clickRow(list, 3);
        QCOMPARE(list->listIndex(), 3);
        QCOMPARE(formText("fltNum"), QString("117"));
        QCOMPARE(formText("FromCity"), QString("LHR"));
        QCOMPARE(shownFlightRowid(w), list->rowKey(3));
        for (const char *button : {"AddRec", "SaveRec", "DeleteRec", "findRecs"})
            QVERIFY2(w->findChild<QPushButton *>(button)->isEnabled(), button);
    }

    // Find All lists every flight again and keeps the selected position.
    void findAllKeepsThePosition_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("flightsRemoved");
        QTest::addColumn<int>("expected");
        // clang-format off
        QTest::newRow("fourth row") << 3 << 0 << 3;
        QTest::newRow("last row") << 5 << 0 << 5;
        QTest::newRow("first row") << 0 << 0 << 0;
        QTest::newRow("no row") << -1 << 0 << 0;
        QTest::newRow("list now shorter") << 5 << 2 << 0;
        QTest::newRow("same position, other flight") << 2 << 1 << 2;
        // clang-format on
    }

    void findAllKeepsThePosition()
    {
        QFETCH(int, selected);
        QFETCH(int, flightsRemoved);
        QFETCH(int, expected);
        openWindow();
        list->setListIndex(selected);
        if (flightsRemoved) {
            QVERIFY(t->db().execute(QString("delete from flightlog where rowid in (select rowid from flightlog order by "
                                            "fltDate limit %1)")
                                        .arg(flightsRemoved)));
            QVERIFY(t->db().commit());
        }
        w->findChild<QPushButton *>("FindAll")->click();
        QCOMPARE(list->listCount(), 6 - flightsRemoved);
        QCOMPARE(list->listIndex(), expected);
        QCOMPARE(shownFlightRowid(w), list->rowKey(expected));
        QCOMPARE(formText("fltDate"), DateForms::abbreviatedDate(QDate::fromString(list->cell(expected, 0), Qt::ISODate)));
        QCOMPARE(status->text(), QString("%1 records found").arg(6 - flightsRemoved));
        // The flight shown can be changed and saved at once.
        QVERIFY(w->findChild<QPushButton *>("SaveRec")->isEnabled());
        QVERIFY(w->findChild<QPushButton *>("AddRec")->isEnabled());
    }

    // A category lists its flights (the stored text must match exactly); "All" lists every flight.
    void categoryFilter_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("dates");
        // clang-format off
        QTest::newRow("Business") << "Business" << QStringList{"2023-01-16"};
        QTest::newRow("apostrophe") << "O'Hare Trips" << QStringList{"2023-03-05"};
        QTest::newRow("value holding 'order'") << "Border" << QStringList{"2023-04-01"};
        QTest::newRow("Personal") << "Personal" << QStringList{"2022-12-24"};
        QTest::newRow("All") << "All" << kNewestFirst;
        // clang-format on
    }

    void categoryFilter()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, dates);
        openWindow();
        chooseCategory(category);
        QCOMPARE(listColumn(list, 0), dates);
        QCOMPARE(status->text(), QString("%1 records found").arg(dates.size()));
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(shownFlightRowid(w), list->rowKey(0));

        // Find All lists every flight and leaves the filter as it was.
        w->FindAll_Action();
        QCOMPARE(listColumn(list, 0), kNewestFirst);
        QCOMPARE(catList->text(), category);
    }

    void categoryWithoutFlightsEmptiesTheForm()
    {
        openWindow();
        QVERIFY(t->db().execute("insert into categories values ('Empty','')"));
        catList->addRow({"Empty"});
        chooseCategory("Empty");
        QCOMPARE(list->listCount(), 0);
        QCOMPARE(status->text(), QString("0 records found"));
        QCOMPARE(formText("fltDate"), QString());
        QCOMPARE(shownFlightRowid(w), qint64(0));
    }

    void headingSortsAndTheOrderCarriesOn()
    {
        openWindow();
        // Airline ascending; the selection is on the first row of the new order.
        clickHeading(list, 1);
        QCOMPARE(w->listOrder(), (FlightListing::Order{FlightColumns::fltAirline, false}));
        QCOMPARE(listColumn(list, 1), (QStringList{"BA", "BA", "BA", "BA", "LH", "LH"}));
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(status->text(), QString("6 records found"));

        // Shift sorts descending; a second press without Shift is ascending again, never toggled.
        clickHeading(list, 2, Qt::ShiftModifier);
        QCOMPARE(w->listOrder(), (FlightListing::Order{FlightColumns::fltNum, true}));
        QCOMPARE(listColumn(list, 2), (QStringList{"903", "902", "7", "431", "430", "117"}));
        clickHeading(list, 2);
        clickHeading(list, 2);
        QCOMPARE(w->listOrder(), (FlightListing::Order{FlightColumns::fltNum, false}));

        // The order holds for Find All and for a category choice.
        clickHeading(list, 3, Qt::ShiftModifier);
        w->FindAll_Action();
        QCOMPARE(listColumn(list, 3), (QStringList{"ORD", "LHR", "LHR", "JFK", "FRA", "FRA"}));
        chooseCategory("All");
        QCOMPARE(listColumn(list, 3), (QStringList{"ORD", "LHR", "LHR", "JFK", "FRA", "FRA"}));
    }

    // A code stored in small letters sorts with the same code in capitals, under either heading
    // order: one airline, airport or aircraft type is not listed in two places.
    void headingSortsCodesInEitherCaseTogether()
    {
        openWindow();
        alter(t->databasePath(), {"insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, aircraftCode) "
                                  "values ('2023-06-01', 'ba', '1', 'fra', 'Jfk', '77w')"});
        w->FindAll_Action();
        const auto keys = [this](int column) {
            QStringList keys;
            for (const QString &cell : listColumn(list, column))
                keys << cell.toUpper();
            return keys;
        };
        clickHeading(list, 1);
        QCOMPARE(keys(1), (QStringList{"BA", "BA", "BA", "BA", "BA", "LH", "LH"}));
        clickHeading(list, 3, Qt::ShiftModifier);
        QCOMPARE(keys(3), (QStringList{"ORD", "LHR", "LHR", "JFK", "FRA", "FRA", "FRA"}));
        clickHeading(list, 4);
        QCOMPARE(keys(4), (QStringList{"FRA", "FRA", "JFK", "JFK", "LHR", "LHR", "ORD"}));
        clickHeading(list, 7, Qt::ShiftModifier);
        QCOMPARE(keys(7), (QStringList{"77W", "77W", "77W", "77W", "320", "320", ""}));
    }

    // A heading press lists on a connection of its own and lets the windows paint, under the wait
    // cursor, before the first rows come back (SQLite sorts them all first); the old rows stay
    // meanwhile. A press or a category choice in one of those turns lists instead: the list ends
    // with its rows alone, complete, the first selected and shown in the form.
    void headingSortLetsTheWindowsPaint_data()
    {
        QTest::addColumn<QString>("meanwhile"); // "", "heading" (flight number, descending) or "category" (Border)
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("cells");
        // clang-format off
        QTest::newRow("alone") << "" << 1 << QStringList{"BA", "BA", "BA", "BA", "LH", "LH"};
        QTest::newRow("second press meanwhile") << "heading" << 2 << QStringList{"903", "902", "7", "431", "430", "117"};
        QTest::newRow("category chosen meanwhile") << "category" << 2 << QStringList{"431"};
        // clang-format on
    }
    void headingSortLetsTheWindowsPaint()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, column);
        QFETCH(QStringList, cells);
        openWindow();
        const QStringList before = listColumn(list, 2);
        bool oldRowsShown = false;
        TurnCounter turns([&](int turn) {
            if (turn > 1)
                return;
            oldRowsShown = listColumn(list, 2) == before;
            if (meanwhile == "heading")
                w->queryListing_HeaderPressed(2, true);
            else if (meanwhile == "category")
                catList->setListIndex(listColumn(catList, 0).indexOf("Border"));
        });
        clickHeading(list, 1);
        turns.stop();
        QVERIFY(turns.turns >= 1);
        QVERIFY(oldRowsShown);
        QVERIFY(turns.waitCursor);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(listColumn(list, column), cells);
        QCOMPARE(status->text(), QString("%1 records found").arg(cells.size()));
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(shownFlightRowid(w), list->rowKey(0));
        QCOMPARE(formText("fltNum"), list->cell(0, 2));
    }

    void headingPressKeepsTheCategory()
    {
        openWindow();
        QVERIFY(t->db().execute("update flightlog set fltCategory = 'O''Hare Trips' where fltNum in ('7', '902')"));
        QVERIFY(t->db().commit());
        chooseCategory("O'Hare Trips");
        QCOMPARE(list->listCount(), 3);
        clickHeading(list, 2, Qt::ShiftModifier);
        QCOMPARE(listColumn(list, 2), (QStringList{"902", "7", "430"}));
        QCOMPARE(status->text(), QString("3 records found"));
    }

    void hiddenColumnPressIsIgnored()
    {
        openWindow();
        w->queryListing_HeaderPressed(9, true);
        QCOMPARE(w->listOrder(), FlightListing::newestFirst());
        w->FindAll_Action();
        QCOMPARE(listColumn(list, 0), kNewestFirst);
    }

    void categoriesHeadingSelectsAll()
    {
        openWindow();
        chooseCategory("Border");
        clickHeading(catList, 0);
        QCOMPARE(catList->listIndex(), 0);
        QCOMPARE(listColumn(catList, 0), (QStringList{"All", "Business", "Personal", "O'Hare Trips", "Border"}));
        QCOMPARE(list->listCount(), 6);
    }

    void rowsAreShaded()
    {
        openWindow();
        for (int row = 0; row < 4; ++row)
            for (int column : {0, 8}) {
                const QColor colour = list->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
                QCOMPARE(colour, row % 2 == 0 ? QColor(0xDC, 0xDF, 0xFF) : QColor(Qt::white));
            }
    }

    // Next and Previous Flight wrap around; no selection counts as before the first row.
    void nextAndPrevious_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // clang-format off
        QTest::newRow("next") << "FlightNextFlight" << 2 << 3;
        QTest::newRow("next from the last") << "FlightNextFlight" << 5 << 0;
        QTest::newRow("next from none") << "FlightNextFlight" << -1 << 0;
        QTest::newRow("previous") << "FlightPreviousFlight" << 3 << 2;
        QTest::newRow("previous from the first") << "FlightPreviousFlight" << 0 << 5;
        QTest::newRow("previous from none") << "FlightPreviousFlight" << -1 << 5;
        // clang-format on
    }

    void nextAndPrevious()
    {
        QFETCH(QString, item);
        QFETCH(int, from);
        QFETCH(int, to);
        openWindow();
        activate();

        // From the menu.
        list->setListIndex(from);
        MenuBar1::shared()->refresh();
        QAction *action = MenuBar1::shared()->item(item);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(list->listIndex(), to);
        QCOMPARE(shownFlightRowid(w), list->rowKey(to));

        // From the keyboard in the list, once per press.
        list->setListIndex(from);
        list->setFocus();
        const Qt::Key key = item == "FlightNextFlight" ? Qt::Key_BracketRight : Qt::Key_BracketLeft;
        QTest::keyClick(list, key, Qt::ControlModifier);
        QCOMPARE(list->listIndex(), to);
        // Without Ctrl the bracket does nothing here.
        QTest::keyClick(list, key);
        QCOMPARE(list->listIndex(), to);
    }

    void nextAndPreviousOnShortLists()
    {
        openWindow(false);
        w->FlightNextFlight_Action();
        QCOMPARE(list->listIndex(), -1);
        w->FlightPreviousFlight_Action();
        QCOMPARE(list->listIndex(), -1);
        QTest::keyClick(list, Qt::Key_BracketRight, Qt::ControlModifier);
        QCOMPARE(list->listIndex(), -1);

        QVERIFY(t->db().execute("insert into flightlog (fltDate, fltNum) values ('2024-01-01', '1')"));
        w->FindAll_Action();
        w->FlightNextFlight_Action();
        QCOMPARE(list->listIndex(), 0);
        w->FlightPreviousFlight_Action();
        QCOMPARE(list->listIndex(), 0);
    }

    // A long listing lets the window paint while it fills. The old rows stay shown until the new
    // listing's first rows replace them all at once: no paint shows an empty list or old rows
    // mixed with new ones, and the first paint of the new listing comes before the rest of it is
    // read, with the wait cursor up. The window closed meanwhile goes once the fill has ended in
    // it, and is not painted after its close. The pauses come by
    // time, not by rows: reading the rest, fewer rows than a few thousand, is slowed here to take
    // long enough for more than one.
    void longListingPaintsWhileItFills()
    {
        openWindow();
        QVERIFY(t->db().execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                                "insert into flightlog (fltDate, fltNum) select date('2000-01-01', i || ' days'), i from n"));
        QVERIFY(t->db().commit());
        w->FindAll_Action();
        const int flights = 4006;
        QCOMPARE(list->listCount(), flights);
        const QString oldFirst = list->cell(0, 2);
        struct Paints : QObject
        {
            ListBox *list = nullptr;
            QList<QPair<int, QString>> shown; // rows and the first row's flight number at each paint
            std::atomic<bool> firstShown = false;
            bool waitCursor = true;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint) {
                    shown.append({list->listCount(), list->listCount() ? list->cell(0, 2) : QString()});
                    if (list->listCount() == FlightListing::Rows::kFirstRows)
                        firstShown = true;
                    if (list->listCount() < 4006)
                        waitCursor = waitCursor && QApplication::overrideCursor()
                                     && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                }
                return false;
            }
        } paints;
        paints.list = list;
        list->viewport()->installEventFilter(&paints);
        // Something asks for a repaint at every turn of the event loop; once the first rows have
        // been painted twice, the window is closed.
        QTimer repaint;
        connect(&repaint, &QTimer::timeout, list->viewport(), qOverload<>(&QWidget::update));
        bool closed = false;
        connect(&repaint, &QTimer::timeout, w, [&] {
            if (!closed && paints.shown.count({FlightListing::Rows::kFirstRows, list->cell(0, 2)}) >= 2)
                closed = w->close();
        });
        repaint.start(0);
        // Once the first rows are shown, reading the rest is slowed.
        {
            const SlowRest slow(paints.firstShown, 500, 40);
            // Oldest first: the fixture's flight of 2022 leads.
            w->queryListing_HeaderPressed(0, false);
        }
        repaint.stop();
        QVERIFY(closed);
        QVERIFY(w && !w->isVisible());
        list->viewport()->removeEventFilter(&paints);
        QCOMPARE(list->listCount(), flights);
        const QString newFirst = list->cell(0, 2);
        QVERIFY(newFirst != oldFirst);
        int whileFilling = 0;
        for (const auto &[rows, first] : std::as_const(paints.shown)) {
            QVERIFY2((rows == flights && first == oldFirst) || (rows == FlightListing::Rows::kFirstRows && first == newFirst),
                     qPrintable(QString("%1 rows, first %2").arg(rows).arg(first)));
            whileFilling += rows == FlightListing::Rows::kFirstRows;
        }
        QVERIFY2(whileFilling >= 2, qPrintable(QString::number(whileFilling)));
        QVERIFY(paints.waitCursor);
        QVERIFY(!QApplication::overrideCursor());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // A search whose matches lie far apart among many flights steps over many rows for each: the
    // rows after the first ones are read on a thread of their own too, while the windows paint at
    // many turns (each row read is slowed here). Once the first rows are painted, the first of them
    // is selected and its flight loads into the form meanwhile. The list ends complete and in
    // order, the first flight selected and shown in the form.
    void sparseSearchReadsApart()
    {
        openWindow();
        // One flight in 16 of 20,000 is a ZZ flight: 1,250 matches.
        QVERIFY(t->db().execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                                "insert into flightlog (fltDate, fltAirline, fltNum) select date('2000-01-01', i || ' days'), "
                                "case when i % 16 = 0 then 'ZZ' else 'XX' end, i from n"));
        QVERIFY(t->db().commit());
        std::atomic<bool> shown = false;
        int turnsWhileFilling = 0;
        // Turns while the first rows show at which the first row is selected and the form shows
        // its flight, and at which the form shows another flight than the selected row's.
        int firstInTheForm = 0, formAstray = 0;
        TurnCounter turns([&](int) {
            if (list->listCount() != FlightListing::Rows::kFirstRows)
                return;
            shown = true;
            ++turnsWhileFilling;
            const int selected = list->listIndex();
            firstInTheForm += selected == 0 && formText("fltNum") == list->cell(0, 2);
            formAstray += selected >= 0 && formText("fltNum") != list->cell(selected, 2);
        });
        {
            const SlowRest slow(shown, 1, 2);
            control<QPushButton>("findRecs")->click();
            control<QLineEdit>("fltAirline")->setText("ZZ");
            control<QPushButton>("doFind")->click();
            QVERIFY(!slow.onAppThread);
        }
        turns.stop();
        QVERIFY2(turnsWhileFilling >= 4, qPrintable(QString::number(turnsWhileFilling)));
        QVERIFY(firstInTheForm >= 1);
        QCOMPARE(formAstray, 0);
        QVERIFY(turns.waitCursor || turnsWhileFilling == 0);
        QCOMPARE(list->listCount(), 1250);
        QStringList numbers;
        for (int i = 20000; i > 0; i -= 16)
            numbers << QString::number(i);
        QCOMPARE(listColumn(list, 2), numbers);
        QCOMPARE(listColumn(list, 1), QStringList(1250, "ZZ"));
        QCOMPARE(status->text(), QString("1250 records found"));
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(shownFlightRowid(w), list->rowKey(0));
        QCOMPARE(formText("fltNum"), QString("20000"));
    }

    // New Flight and Delete Flight... follow Add and Delete.
    void menuItemsFollowTheButtons()
    {
        openWindow();
        activate();
        MenuBar1 &menus = *MenuBar1::shared();
        auto *add = w->findChild<QPushButton *>("AddRec");
        auto *del = w->findChild<QPushButton *>("DeleteRec");
        for (bool addOn : {true, false})
            for (bool deleteOn : {true, false}) {
                add->setEnabled(addOn);
                del->setEnabled(deleteOn);
                menus.refresh();
                QCOMPARE(menus.item("FileNewFlight")->isEnabled(), addOn);
                QCOMPARE(menus.item("EditDeleteFlight")->isEnabled(), deleteOn);
                QVERIFY(menus.item("FlightNextFlight")->isEnabled());
                QVERIFY(menus.item("FlightPreviousFlight")->isEnabled());
            }
    }

    void leavingTheCategoryListRecomputesTheMiles()
    {
        openWindow();
        activate();
        catList->setFocus();
        QTRY_VERIFY(catList->hasFocus());
        w->findChild<QLineEdit *>("ToCity")->setText("");
        w->findChild<QLineEdit *>("fltMiles")->setText("123");
        w->findChild<QLineEdit *>("fltNum")->setFocus();
        QTRY_COMPARE(formText("fltMiles"), QString("0"));
    }

    // An airline list typed while finding, keys and all: the listed flights, their count in the
    // status line, and the first of them in the form.
    void findByTypedAirlineList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found"); // flight numbers, newest first
        const QStringList all = {"903", "431", "430", "117", "902", "7"};
        // clang-format off
        QTest::newRow("two codes") << "ba, lh" << all;
        QTest::newRow("two codes, no blank") << "lh,ba" << all;
        QTest::newRow("one code and a comma") << "lh," << QStringList{"431", "430"};
        QTest::newRow("excluded first") << "<>lh" << QStringList{"903", "117", "902", "7"};
        QTest::newRow("excluded second") << "ba,<>lh" << QStringList();
        QTest::newRow("exclusion alone") << "<>" << all;
        QTest::newRow("unknown code") << "zz" << QStringList();
        // clang-format on
    }
    void findByTypedAirlineList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        openWindow();
        activate();
        w->findChild<QPushButton *>("findRecs")->click();
        auto *airline = w->findChild<QLineEdit *>("fltAirline");
        QTRY_VERIFY(airline->hasFocus());
        QTest::keyClicks(airline, typed);
        QTest::keyClick(airline, Qt::Key_Return);
        QCOMPARE(listColumn(list, 2), found);
        QCOMPARE(status->text(), QString::number(found.size()) + " records found");
        QCOMPARE(formText("fltNum"), found.value(0));
    }

    // A flight selected while finding fills the form with its values, and Do Find then lists exactly
    // the flights that hold each of them: codes in either case, every other value as stored. Run
    // over every flight of a log whose codes, numbers and seats come in either case or hold an
    // apostrophe.
    void findingBySelectedFlightListsItsLikes()
    {
        openWindow();
        alter(
            t->databasePath(),
            {"insert into flightlog values ('2023-06-01','ba','ab12','lhr','06:00:00','06:10:00','jfk','09:00:00',"
             "'09:05:00','2023-06-01','',3440,0,'y','1a','77w','g-abcd','Business')",
             "insert into flightlog values ('2023-06-01','BA','AB12','LHR','06:00:00','06:10:00','JFK','09:00:00',"
             "'09:05:00','2023-06-01','',3440,0,'Y','1A','77W','G-ABCD','Business')",
             "insert into flightlog values ('2023-06-02','Q''','O''1','ORD',NULL,'07:00:00','FRA',NULL,NULL,'2023-06-03','',0,0,"
             "'J','2''B','320','N''1','Personal')"});
        w->FindAll_Action();
        const QStringList searched = {"fltDate",       "fltAirline",   "fltNum",         "fromCity", "toCity",
                                      "fromScheduled", "fromActual",   "toScheduled",    "toActual", "fltClass",
                                      "fltSeat",       "aircraftCode", "aircraftRegNum", "toDate"};
        const QStringList codes = {"fltAirline", "fromCity", "toCity", "fltClass", "aircraftCode"};
        QMap<qint64, QStringList> flights;
        auto rs = t->db().select("select rowid," + searched.join(u',') + " from flightlog");
        QVERIFY(rs);
        const int toDate = searched.indexOf("toDate");
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int c = 0; c < searched.size(); ++c)
                values << rs->idxField(c + 2).stringValue();
            // A flight without an arrival date shows its departure date there, and is found by it.
            if (values[toDate].isEmpty())
                values[toDate] = values[0];
            flights.insert(rs->idxField(1).integerValue(), values);
        }
        const int count = list->listCount();
        QCOMPARE(count, int(flights.size()));
        for (int row = 0; row < count; ++row) {
            w->FindAll_Action();
            const qint64 key = list->rowKey(row);
            const QStringList chosen = flights.value(key);
            w->findChild<QPushButton *>("findRecs")->click();
            // Find... leaves the row selected: it is chosen anew.
            list->setListIndex(-1);
            list->setListIndex(row);
            w->findChild<QPushButton *>("doFind")->click();
            QList<qint64> expected;
            for (auto f = flights.cbegin(); f != flights.cend(); ++f) {
                bool like = true;
                for (int c = 0; c < searched.size() && like; ++c) {
                    if (chosen[c].isEmpty())
                        continue;
                    const Qt::CaseSensitivity cs = codes.contains(searched[c]) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                    like = chosen[c].compare(f.value()[c], cs) == 0;
                }
                if (like)
                    expected << f.key();
            }
            QList<qint64> found;
            for (int r = 0; r < list->listCount(); ++r)
                found << list->rowKey(r);
            std::sort(found.begin(), found.end());
            QVERIFY2(found == expected, qPrintable(QString::number(key) + ": " + chosen.join(u'|')));
            QCOMPARE(status->text(), QString::number(expected.size()) + " records found");
        }
    }
};

QTEST_MAIN(TestFlightList)
#include "tst_flightlist.moc"
