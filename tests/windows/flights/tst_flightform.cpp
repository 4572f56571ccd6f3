// The flight form: loading a flight, emptying the form, the kilometres, the two date fields and
// the names shown for typed codes.

#include "apptest.h"
#include "base/valstr.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/namelabel.h"
#include "data/common/flightfcns.h"
#include "shownflight.h"
#include "windows/flights/timefield.h"
#include "windows/flights/vexawindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

namespace {

// What a time control shows: hours, minutes and AM/PM joined by "|", and its value.
QString shownTime(const TimeField *field)
{
    auto part = [field](const char *name) { return field->findChild<QLineEdit *>(name)->text(); };
    return part("hrs") + "|" + part("mins") + "|" + part("AmPm") + " = " + field->theTime();
}

const QString kClassTag = QStringLiteral("Class of service or fare basis. Contextual click to lookup values");

} // namespace

class TestFlightForm : public FlightWindowTest
{
    Q_OBJECT

    // The window with the small flight log, active so that typing reaches it.
    void openWindow(const QString &timeFormat = QStringLiteral("24"))
    {
        FlightWindowTest::openWindow(timeFormat);
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // The controls these tests touch are mostly line edits.
    template <class T = QLineEdit>
    T *control(const char *name) const
    {
        return FlightWindowTest::control<T>(name);
    }

    QString text(const char *name) const
    {
        if (auto *label = w->findChild<QLabel *>(QString::fromLatin1(name)))
            return label->text();
        return control(name)->text();
    }

    void selectFlight(const QString &number)
    {
        for (int row = 0; row < list->listCount(); ++row)
            if (list->cell(row, 2) == number) {
                list->setListIndex(row);
                return;
            }
        QFAIL(qPrintable("no flight " + number));
    }

    // Types into an emptied, focused field as the user would.
    void type(QLineEdit *field, const QString &keys)
    {
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }

private slots:
    // A stored flight fills the form; times follow the clock of the stored time format.
    void loadsTheSelectedFlight_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("times");
        // clang-format off
        QTest::newRow("24-hour") << "24"
                                 << QStringList{"17|40| = 17:40:00", "23|59| = 23:59:00", "08|50| = 08:50:00",
                                                "00|30| = 00:30:00"};
        QTest::newRow("12-hour") << "12"
                                 << QStringList{"05|40|PM = 17:40:00", "11|59|PM = 23:59:00", "08|50|AM = 08:50:00",
                                                "12|30|AM = 00:30:00"};
        // clang-format on
    }

