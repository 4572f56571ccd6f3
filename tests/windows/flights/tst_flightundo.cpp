// Undo in the flight form stays within the flight shown: what was typed into a flight can be undone
// there, and nothing of it can be undone once another flight is shown, however alike the two are,
// nor once the form is emptied for a new flight or a search (Add, Find..., Cancel, Delete) or a
// code window's change reaches it. The route map's airports, which Show Route sets, follow the
// same rule.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "fixedclock.h"
#include "windows/codes/classeswindow.h"
#include "windows/general/menubar1.h"
#include "windows/map/mapwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Two flights alike in every column, newest in the log: each field of the second shows the text
// it showed for the first.
const QString kTwin = QStringLiteral(
    "insert into flightlog values ('2023-06-10','BA','118','LHR','10:00:00','10:05:00','JFK','13:00:00','13:10:00',"
    "'2023-06-11','Window seat',3440,5160,'J','2A','77W','G-STBB','Border')");

} // namespace

class TestFlightUndo : public FlightWindowTest
{
    Q_OBJECT

    // Every flight's columns but the miles, which Save works out again from the airports.
    QStringList table() const
    {
        return rows(t->db(), "select rowid, fltDate, fltAirline, fltNum, fromCity, fromScheduled, fromActual, toCity, "
                             "toScheduled, toActual, toDate, remarks, ffMiles, fltClass, fltSeat, aircraftCode, "
                             "aircraftRegNum, fltCategory from flightlog order by rowid");
    }

    QStringList remarksStored() const { return rows(t->db(), "select rowid, remarks from flightlog order by rowid"); }

