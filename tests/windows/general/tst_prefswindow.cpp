/*
 * Tests the preferences window over the flight window and database that FlightWindowTest provides.
 * Opening shows the stored time format and writes nothing. Each choice in the combo box is stored
 * in timePrefs and announced through ChangeNotice::timeFormatChanged. A refused store rolls back
 * but keeps the new format for the run. Closing hands the format to the flight window's four time
 * fields, or reopens that window if it was closed. TimePrefs::storeTimeFormat is also called on
 * its own. stored reads what is committed in the database file, and changes counts writes on the
 * test connection.
 */
#include "apptest.h"
#include "controls/windowregistry.h"
#include "data/common/timeprefs.h"
#include "dbfixtures.h"
#include "windows/flights/timefield.h"
#include "windows/general/prefswindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestPrefsWindow : public FlightWindowTest
{
    Q_OBJECT

    prefsWindow *openPrefs()
    {
        t->app->UtilityPreferences_Action();
        return WindowRegistry::existing<prefsWindow>();
    }
    // Rows are read through the database file, so only committed data shows and an open
    // transaction on the test connection does not.
    QStringList stored() { return committedRows(t->databasePath(), "select timeFormat from timePrefs"); }
    // total_changes counts the rows changed on this connection since it opened; an unchanged count
    // proves a step wrote nothing.
    int changes() { return rows(t->db(), "select total_changes()").value(0).toInt(); }
    // The order here is the order the data rows' display and redrawn lists follow.
    QList<TimeField *> timeFields() const { return {w->fromActual, w->toActual, w->fromScheduled, w->toScheduled}; }
    // A 24-hour field leaves AmPm empty, so its text ends in a space, as in "13:05 ".
    static QString shown(TimeField *field)
    {
        return field->findChild<QLineEdit *>("hrs")->text() + ":" + field->findChild<QLineEdit *>("mins")->text() + " "
               + field->findChild<QLineEdit *>("AmPm")->text();
    }

private slots:
    void opensOnTheSettingAndStoresNothing_data()
    {
        QTest::addColumn<QString>("format");
        // clang-format off
        QTest::newRow("24") << "24";
        QTest::newRow("12") << "12";
        // clang-format on
    }

    void opensOnTheSettingAndStoresNothing()
    {
        QFETCH(QString, format);
        openWindow(format, false);
        const int before = changes();
        prefsWindow *prefs = openPrefs();
        QVERIFY(prefs && prefs->isVisible());
        QCOMPARE(prefs->windowTitle(), QString("Preferences"));
        QCOMPARE(prefs->centralWidget()->size(), QSize(279, 154));
        QCOMPARE(prefs->timeFmt->currentText(), format);
        QCOMPARE(changes(), before);
        // No transaction may be left open after opening the window.
        QVERIFY(!t->db().inTransaction());
        QVERIFY(t->prompts->messages.isEmpty());
    }

    // Each choice is stored and announced at once; closing stores and announces nothing.
    void eachChoiceIsStoredAtOnce()
    {
        openWindow("24", false);
        prefsWindow *prefs = openPrefs();
        // The spy starts after the window opens, so only the choices below are counted.
        QSignalSpy announced(&t->app->changes(), &ChangeNotice::timeFormatChanged);
        QComboBox *timeFmt = prefs->timeFmt;
        timeFmt->setCurrentText("12");
        QCOMPARE(stored(), QStringList("12"));
        QCOMPARE(t->app->timeFormat(), QString("12"));
        timeFmt->setCurrentText("24");
        QCOMPARE(stored(), QStringList("24"));
        timeFmt->setCurrentText("12");
        QCOMPARE(stored(), QStringList("12"));
        QCOMPARE(t->app->timeFormat(), QString("12"));
        QVERIFY(t->prompts->messages.isEmpty());
        prefs->close();
        // Checked after close: exactly the three choices, the return to 24 included, and nothing
        // added by closing.
        QCOMPARE(announced, (QList<QList<QVariant>>{{"12"}, {"24"}, {"12"}}));
    }

    // A failed step is rolled back: the table keeps its last stored row, the run keeps the new format.
    void failedStoreKeepsTheStoredRow_data()
    {
        QTest::addColumn<QString>("trigger");
        // clang-format off
        QTest::newRow("delete fails") << "create trigger refuse before delete on timePrefs begin select raise(abort, 'refused'); end";
        QTest::newRow("insert fails") << "create trigger refuse before insert on timePrefs begin select raise(abort, 'refused'); end";
        // clang-format on
    }

    void failedStoreKeepsTheStoredRow()
    {
        QFETCH(QString, trigger);
        openWindow("24", false);
        // The trigger is committed, so it also acts inside the store's own transaction.
        QVERIFY(t->db().execute(trigger) && t->db().commit());
        QSignalSpy announced(&t->app->changes(), &ChangeNotice::timeFormatChanged);
        openPrefs()->timeFmt->setCurrentText("12");
        QCOMPARE(announced.count(), 0);
        QCOMPARE(t->prompts->messages,
                 QStringList("Time format could not be stored in table timePrefs. Prefs routine.\n\nThe time format is 12."));
        // The table keeps 24 while the run's format is already 12.
        QCOMPARE(stored(), QStringList("24"));
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(t->app->timeFormat(), QString("12"));
    }

    // Closing hands the format to the four time fields in order, and each shows its time on the new
    // clock with the value unchanged; also when nothing was chosen.
    void closingHandsTheFormatToTheTimeFields_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("display");
        QTest::addColumn<QStringList>("redrawn"); // the fields whose text changed, in order
        const QStringList all = {"fromActual", "toActual", "fromScheduled", "toScheduled"};
        // clang-format off
        QTest::newRow("24 to 12") << "24" << "12" << QStringList({"01:05 PM", "11:40 PM", "12:00 AM", "06:15 PM"}) << all;
        QTest::newRow("12 to 24") << "12" << "24" << QStringList({"13:05 ", "23:40 ", "00:00 ", "18:15 "}) << all;
        // Nothing chosen: the fields end on the stored 24-hour format, and no field is expected to
        // signal a text change.
        QTest::newRow("no change") << "24" << "" << QStringList({"13:05 ", "23:40 ", "00:00 ", "18:15 "}) << QStringList();
        // clang-format on
    }

    void closingHandsTheFormatToTheTimeFields()
    {
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        QFETCH(QStringList, display);
        QFETCH(QStringList, redrawn);
        openWindow(stored, false);
        const QStringList times = {"13:05:00", "23:40:00", "00:00:00", "18:15:00"};
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            TimeField *field = timeFields()[i];
            field->setTime(times[i]);
            // A field handed the wrong format would show the wrong clock after closing.
            field->setTFormat(stored == "12" ? "24" : "12");
            // Records the object names in the order the fields emit TextChange, for comparison
            // with redrawn.
            connect(field, &TimeField::TextChange, this, [&order, field] { order << field->objectName(); });
        }
        prefsWindow *prefs = openPrefs();
        if (!chosen.isEmpty())
            prefs->timeFmt->setCurrentText(chosen);
        // Choosing a format alone must not touch the fields; the hand-off happens only when the
        // window closes.
        QVERIFY(order.isEmpty());
        prefs->close();
        // With no choice the fields must receive the stored format.
        const QString format = chosen.isEmpty() ? stored : chosen;
        for (int i = 0; i < 4; ++i) {
            TimeField *field = timeFields()[i];
            QCOMPARE(field->tFormat(), format);
            QCOMPARE(field->theTime(), times[i]);
            QCOMPARE(shown(field), display[i]);
        }
        QCOMPARE(order, redrawn);
    }

    void closingOpensTheClosedFlightWindow()
    {
        openWindow("24", false);
        prefsWindow *prefs = openPrefs();
        prefs->timeFmt->setCurrentText("12");
        w->close();
        // Deferred deletion removes the closed flight window from the registry before the check
        // below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        prefs->close();
        // Closing the preferences brings back a flight window, and its fields use the chosen
        // 12-hour format.
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->fromScheduled->tFormat(), QString("12"));
    }

    // Storing the format without the window: the table ends with the one row, committed; a refused
    // step gives the database's reason and leaves the table as it was.
    void storeTimeFormat_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("stored");
        // clang-format off
        QTest::newRow("stored") << "" << "" << QStringList("12");
        // A refused step rolls back, so both 24 rows remain, the extra one included.
        QTest::newRow("delete refused") << "create trigger refuse before delete on timePrefs begin select raise(abort, 'no delete'); end" << "no delete" << QStringList({"24", "24"});
        QTest::newRow("insert refused") << "create trigger refuse before insert on timePrefs begin select raise(abort, 'no insert'); end" << "no insert" << QStringList({"24", "24"});
        // clang-format on
    }
    void storeTimeFormat()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, error);
        startWithDatabase("24");
        // A second row, as an old log may hold: the store leaves one.
        alter(t->databasePath(),
              QStringList("insert into timePrefs values ('24')") + (trigger.isEmpty() ? QStringList() : QStringList(trigger)));
        const TimePrefs::Outcome outcome = TimePrefs::storeTimeFormat(t->db(), t->app->changes(), "12");
        QCOMPARE(outcome.stored, error.isEmpty());
        QCOMPARE(outcome.error, error);
        QVERIFY(!t->db().inTransaction());
        // QTEST compares the helper's result with the data column that is also named "stored".
        QTEST(stored(), "stored");
    }

    void secondCommandBringsTheSameWindow()
    {
        openWindow("24", false);
        prefsWindow *prefs = openPrefs();
        // A second command returns the window already open rather than a new one.
        QCOMPARE(openPrefs(), prefs);
    }
};

QTEST_MAIN(TestPrefsWindow)
#include "tst_prefswindow.moc"
