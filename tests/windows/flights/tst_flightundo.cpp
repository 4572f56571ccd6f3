// Undo in the flight form stays within the flight shown: what was typed into a flight can be undone
// there, and nothing of it can be undone once another flight is shown, however alike the two are.
// The route map's airports, which Show Route sets, follow the same rule.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "windows/map/mapwindow.h"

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
};

QTEST_MAIN(TestFlightUndo)
#include "tst_flightundo.moc"