    void openActive()
    {
        openWindow();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void save()
    {
        control<QPushButton>("SaveRec")->click();
        QCOMPARE(t->prompts->shown, QStringList());
    }

    // The form's text fields, in the order of the form.
    static QStringList formFields()
    {
        return {"fltDate", "fltAirline",   "fltNum",         "FromCity", "ToCity",  "fltClass",
                "fltSeat", "AircraftType", "aircraftRegNum", "Remarks",  "ffMiles", "toDate"};
    }

    // The form's fields that hold an edit to undo or redo.
    QStringList fieldsWithHistory() const
    {
        QStringList named;
        for (const QString &name : formFields())
            if (TextFields::hasHistory(control(qPrintable(name))))
                named << name;
        return named;
    }

    // Ctrl+Z, then Edit > Undo, in every field in turn; then what the fields show, as
    // "name=text" for each one that shows a text.
    QStringList undoInEveryField()
    {
        for (const QString &name : formFields()) {
            QWidget *field = control(qPrintable(name));
            if (auto *combo = qobject_cast<QComboBox *>(field))
                field = combo->lineEdit();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            t->app->menuBar().refresh();
            t->app->menuBar().item("EditUndo")->trigger();
        }
        QStringList shown;
        for (const QString &name : formFields())
            if (const QString text = TextFields::text(control(qPrintable(name))); !text.isEmpty())
                shown << name + "=" + text;
        return shown;
    }

    void showFlight(const QString &number)
    {
        const int row = listColumn(list, 2).indexOf(number);
        QVERIFY(row >= 0);
        list->setListIndex(row);
        QCOMPARE(TextFields::text(control("fltNum")), number);
    }

private slots:
    // Each field a flight's load sets: typing in it undoes within the flight; typed over, put back
    // as it was and saved, the next flight shown (its twin) leaves nothing to undo or redo in it,
    // Ctrl+Z there changes nothing, and Save stores nothing new.
    void nothingToUndoAfterAFlightIsShown_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *name : {"fltDate", "fltAirline", "fltNum", "FromCity", "ToCity", "fltClass", "fltSeat", "AircraftType",
                                 "aircraftRegNum", "Remarks", "ffMiles", "toDate"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void nothingToUndoAfterAFlightIsShown()
    {
        QFETCH(QString, field);
        openActive();
        alter(t->databasePath(), {kTwin, kTwin});
        control<QPushButton>("FindAll")->click();
        list->setListIndex(0);
        QWidget *edit = control(qPrintable(field));
        QVERIFY(edit);
        const QString loaded = TextFields::text(edit);
        TextFields::typeOverAndBack(edit);
        if (QTest::currentTestFailed())
            return;
        save();
        list->setListIndex(1);
        QCOMPARE(TextFields::text(edit), loaded);
        const QStringList before = table();
        TextFields::checkNothingToUndo(edit);
        if (QTest::currentTestFailed())
            return;
        save();
        QCOMPARE(table(), before);
    }

    // Typed into a flight's remarks, erased and saved, "secret" is not undone into the next flight
    // shown with the same (empty) remarks, nor stored in it.
    void typingInOneFlightsRemarksStaysThere()
    {
        openActive();
        list->setListIndex(2);
        auto *remarks = control("Remarks");
        QCOMPARE(TextFields::text(remarks), QString());
        remarks->setFocus();
        QTest::keyClicks(remarks, "secret");
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(remarks, Qt::Key_Backspace);
        save();
        const QStringList remarksBefore = remarksStored();

        list->setListIndex(3);
        QCOMPARE(TextFields::text(remarks), QString());
        remarks->setFocus();
        QTest::keyClick(remarks, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextFields::text(remarks), QString());
        save();
        QCOMPARE(remarksStored(), remarksBefore);
    }

    // Show Route writes the flight's airports into the route map: what was typed there before
    // cannot be undone into them.
    void showRouteLeavesNothingToUndoInTheMap()
    {
        openActive();
        list->setListIndex(2);
        control<QPushButton>("showRoute")->click();
        auto *map = WindowRegistry::existing<mapWindow>();
        QVERIFY(map);
        for (QLineEdit *field : {map->FromCity, map->ToCity}) {
            const QString shown = field->text();
            TextFields::retype(field, "QQQ");
            TextFields::retype(field, shown);
            QVERIFY(field->isUndoAvailable());
        }
        control<QPushButton>("showRoute")->click();
        for (QLineEdit *field : {map->FromCity, map->ToCity})
            QVERIFY2(!TextFields::hasHistory(field), qPrintable(field->objectName()));
    }

    // Each step that empties the form for a new flight or a search: Add or Find... over a shown
    // flight, Cancel of a flight being added and Delete of the last flight, with nothing left to
    // list. It leaves nothing to undo in any field; Ctrl+Z and Edit > Undo in each bring back none of
    // the flight it showed or of what was typed, so that Save stores, and Do Find looks for, only
    // what is typed next. What is typed next still undoes.
    void nothingToUndoAfterTheFormIsEmptied_data()
    {
        QTest::addColumn<QString>("step");
        for (const char *step : {"Add", "Find...", "Cancel", "Delete"})
            QTest::newRow(step) << QString::fromLatin1(step);
    }

    void nothingToUndoAfterTheFormIsEmptied()
    {
        QFETCH(QString, step);
        openActive();
        auto button = [this](const char *name) { return control<QPushButton>(name); };
        if (step == "Add" || step == "Find...") {
            showFlight("431");
            button(step == "Add" ? "AddRec" : "findRecs")->click();
        } else if (step == "Cancel") {
            // A flight typed into every field, then dropped, in a log with no flight to show.
            alter(t->databasePath(), {"delete from flightlog"});
            button("FindAll")->click();
            button("AddRec")->click();
            const QStringList typed = {"4/1/23", "LH",  "431",    "ORD",       "FRA",  "Y",
                                       "31A",    "77W", "D-ABYB", "Overnight", "4300", "4/2/23"};
            for (int i = 0; i < typed.size(); ++i)
                TextFields::retype(control(qPrintable(formFields()[i])), typed[i]);
            button("Cancel")->click();
        } else {
            alter(t->databasePath(), {"delete from flightlog where fltNum <> '431'"});
            button("FindAll")->click();
            showFlight("431");
            t->prompts->answer("Delete it");
            button("DeleteRec")->click();
            QVERIFY(t->prompts->allAnswersUsed());
            t->prompts->clear();
            QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"0"});
        }
        QCOMPARE(fieldsWithHistory(), QStringList());
        if (step == "Cancel" || step == "Delete")
            button("AddRec")->click();
        // A new flight's departure date is today's, which Add writes in; leaving it fills the
        // empty arrival date.
        const QString shown = undoInEveryField().join(", ");
        const QString date = TextFields::text(control("fltDate"));
        QCOMPARE(shown, step == "Find..." ? QString() : QString("fltDate=%1, toDate=%1").arg(date));

        // Typing undoes as ever.
        TextFields::retype(control("fltSeat"), "2B");
        QTest::keyClick(control("fltSeat"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextFields::text(control("fltSeat")), QString());

        if (step == "Find...") {
            TextFields::retype(control("fltAirline"), "LH");
            button("doFind")->click();
            QCOMPARE(listColumn(list, 2), (QStringList{"431", "430"}));
            return;
        }
        TextFields::retype(control("fltAirline"), "BA");
        TextFields::retype(control("FromCity"), "LHR");
        TextFields::retype(control("ToCity"), "JFK");
        save();
        QCOMPARE(rows(t->db(), "select fltDate, fltNum, fltClass, fltSeat, aircraftCode, aircraftRegNum, remarks, ffMiles, "
                               "toDate from flightlog where fltAirline = 'BA' and fromCity = 'LHR' and toCity = 'JFK' "
                               "and rowid = (select max(rowid) from flightlog)"),
                 QStringList{QString("%1|||||||0|%1").arg(t->clock->current.date().toString(Qt::ISODate))});
    }

    // A change in a code window reaches the flight form (the class list filled again): a class
    // typed over the shown flight's stays as typed, with nothing to undo, and Save stores it.
    void nothingToUndoAfterACodeWindowsChange()
    {
        openActive();
        showFlight("431");
        auto *fltClass = control<QComboBox>("fltClass");
        TextFields::retype(fltClass, "J");
        auto *classes = WindowRegistry::instance<classesWindow>();
        classes->Show();
        classes->AddRec->click();
        TextFields::retype(classes->classCodeFld, "W");
        TextFields::retype(classes->classNameFld, "Premium");
        t->prompts->answer("Add it");
        classes->SaveRec->click();
        QVERIFY(t->prompts->allAnswersUsed());
        t->prompts->clear();
        QCOMPARE(rows(t->db(), "select count(*) from classes where class = 'W'"), QStringList{"1"});
        QCOMPARE(fltClass->currentText(), QString("J"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(fieldsWithHistory(), QStringList());
        undoInEveryField();
        QCOMPARE(fltClass->currentText(), QString("J"));
        save();
        QCOMPARE(rows(t->db(), "select fltClass from flightlog where fltNum = '431'"), QStringList{"J"});
    }
};

QTEST_MAIN(TestFlightUndo)
#include "tst_flightundo.moc"
