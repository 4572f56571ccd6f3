// Times typed into the flight form as people write them, on either clock: what Save stores, and
// how Save and Do Find refuse a time typed only in part instead of dropping it.

#include "apptest.h"
#include "controls/listbox.h"
#include "dbfixtures.h"
#include "windows/flights/timefield.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString incomplete(const QString &label, bool hours)
{
    return "Error\n\nThe " + label
           + (hours ? " has hours but no minutes: enter its minutes, or clear its hours"
                    : " has minutes but no hours: enter its hours, or clear its minutes")
           + " to leave it empty.";
}

} // namespace

class TestTypedTimes : public FlightWindowTest
{
    Q_OBJECT

    // The flight window, active, over the small log on that clock.
    void openActive(const QString &clock)
    {
        openWindow(clock);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    QLineEdit *part(const char *time, const char *name) const
    {
        return control<TimeField>(time)->findChild<QLineEdit *>(QString::fromLatin1(name));
    }

    // Clicks into the hours of a time control and types, each key going where the focus is then.
    void typeTime(const char *time, const QString &keys)
    {
        QTest::mouseClick(part(time, "hrs"), Qt::LeftButton);
        QTRY_VERIFY(part(time, "hrs")->hasFocus());
        QTest::keyClicks(nullptr, keys);
    }

    void press(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    QString stored(const QString &column, qint64 rowid)
    {
        return rows(t->db(), "select " + column + " from flightlog where rowid = " + QString::number(rowid)).value(0);
    }

private slots:
    // The newest flight, its scheduled departure stored as 09:30, shown and retyped.
    void typedTimeIsStored_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        const QString noHours = incomplete("Scheduled Departure Time", false);
        // clang-format off
        QTest::newRow("24: 2130") << "24" << "2130" << "21:30:00" << "";
        QTest::newRow("24: 1045") << "24" << "1045" << "10:45:00" << "";
        QTest::newRow("24: 17:45") << "24" << "17:45" << "17:45:00" << "";
        QTest::newRow("24: 9:30p") << "24" << "9:30p" << "21:30:00" << "";
        QTest::newRow("12: 1045") << "12" << "1045" << "10:45:00" << "";
        QTest::newRow("12: 9:30p") << "12" << "9:30p" << "21:30:00" << "";
        // Not 12-hour forms: 2 is a whole hour there, and 17 no hour at all.
        QTest::newRow("12: 2130") << "12" << "2130" << "02:13:00" << "";
        QTest::newRow("12: 17:45") << "12" << "17:45" << "09:30:00" << noHours;
        // clang-format on
    }
    void typedTimeIsStored()
    {
        QFETCH(QString, clock);
        QFETCH(QString, keys);
        openActive(clock);
        alter(t->databasePath(), {"update flightlog set fromScheduled = '09:30:00' where rowid = 6"});
        press("FindAll");
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(part("fromScheduled", "hrs")->text(), QString("9"));
        QCOMPARE(part("fromScheduled", "AmPm")->text(), QString(clock == "12" ? "AM" : ""));

        typeTime("fromScheduled", keys);
        press("SaveRec");
        QTEST(stored("fromScheduled", 6), "stored");
        QFETCH(QString, message);
        QCOMPARE(t->prompts->messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A new flight with an arrival time typed only in part is not saved: Save names the time and
    // puts the focus where the rest goes; typed in full, it is saved.
    void partOfATimeIsNotSaved()
    {
        openActive("24");
        press("AddRec");
        control<QLineEdit>("fltAirline")->setText("BA");
        control<QLineEdit>("FromCity")->setText("LHR");
        control<QLineEdit>("ToCity")->setText("FRA");
        typeTime("toActual", "21");
        press("SaveRec");
        QCOMPARE(t->prompts->messages, QStringList{incomplete("Actual Arrival Time", true)});
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
        QCOMPARE(QApplication::focusWidget(), part("toActual", "mins"));

        QTest::keyClicks(nullptr, "15");
        press("SaveRec");
        QCOMPARE(t->prompts->messages.size(), 1);
        QCOMPARE(rows(t->db(), "select toActual from flightlog where rowid = 7"), QStringList{"21:15:00"});
    }

    // Do Find with part of a time says so and stays in finding; the whole time finds its flight.
    void findWithPartOfATime()
    {
        openActive("24");
        press("findRecs");
        typeTime("fromScheduled", "8");
        press("doFind");
        QCOMPARE(t->prompts->messages, QStringList{incomplete("Scheduled Departure Time", true)});
        QVERIFY(control<QPushButton>("doFind")->isVisible());
        QCOMPARE(QApplication::focusWidget(), part("fromScheduled", "mins"));

        QTest::keyClicks(nullptr, "25");
        press("doFind");
        QCOMPARE(list->listCount(), 1);
        QCOMPARE(list->cell(0, 2), QString("117"));
    }
};

QTEST_MAIN(TestTypedTimes)
#include "tst_typedtimes.moc"