    void loadsTheSelectedFlight()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, times);
        openWindow(format);
        selectFlight("431");
        const QStringList shown = {shownTime(control<TimeField>("fromScheduled")), shownTime(control<TimeField>("fromActual")),
                                   shownTime(control<TimeField>("toScheduled")), shownTime(control<TimeField>("toActual"))};
        QCOMPARE(shown, times);
        QCOMPARE(text("fltDate"), QString("Apr 1, 2023"));
        QCOMPARE(text("toDate"), QString("Apr 2, 2023"));
        QCOMPARE(text("fltAirline"), QString("LH"));
        QCOMPARE(text("fltairlineLong"), QString("Lufthansa"));
        QCOMPARE(text("fltNum"), QString("431"));
        QCOMPARE(text("FromCity"), QString("ORD"));
        QCOMPARE(text("fromCityLong"), QString("Chicago"));
        QCOMPARE(text("fromAirport"), QString("O'Hare International Airport"));
        QCOMPARE(text("ToCity"), QString("FRA"));
        QCOMPARE(text("toCityLong"), QString("Frankfurt"));
        QCOMPARE(text("toAirport"), QString("Frankfurt am Main Airport"));
        QCOMPARE(control<QComboBox>("Category")->currentText(), QString("Border"));
        QCOMPARE(control<QComboBox>("fltClass")->currentText(), QString("Y"));
        QCOMPARE(text("fltSeat"), QString("31A"));
        QCOMPARE(text("AircraftType"), QString("77W"));
        QCOMPARE(text("aircraftTypeDescrip"), QString("Boeing 777-300ER"));
        QCOMPARE(text("aircraftRegNum"), QString("D-ABYB"));
        QCOMPARE(control<QPlainTextEdit>("Remarks")->toPlainText(), QString("Overnight"));
        // Miles fields hold the raw number and show it grouped.
        QCOMPARE(text("ffMiles"), QString("4300"));
        QCOMPARE(control<FormattedEdit>("ffMiles")->displayText(), QString("4,300"));
        // The distance is computed from the airports, never the stored 4336.
        const double miles = FlightFcns::CalcAirMiles(App()->database(), "ORD", "FRA");
        QVERIFY(miles > 4000 && miles < 4500 && qRound(miles) != 4336);
        QCOMPARE(text("fltMiles"), Str(miles));
        QCOMPARE(text("fltKm"), " " + Format(miles * 1.609344, "#,##0") + " km");
        QVERIFY(control<QPushButton>("showRoute")->isEnabled());
        QCOMPARE(shownFlightRowid(w), qint64(4));
        QCOMPARE(t->prompts->shown, QStringList());
    }

    void arrivalDateAndCategoryFallBack()
    {
        openWindow();
        // A NULL arrival date shows the departure date; a category stored in other case finds its row.
        selectFlight("117");
        QCOMPARE(text("fltDate"), QString("Feb 20, 2023"));
        QCOMPARE(text("toDate"), QString("Feb 20, 2023"));
        QCOMPARE(control<QComboBox>("Category")->currentIndex(), 0);
        // A category no longer among the categories shows none.
        selectFlight("903");
        QCOMPARE(control<QComboBox>("Category")->currentIndex(), -1);
        QCOMPARE(w->setCategory(""), -1);
        QCOMPARE(w->setCategory("Edit..."), -1);
        QCOMPARE(w->setCategory("o'hare trips"), 2);
    }

    void deselectingEmptiesTheForm()
    {
        openWindow();
        selectFlight("431");
        list->setListIndex(-1);
        for (const char *name : {"fltDate", "fltNum", "fltAirline", "fltairlineLong", "fltMiles", "ffMiles", "fltKm", "FromCity",
                                 "fromCityLong", "fromAirport", "ToCity", "toCityLong", "toAirport", "toDate", "AircraftType",
                                 "aircraftTypeDescrip", "aircraftRegNum", "fltSeat"})
            QVERIFY2(text(name).isEmpty(), name);
        QCOMPARE(control<QPlainTextEdit>("Remarks")->toPlainText(), QString());
        QCOMPARE(control<QComboBox>("fltClass")->currentText(), QString());
        QCOMPARE(control<QComboBox>("Category")->currentIndex(), -1);
        for (const char *name : {"fromScheduled", "fromActual", "toScheduled", "toActual"})
            QCOMPARE(shownTime(control<TimeField>(name)), QString("--|--| = NULL"));
        QCOMPARE(shownFlightRowid(w), qint64(0));
        QVERIFY(!control<QPushButton>("showRoute")->isEnabled());
    }

    void kilometres_data()
    {
        QTest::addColumn<QString>("miles");
        QTest::addColumn<QString>("km");
        // clang-format off
        QTest::newRow("500") << "500" << " 805 km";
        QTest::newRow("thousands") << "1234" << " 1,986 km";
        QTest::newRow("fraction") << "12.6" << " 20 km";
        QTest::newRow("no number") << "abc" << "";
        QTest::newRow("no distance") << "0" << "";
        QTest::newRow("leading number") << "2-" << " 3 km";
        // clang-format on
    }

    void kilometres()
    {
        QFETCH(QString, miles);
        QFETCH(QString, km);
        openWindow();
        control("fltMiles")->setText(miles);
        QCOMPARE(text("fltKm"), km);
        QCOMPARE(text("fltMiles"), miles);
    }

    // The departure date: an entry ends with Tab, Return or Enter, or by leaving the field; the
    // text becomes the abbreviated date with a four-digit year and fills an empty arrival date.
    void departureDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("arrivalBefore");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("arrival");
        // clang-format off
        QTest::newRow("short date, Tab") << "3/4/2007" << int(Qt::Key_Tab) << "" << "Mar 4, 2007" << "Mar 4, 2007";
        QTest::newRow("two-digit year, Return") << "3/4/07" << int(Qt::Key_Return) << "" << "Mar 4, 2007" << "Mar 4, 2007";
        QTest::newRow("year moved back, Enter") << "3/4/45" << int(Qt::Key_Enter) << "" << "Mar 4, 1945" << "Mar 4, 1945";
        QTest::newRow("SQL date") << "2007-03-04" << int(Qt::Key_Tab) << "" << "Mar 4, 2007" << "Mar 4, 2007";
        QTest::newRow("abbreviated") << "Mar 4, 2007" << int(Qt::Key_Return) << "" << "Mar 4, 2007" << "Mar 4, 2007";
        QTest::newRow("arrival kept") << "3/4/2007" << int(Qt::Key_Tab) << "Mar 5, 2007" << "Mar 4, 2007" << "Mar 5, 2007";
        QTest::newRow("no date keeps the text, copies nothing") << "soon" << int(Qt::Key_Tab) << "" << "soon" << "";
        QTest::newRow("no date, Return") << "13/45/2007" << int(Qt::Key_Return) << "" << "13/45/2007" << "";
        QTest::newRow("empty") << "" << int(Qt::Key_Return) << "" << "" << "";
        QTest::newRow("other key") << "3/4/2007" << int(Qt::Key_Space) << "" << "3/4/2007 " << "";
        // clang-format on
    }

    void departureDate()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, arrivalBefore);
        QFETCH(QString, date);
        QFETCH(QString, arrival);
        openWindow();
        w->clearFields();
        control("toDate")->setText(arrivalBefore);
        QLineEdit *field = control("fltDate");
        type(field, typed);
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(field->text(), date);
        QCOMPARE(text("toDate"), arrival);
        if (key == Qt::Key_Tab)
            QVERIFY(!field->hasFocus());
        else if (key != Qt::Key_Space)
            QCOMPARE(field->selectedText(), date);
    }

    void tabMovesThroughTheFormInReadingOrder()
    {
        openWindow();
        control("fltDate")->setFocus();
        QStringList visited;
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QString name = focus->objectName();
            for (QWidget *parent = focus->parentWidget(); parent; parent = parent->parentWidget())
                if (auto *time = qobject_cast<TimeField *>(parent))
                    name = time->objectName() + "." + name;
            visited << name;
        }
        QCOMPARE(visited, (QStringList{"ffMiles", "fltAirline", "fltNum", "FromCity", "ToCity", "fromScheduled.hrs",
                                       "fromScheduled.mins", "toScheduled.hrs", "toScheduled.mins", "toDate", "fromActual.hrs",
                                       "fromActual.mins", "toActual.hrs", "toActual.mins"}));
    }

    void leavingTheDateFieldsNormalises()
    {
        openWindow();
        w->clearFields();
        // Leaving a departure date that names no date copies nothing.
        type(control("fltDate"), "someday");
        control("fltNum")->setFocus();
        QTRY_VERIFY(control("fltNum")->hasFocus());
        QCOMPARE(text("fltDate"), QString("someday"));
        QCOMPARE(text("toDate"), QString());
        // Leaving the departure date by a click elsewhere.
        type(control("fltDate"), "12/25/2022");
        control("fltNum")->setFocus();
        QTRY_COMPARE(text("fltDate"), QString("Dec 25, 2022"));
        QCOMPARE(text("toDate"), QString("Dec 25, 2022"));
        // Getting the focus selects the whole date.
        control("fltDate")->setFocus();
        QTRY_COMPARE(control("fltDate")->selectedText(), QString("Dec 25, 2022"));

        // The arrival date normalises itself and copies nothing.
        control<QTabWidget>("TabPanel1")->setCurrentIndex(0);
        type(control("toDate"), "12/26/22");
        QTest::keyClick(control("toDate"), Qt::Key_Return);
        QCOMPARE(text("toDate"), QString("Dec 26, 2022"));
        type(control("toDate"), "2022-12-27");
        control("fltNum")->setFocus();
        QTRY_COMPARE(text("toDate"), QString("Dec 27, 2022"));
        QCOMPARE(text("fltDate"), QString("Dec 25, 2022"));
        // An arrival date that names no date stays as typed; an empty one stays empty.
        type(control("toDate"), "later");
        QTest::keyClick(control("toDate"), Qt::Key_Tab);
        QCOMPARE(text("toDate"), QString("later"));
        type(control("toDate"), "");
        QTest::keyClick(control("toDate"), Qt::Key_Return);
        QCOMPARE(text("toDate"), QString());
    }

    // Airline codes: upper-cased where typed, two letters looked up as IATA, three as ICAO; the
    // field keeps exactly what was typed, apostrophes included.
    void airlineCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("IATA") << "ba" << "BA" << "British Airways";
        QTest::newRow("ICAO") << "dlh" << "DLH" << "Lufthansa";
        QTest::newRow("four characters") << "bawx" << "BAWX" << "";
        QTest::newRow("one character") << "b" << "B" << "";
        QTest::newRow("unknown") << "zz" << "ZZ" << "";
        QTest::newRow("exclusion prefix alone") << "<>" << "<>" << "";
        QTest::newRow("exclusion prefix and a letter") << "<>b" << "<>B" << "";
        QTest::newRow("apostrophe, IATA") << "q'" << "Q'" << "Apostrophe Air";
        QTest::newRow("apostrophe, ICAO") << "qq'" << "QQ'" << "Apostrophe Air";
        QTest::newRow("apostrophe, SQL text") << "' or 1=1 --" << "' OR 1=1 --" << "";
        // clang-format on
    }

    void airlineCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        openWindow();
        w->clearFields();
        QLineEdit *field = control("fltAirline");
        type(field, typed);
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->cursorPosition(), shown.size());
        QCOMPARE(text("fltairlineLong"), name);
    }

    void airlineCaretStaysWhereTyped()
    {
        openWindow();
        QLineEdit *field = control("fltAirline");
        type(field, "aw");
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClicks(field, "b");
        QCOMPARE(field->text(), QString("BAW"));
        QCOMPARE(field->cursorPosition(), 1);
        QCOMPARE(text("fltairlineLong"), QString("British Airways"));
        // Written by another window, the code shows its name too.
        field->setText("lh");
        QCOMPARE(field->text(), QString("LH"));
        QCOMPARE(text("fltairlineLong"), QString("Lufthansa"));
    }

    void airportCodes()
    {
        openWindow();
        w->clearFields();
        QLineEdit *from = control("FromCity");
        QLineEdit *to = control("ToCity");
        auto *showRoute = control<QPushButton>("showRoute");

        // A complete departure code without an arrival code: names, distance 0, no route.
        type(from, "lhr");
        QCOMPARE(from->text(), QString("LHR"));
        QCOMPARE(from->selectedText(), QString("LHR"));
        QCOMPARE(text("fromCityLong"), QString("London"));
        QCOMPARE(text("fromAirport"), QString("London Heathrow Airport"));
        QCOMPARE(text("fltMiles"), QString("0"));
        QVERIFY(!showRoute->isEnabled());

        // Completing the arrival code computes the distance and allows the route.
        type(to, "jfk");
        QCOMPARE(text("toCityLong"), QString("New York"));
        const double miles = FlightFcns::CalcAirMiles(App()->database(), "LHR", "JFK");
        QVERIFY(miles > 3400 && miles < 3500);
        QCOMPARE(text("fltMiles"), Str(miles));
        QCOMPARE(text("fltKm"), " " + Format(miles * 1.609344, "#,##0") + " km");
        QVERIFY(showRoute->isEnabled());

        // An incomplete code keeps the names and the distance but not the route.
        from->setFocus();
        QTest::keyClick(from, Qt::Key_End);
        QTest::keyClick(from, Qt::Key_Backspace);
        QCOMPARE(from->text(), QString("LH"));
        QCOMPARE(text("fromCityLong"), QString("London"));
        QCOMPARE(text("fltMiles"), Str(miles));
        QVERIFY(!showRoute->isEnabled());

        // An unknown code, and one holding an apostrophe, show no names and no distance.
        for (const char *code : {"xyz", "o'h"}) {
            type(from, code);
            QCOMPARE(from->text(), QString(code).toUpper());
            QCOMPARE(text("fromCityLong"), QString());
            QCOMPARE(text("fromAirport"), QString());
            QCOMPARE(text("fltMiles"), QString("0"));
            // Neither miles nor kilometres show.
            QCOMPARE(control<FormattedEdit>("fltMiles")->displayText(), QString());
            QCOMPARE(text("fltKm"), QString());
            QVERIFY(showRoute->isEnabled());
        }
        QCOMPARE(t->prompts->shown, QStringList());
    }

    // Loading a flight selects no code in fields without the focus.
    void loadingSelectsNoCode()
    {
        openWindow();
        control("fltNum")->setFocus();
        QTRY_VERIFY(control("fltNum")->hasFocus());
        selectFlight("431");
        QCOMPARE(text("FromCity"), QString("ORD"));
        for (const char *name : {"FromCity", "ToCity", "AircraftType"})
            QVERIFY2(!control(name)->hasSelectedText(), name);
        // Written by another window into the focused field, the code is selected.
        control("ToCity")->setFocus();
        QTRY_VERIFY(control("ToCity")->hasFocus());
        control("ToCity")->setText("lhr");
        QCOMPARE(control("ToCity")->selectedText(), QString("LHR"));
    }

    // A name longer than its label ends in "…" on screen; pointing at the label shows the whole
    // name, and a name that fits leaves the help tag.
    void longNamesAreShortened()
    {
        openWindow();
        const QString longName = "Aeropuerto Internacional de la Ciudad de Mexico Benito Juarez Terminal Dos";
        QVERIFY(t->db().execute("insert into airports values ('MEX', ?, 'Mexico City', 19.43, -99.07, -6)", {longName}));
        w->clearFields();
        type(control("FromCity"), "mex");
        auto *label = w->findChild<NameLabel *>("fromAirport");
        QVERIFY(label);
        QCOMPARE(label->text(), longName);
        QVERIFY(label->shownText().endsWith(QChar(0x2026)));
        QVERIFY(longName.startsWith(label->shownText().chopped(1)));
        auto tipShown = [](NameLabel *l) {
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), l->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(l, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipShown(label), longName);
        QToolTip::hideText();
        auto *city = w->findChild<NameLabel *>("fromCityLong");
        QCOMPARE(city->shownText(), QString("Mexico City"));
        QCOMPARE(tipShown(city), QString("Departure city"));
    }

    void aircraftCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("type");
        // clang-format off
        QTest::newRow("two characters") << "7w" << "7w" << "";
        QTest::newRow("lower case") << "77w" << "77W" << "Boeing 777-300ER";
        QTest::newRow("digits") << "320" << "320" << "Airbus A320";
        QTest::newRow("unknown") << "xyz" << "XYZ" << "";
        QTest::newRow("apostrophe") << "7'w" << "7'W" << "";
        // clang-format on
    }

    void aircraftCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, type);
        openWindow();
        control<QTabWidget>("TabPanel1")->setCurrentIndex(2);
        QLineEdit *field = control("AircraftType");
        this->type(field, typed);
        QCOMPARE(field->text(), shown);
        QCOMPARE(text("aircraftTypeDescrip"), type);
        if (shown.size() == 3)
            QCOMPARE(field->selectedText(), shown);
    }

    // Pointing at the class field names the class in its help tag.
    void classHelpTag_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("tag");
        // clang-format off
        QTest::newRow("empty") << "" << kClassTag;
        QTest::newRow("known") << "J" << kClassTag + ". J - Business";
        QTest::newRow("unknown") << "X" << kClassTag;
        QTest::newRow("apostrophe") << "J'" << kClassTag;
        // clang-format on
    }

    void classHelpTag()
    {
        QFETCH(QString, code);
        QFETCH(QString, tag);
        openWindow();
        auto *classes = control<QComboBox>("fltClass");
        classes->setEditText(code);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(classes, &enter);
        QCOMPARE(classes->toolTip(), tag);
    }
};

QTEST_MAIN(TestFlightForm)
#include "tst_flightform.moc"
