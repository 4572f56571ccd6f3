// Codes stored in small letters (a reload or the import keeps the case of the file) while the
// flight form puts typed codes in capitals: the form's look-ups and Do Find still find them. Codes
// typed into the flight form and the route map turn into capitals letter by letter, as one undo
// step with the typing.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/codecase.h"
#include "dbfixtures.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"
#include "windows/map/mapwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestFlightCodeCase : public FlightWindowTest
{
    Q_OBJECT

    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }

    // Lufthansa, Chicago O'Hare, the 777-300ER and Economy stored in small letters, and LH 431 with
    // those codes.
    void openWithSmallCodes()
    {
        openWindow();
        alter(t->databasePath(),
              {"update airlines set iataCode = 'lh', icaoCode = 'dlh' where iataCode = 'LH'",
               "update airports set airportCode = 'ord' where airportCode = 'ORD'",
               "update aircraft set iataAircraftCode = '77w' where iataAircraftCode = '77W'",
               "update classes set class = 'y' where class = 'Y'",
               "update flightlog set fltAirline = 'lh', fromCity = 'ord', aircraftCode = '77w', fltClass = 'y' "
               "where fltNum = '431'"});
        w->FindAll_Action();
    }

    // The code field of the flight window ("flights") or of the route map ("map"), its window active
    // and the field holding the focus.
    QLineEdit *focusedField(const QString &window, const QString &field)
    {
        QWidget *shown = w;
        if (window == "map") {
            mapWindow *map = WindowRegistry::instance<mapWindow>();
            map->Show();
            shown = map;
        }
        shown->activateWindow();
        if (!QTest::qWaitForWindowActive(shown))
            qWarning("the window did not become active");
        auto *edit = shown->findChild<QLineEdit *>(field);
        if (edit) {
            // A field of a tab page shows with its page.
            if (auto *tabs = shown->findChild<QTabWidget *>("TabPanel1"))
                for (int page = 0; page < tabs->count() && !edit->isVisible(); ++page)
                    tabs->setCurrentIndex(page);
            edit->setFocus();
            if (!QTest::qWaitFor([edit] { return edit->hasFocus(); }))
                qWarning("the field did not take the focus");
        }
        return edit;
    }

    static void codeFields()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // clang-format off
        QTest::newRow("airline") << "flights" << "fltAirline" << "ba";
        QTest::newRow("departure") << "flights" << "FromCity" << "lhr";
        QTest::newRow("arrival") << "flights" << "ToCity" << "jfk";
        QTest::newRow("aircraft") << "flights" << "AircraftType" << "77w";
        QTest::newRow("map departure") << "map" << "FromCity" << "lhr";
        QTest::newRow("map arrival") << "map" << "ToCity" << "jfk";
        // clang-format on
    }

private slots:
    // Typed in small letters, a code shows in capitals; Ctrl+Z and the Edit menu's Undo take the
    // typing back whole, Ctrl+Shift+Z and Ctrl+Y bring the capitals back.
    void typedCapitalsUndoAsTyped_data() { codeFields(); }

    void typedCapitalsUndoAsTyped()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        openWindow();
        QLineEdit *edit = focusedField(window, field);
        QVERIFY(edit);
        const QString capitals = typed.toUpper();
        for (const QString way : {"Ctrl+Z", "Edit menu"}) {
            auto undo = [&] {
                if (way == "Ctrl+Z") {
                    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
                } else {
                    t->app->menuBar().refresh();
                    t->app->menuBar().item("EditUndo")->trigger();
                }
            };
            edit->clear();
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), capitals);
            undo();
            QCOMPARE(edit->text(), QString());
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(edit->text(), capitals);
            undo();
            QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(edit->text(), capitals);
            // A letter typed into the code stays its own step.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed.right(1));
            QCOMPARE(edit->text(), capitals);
            undo();
            QCOMPARE(edit->text(), capitals.chopped(1));
        }
    }

    // Every letter whose capital is two or more letters (such as "ß", "SS" in QString::toUpper)
    // stays one letter: a three-letter code stays three letters long.
    void capitalsNeverLengthenACode_data() { codeFields(); }

    void capitalsNeverLengthenACode()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        openWindow();
        QLineEdit *edit = focusedField(window, field);
        QVERIFY(edit);
        int letters = 0;
        for (char16_t c = 0x80; c < 0xD800; ++c) {
            const QString letter(QChar{c});
            if (letter.toUpper().size() < 2)
                continue;
            ++letters;
            edit->clear();
            for (int i = 0; i < 3; ++i)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, letter, Qt::NoModifier);
            QCOMPARE(edit->text(), CodeCase::capitals(letter.repeated(3)));
        }
        QVERIFY(letters > 50);
    }

    // Plot Route puts the route's codes in capitals as one step the user can undo.
    void plotRouteCapitalsUndo()
    {
        openWindow();
        QLineEdit *route = focusedField("map", "multiRoute");
        QVERIFY(route);
        QTest::keyClicks(route, "lhr,jfk");
        WindowRegistry::instance<mapWindow>()->PushButton1_Action();
        QCOMPARE(route->text(), QString("LHR,JFK"));
        QTest::keyClick(route, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(route->text(), QString("lhr,jfk"));
        QTest::keyClick(route, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(route->text(), QString());
    }

    void lookupsFindSmallCodes()
    {
        openWithSmallCodes();
        list->setListIndex(listColumn(list, 2).indexOf("431"));
        QCOMPARE(edit("fltAirline")->text(), QString("LH"));
        QCOMPARE(control<QLabel>("fltairlineLong")->text(), QString("Lufthansa"));
        QCOMPARE(control<QLabel>("fromCityLong")->text(), QString("Chicago"));
        QCOMPARE(control<QLabel>("aircraftTypeDescrip")->text(), QString("Boeing 777-300ER"));
        w->fltClass_MouseEnter();
        QVERIFY(control<QComboBox>("fltClass")->toolTip().endsWith(" - Economy"));
        // Typed in capitals, a new flight's codes find them too.
        control<QPushButton>("AddRec")->click();
        edit("fltAirline")->setText("DLH");
        edit("FromCity")->setText("ORD");
        QCOMPARE(control<QLabel>("fltairlineLong")->text(), QString("Lufthansa"));
        QCOMPARE(control<QLabel>("fromCityLong")->text(), QString("Chicago"));
    }

    // Do Find matches a code field in any letter case, typed or stored.
    void findMatchesCodesInAnyCase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // clang-format off
        QTest::newRow("airline") << "fltAirline" << "lh" << QStringList{"430", "431"};
        QTest::newRow("airline excluded") << "fltAirline" << "<>lh" << QStringList{"117", "7", "902", "903"};
        QTest::newRow("departure") << "FromCity" << "ORD" << QStringList{"431"};
        QTest::newRow("aircraft") << "AircraftType" << "77W" << QStringList{"117", "430", "431"};
        QTest::newRow("class") << "fltClass" << "Y" << QStringList{"430", "431", "7", "902", "903"};
        // clang-format on
    }

    void findMatchesCodesInAnyCase()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        openWithSmallCodes();
        control<QPushButton>("findRecs")->click();
        if (field == "fltClass")
            control<QComboBox>("fltClass")->setEditText(typed);
        else
            edit(field.toLatin1().constData())->setText(typed);
        control<QPushButton>("doFind")->click();
        QStringList numbers = listColumn(list, 2);
        numbers.sort();
        QCOMPARE(numbers, found);
    }
};

QTEST_MAIN(TestFlightCodeCase)
#include "tst_flightcodecase.moc"
