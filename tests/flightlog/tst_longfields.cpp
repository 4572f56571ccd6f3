// The flight window with values longer than a plain line edit holds: Save writes back a stored
// value it did not change exactly as it was, and a remarks box holding one very long word saves
// in time linear in the word's length.

#include "apptest.h"
#include "controls/listbox.h"
#include "dbfixtures.h"
#include "shownflight.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestLongFields : public FlightWindowTest
{
    Q_OBJECT

    // Sets the columns of the first flight as the statement's assignments say, lists the flights
    // anew and selects that flight, with the window painted after it. Gives the milliseconds from
    // the listing to the painting.
    qint64 changeFirstFlight(const QString &assignments)
    {
        alter(t->databasePath(), {"update flightlog set " + assignments + " where rowid = (select min(rowid) from flightlog)"});
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(control<QPushButton>("FindAll"), Qt::LeftButton);
        const qint64 first = committedRows(t->databasePath(), "select min(rowid) from flightlog").value(0).toLongLong();
        int row = 0;
        while (row < list->listCount() && list->rowKey(row) != first)
            ++row;
        list->setListIndex(row);
        w->repaint();
        const qint64 ms = timer.elapsed();
        if (shownFlightRowid(w) != first)
            qWarning("the first flight is not shown");
        return ms;
    }

    // Milliseconds that Save of the selected flight takes, with the window painted after it.
    qint64 timedSave()
    {
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(control<QPushButton>("SaveRec"), Qt::LeftButton);
        w->repaint();
        return timer.elapsed();
    }

private slots:
    void longValuesSavedWhole()
    {
        openWindow();
        changeFirstFlight("aircraftRegNum = replace(hex(zeroblob(20000)), '0', 'r'), "
                          "fltSeat = replace(hex(zeroblob(20000)), '0', 's') || 'x', "
                          "fltNum = replace(hex(zeroblob(20001)), '0', '1'), "
                          "fltClass = replace(hex(zeroblob(20001)), '0', 'c') || 'x'");
        const QString sql = "select length(aircraftRegNum), aircraftRegNum, length(fltSeat), fltSeat, length(fltNum), fltNum, "
                            "length(fltClass), fltClass from flightlog order by rowid";
        const QStringList before = committedRows(t->databasePath(), sql);
        QVERIFY(before.first().startsWith("40000|"));
        QCOMPARE(shownFlightRowid(w), committedRows(t->databasePath(), "select min(rowid) from flightlog").value(0).toLongLong());
        timedSave();
        QCOMPARE(committedRows(t->databasePath(), sql), before);
    }

    // Remarks of one word four times as long take about four times as long to show and save, not
    // sixteen.
    void longWordRemarksInLinearTime()
    {
        openWindow();
        control<QTabWidget>("TabPanel1")->setCurrentIndex(1); // the page with the remarks
        QVERIFY(control("Remarks")->isVisible());
        qint64 small = changeFirstFlight("remarks = replace(hex(zeroblob(25000)), '0', 'w')");
        small += timedSave();
        qint64 large = changeFirstFlight("remarks = replace(hex(zeroblob(100000)), '0', 'w')");
        large += timedSave();
        QCOMPARE(committedRows(t->databasePath(),
                               "select length(remarks) from flightlog where rowid = " + QString::number(shownFlightRowid(w))),
                 QStringList("200000"));
        QVERIFY2(large < 8 * std::max<qint64>(small, 50), qPrintable(QString("%1 ms, then %2 ms").arg(small).arg(large)));
    }
};

QTEST_MAIN(TestLongFields)
#include "tst_longfields.moc"
