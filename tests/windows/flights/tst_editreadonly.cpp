// The Edit menu on the flight window's read-only fields (the miles, the parts of a time): Cut,
// Paste, Clear and Undo, from the menu or by their keys, change nothing; Copy still copies.
#include "apptest.h"
#include "controls/listbox.h"
#include "dbfixtures.h"
#include "shownflight.h"
#include "windows/flights/timefield.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestEditReadOnly : public FlightWindowTest
{
    Q_OBJECT

private slots:
    void editItemsLeaveReadOnlyFieldsAlone()
    {
        openWindow();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        list->setListIndex(1);
        const qint64 rowid = shownFlightRowid(w);
        QVERIFY(w->findChild<QPushButton *>("SaveRec")->isEnabled());
        const QString sql = "select fltMiles, fromActual from flightlog where rowid = " + QString::number(rowid);
        // What Save stores from the untouched form.
        w->findChild<QPushButton *>("SaveRec")->click();
        const QStringList stored = rows(t->db(), sql);
        auto *fromActual = control<TimeField>("fromActual");
        const QString timeBefore = fromActual->theTime();
        QVERIFY(timeBefore != "NULL");
        MenuBar1 &menus = t->app->menuBar();

        for (QLineEdit *field : {control<QLineEdit>("fltMiles"), fromActual->findChild<QLineEdit *>("hrs"),
                                 fromActual->findChild<QLineEdit *>("mins")}) {
            const QString before = field->text();
            QVERIFY(!before.isEmpty());
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            menus.refresh();
            field->selectAll();
            QGuiApplication::clipboard()->setText("9999");
            for (const char *item : {"EditCut", "EditPaste", "EditClear", "EditUndo"}) {
                menus.item(item)->trigger();
                QCOMPARE(field->text(), before);
            }
            QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), before);
            // Copying from it still works.
            field->selectAll();
            menus.item("EditCopy")->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), field->selectedText());
        }
        QCOMPARE(fromActual->theTime(), timeBefore);

        w->findChild<QPushButton *>("SaveRec")->click();
        QCOMPARE(rows(t->db(), sql), stored);
    }

    // Hours or minutes that hold no number (emptied by any means) are no time, never 00; Save
    // names the time left half entered and keeps the stored one.
    void emptiedHourOrMinuteIsNoTime_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("hours") << "hrs" << "Error\n\nThe Actual Departure Time has minutes but no hours: enter its hours, or clear its minutes to leave it empty.";
        QTest::newRow("minutes") << "mins" << "Error\n\nThe Actual Departure Time has hours but no minutes: enter its minutes, or clear its hours to leave it empty.";
        // clang-format on
    }

    void emptiedHourOrMinuteIsNoTime()
    {
        QFETCH(QString, part);
        openWindow();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        list->setListIndex(1);
        const qint64 rowid = shownFlightRowid(w);
        auto *fromActual = control<TimeField>("fromActual");
        QVERIFY(fromActual->theTime() != "NULL");
        const QString sql = "select fromActual from flightlog where rowid = " + QString::number(rowid);
        const QStringList stored = rows(t->db(), sql);
        fromActual->findChild<QLineEdit *>(part)->setText("");
        fromActual->getTime();
        QCOMPARE(fromActual->theTime(), QString("NULL"));
        QVERIFY(w->findChild<QPushButton *>("SaveRec")->isEnabled());
        w->findChild<QPushButton *>("SaveRec")->click();
        QFETCH(QString, message);
        QCOMPARE(t->prompts->shown, QStringList(message));
        QCOMPARE(rows(t->db(), sql), stored);
    }
};

QTEST_MAIN(TestEditReadOnly)
#include "tst_editreadonly.moc"
