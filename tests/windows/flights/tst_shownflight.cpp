// The flight shown in the flight window while rows are renumbered, replaced, changed or removed
// elsewhere: Save and Delete change that flight or nothing, a new flight being typed survives a
// reload, and what the form shows after loading and saving.

#include "app/vexa.h"
#include "apptest.h"
#include "controls.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/changenotice.h"
#include "data/common/loadedrecord.h"
#include "dbfixtures.h"
#include "shownflight.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestShownFlight : public FlightWindowTest
{
    Q_OBJECT

    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    QString status() const { return edit("statusMsg")->text(); }
    QStringList numbers() const { return rows(t->db(), "select fltNum from flightlog order by fltNum"); }

    // The buttons' states as "Add Save Delete Find FindAll Cancel List Categories", + on, - off.
    QString buttons() const
    {
        QString states;
        for (const char *name : {"AddRec", "SaveRec", "DeleteRec", "findRecs", "FindAll"})
            states += button(name)->isEnabled() ? '+' : '-';
        states += button("Cancel")->isVisible() ? '+' : '-';
        states += list->isEnabled() ? '+' : '-';
        states += control("CatList")->isEnabled() ? '+' : '-';
        return states;
    }

    void showFlight(const QString &number)
    {
        const int row = listColumn(list, 2).indexOf(number);
        QVERIFY(row >= 0);
        list->setListIndex(row);
        QCOMPARE(edit("fltNum")->text(), number);
    }

    // Compress Database, pushed in Database Utilities.
    void compress()
    {
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        auto *utilities = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(utilities);
        utilities->PushButton14->click();
        QCOMPARE(t->prompts->messages.last(), QString("Database compression complete."));
        t->prompts->clear();
    }

    // The first and newest flights removed elsewhere, then Compress. SQLite keeps the rowids of a
    // table with an index: without the flight log's indexes (a log where they could not be made),
    // Compress renumbers every row.
    void removeAndCompress()
    {
        alter(t->databasePath(), {"delete from flightlog where fltNum in ('902', '903')",
                                  "drop index if exists flightlog_fltDate", "drop index if exists flightlog_list"});
        compress();
    }

    void typeNewFlight()
    {
        button("AddRec")->click();
        edit("fltAirline")->setText("BA");
        edit("fltNum")->setText("555");
        edit("FromCity")->setText("LHR");
        edit("ToCity")->setText("FRA");
    }

    // Every flight stored again in reverse order, as a reload of the same flights does: each gets
    // another rowid.
    void reloadInReverse()
    {
        alter(t->databasePath(), {"create table kept as select * from flightlog order by rowid desc", "delete from flightlog",
                                  "insert into flightlog select * from kept", "drop table kept"});
        t->app->changes().replaceFlights();
    }

    // The rows of a test run once with Save and once with Delete.
    static void saveOrDeleteRows()
    {
        QTest::addColumn<bool>("save");
        // clang-format off
        QTest::newRow("save") << true;
        QTest::newRow("delete") << false;
        // clang-format on
    }

private slots:
    // The first and newest flights removed elsewhere, then Compress renumbers every row and
    // moves LH 431 up a row: Save and Delete still change LH 431, and only it.
    void compressKeepsTheShownFlight_data() { saveOrDeleteRows(); }

    void compressKeepsTheShownFlight()
    {
        QFETCH(bool, save);
        openWindow();
        showFlight("431");
        const qint64 before = shownFlightRowid(w);
        removeAndCompress();
        QVERIFY(shownFlightRowid(w) != before);
        QCOMPARE(list->listCount(), 4);
        QCOMPARE(edit("fltNum")->text(), QString("431"));
        QCOMPARE(list->rowKey(list->listIndex()), shownFlightRowid(w));
        QCOMPARE(buttons(), QString("+++++-++"));

        if (save) {
            edit("fltSeat")->setText("1A");
            button("SaveRec")->click();
            QCOMPARE(rows(t->db(), "select fltNum from flightlog where fltSeat = '1A'"), QStringList{"431"});
        } else {
            t->prompts->answer("Delete it");
            button("DeleteRec")->click();
            QCOMPARE(numbers(), (QStringList{"117", "430", "7"}));
        }
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select count(*) from flightlog where fltSeat = '30K' and fltNum = '430'"), QStringList{"1"});
    }

    // A flight changed or removed behind the window: Save and Delete change nothing, say so, and
    // the window shows the flights as stored.
    void shownFlightChangedElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("save");
        const QString removed = "delete from flightlog where fltNum = '431'";
        const QString changed = "update flightlog set remarks = 'theirs' where fltNum = '431'";
        // clang-format off
        QTest::newRow("removed, save") << removed << true;
        QTest::newRow("removed, delete") << removed << false;
        QTest::newRow("changed, save") << changed << true;
        QTest::newRow("changed, delete") << changed << false;
        // clang-format on
    }

    void shownFlightChangedElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, save);
        openWindow();
        showFlight("431");
        alter(t->databasePath(), {elsewhere});
        const QStringList stored = rows(t->db(), "select * from flightlog order by rowid");
        edit("fltSeat")->setText("1A");
        if (save) {
            button("SaveRec")->click();
        } else {
            t->prompts->answer("Delete it");
            button("DeleteRec")->click();
        }
        QCOMPARE(t->prompts->messages, QStringList{LoadedRecord::goneMessage()});
        QCOMPARE(rows(t->db(), "select * from flightlog order by rowid"), stored);
        QVERIFY(!t->db().inTransaction());
        QVERIFY(status() != "Record updated." && status() != "Record Deleted");
        QCOMPARE(list->listCount(), stored.size());
        QCOMPARE(list->listIndex(), -1);
        QCOMPARE(edit("fltNum")->text(), QString());
        QCOMPARE(shownFlightRowid(w), qint64(0));
        QCOMPARE(buttons(), QString("+--++-++"));
    }

    // Typing over a shown flight survives Compress and a reload: the form keeps it, the flight's
    // row is selected again under its new rowid, and Save writes the typing to that flight.
    void typingOverTheShownFlightSurvives_data()
    {
        QTest::addColumn<bool>("reload");
        // clang-format off
        QTest::newRow("compress") << false;
        QTest::newRow("reload") << true;
        // clang-format on
    }

    void typingOverTheShownFlightSurvives()
    {
        QFETCH(bool, reload);
        openWindow();
        showFlight("431");
        const qint64 before = shownFlightRowid(w);
        edit("fltSeat")->setText("1A");
        control<QPlainTextEdit>("Remarks")->setPlainText("mine");
        if (reload) {
            reloadInReverse();
        } else {
            removeAndCompress();
        }
        QCOMPARE(t->prompts->messages, QStringList());
        QVERIFY(shownFlightRowid(w) != before);
        QCOMPARE(list->rowKey(list->listIndex()), shownFlightRowid(w));
        QCOMPARE(edit("fltNum")->text(), QString("431"));
        QCOMPARE(edit("fltSeat")->text(), QString("1A"));
        QCOMPARE(control<QPlainTextEdit>("Remarks")->toPlainText(), QString("mine"));
        QCOMPARE(buttons(), QString("+++++-++"));
        const int count = list->listCount();
        button("SaveRec")->click();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select fltNum, remarks from flightlog where fltSeat = '1A'"), QStringList{"431|mine"});
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{QString::number(count)});
    }

    // The flight typed over is gone after a reload: the user is told, the typing stays as a new
    // flight being added, and Save stores it.
    void typingOverAGoneFlightIsKept()
    {
        openWindow();
        showFlight("431");
        edit("fltSeat")->setText("1A");
        alter(t->databasePath(), {"delete from flightlog where fltNum = '431'"});
        t->app->changes().replaceFlights();
        QCOMPARE(t->prompts->messages, QStringList{VexaWindow::typedFlightGoneMessage()});
        QCOMPARE(shownFlightRowid(w), qint64(0));
        QCOMPARE(edit("fltNum")->text(), QString("431"));
        QCOMPARE(edit("fltSeat")->text(), QString("1A"));
        QCOMPARE(list->listCount(), 5);
        QCOMPARE(buttons(), QString("-+---+--"));
        QVERIFY(button("SaveRec")->isDefault());
        t->prompts->clear();
        button("SaveRec")->click();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select fltNum, toDate from flightlog where fltSeat = '1A'"), QStringList{"431|2023-04-02"});
    }

    // A flight shown and not typed over follows a reload without a word: found again it shows as
    // stored; gone, the list's first row, the newest flight, is shown in its place.
    void untouchedShownFlightFollowsAReload()
    {
        openWindow();
        showFlight("431");
        reloadInReverse();
        QCOMPARE(edit("fltNum")->text(), QString("431"));
        QCOMPARE(list->rowKey(list->listIndex()), shownFlightRowid(w));
        alter(t->databasePath(), {"delete from flightlog where fltNum = '431'"});
        t->app->changes().replaceFlights();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(shownFlightRowid(w), list->rowKey(0));
        QCOMPARE(edit("fltNum")->text(), QString("903"));
        QCOMPARE(buttons(), QString("+++++-++"));
    }

    // Values written by another tool that the form cannot show as stored (remarks that are not
    // UTF-8, miles as text) do not stop Save or Delete; Save leaves the remarks' bytes as they are.
    void unreadableStoredValuesCanBeSavedAndDeleted_data() { saveOrDeleteRows(); }

    void unreadableStoredValuesCanBeSavedAndDeleted()
    {
        QFETCH(bool, save);
        openWindow();
        alter(t->databasePath(), {"update flightlog set remarks = cast(x'4e6fe9' as text), fltMiles = '4336 mi' "
                                  "where fltNum = '431'"});
        w->FindAll_Action();
        showFlight("431");
        if (save) {
            edit("fltSeat")->setText("1A");
            button("SaveRec")->click();
            QCOMPARE(t->prompts->messages, QStringList());
            QCOMPARE(rows(t->db(), "select hex(remarks), typeof(fltMiles) = 'text' from flightlog where fltSeat = '1A'"),
                     QStringList{"4E6FE9|0"});
        } else {
            t->prompts->answer("Delete it");
            button("DeleteRec")->click();
            QCOMPARE(t->prompts->messages, QStringList());
            QCOMPARE(numbers(), (QStringList{"117", "430", "7", "902", "903"}));
        }
    }

    // A reload (any replacing of the flights) while a new flight is typed: the list is new, the
    // typed flight stays, adding goes on and Save stores it.
    void replacedFlightsKeepTheTypedFlight()
    {
        openWindow();
        showFlight("431");
        typeNewFlight();
        alter(t->databasePath(), {"delete from flightlog where fltNum = '902'"});
        t->app->changes().replaceFlights();
        QCOMPARE(list->listCount(), 5);
        QCOMPARE(list->listIndex(), -1);
        QCOMPARE(edit("fltNum")->text(), QString("555"));
        QCOMPARE(edit("FromCity")->text(), QString("LHR"));
        QCOMPARE(shownFlightRowid(w), qint64(0));
        QCOMPARE(buttons(), QString("-+---+--"));
        QVERIFY(button("SaveRec")->isDefault());
        button("SaveRec")->click();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select count(*) from flightlog where fltNum = '555'"), QStringList{"1"});
    }

    // Add pressed while finding: Return saves the typed flight and adding ends.
    void addDuringAFindSavesWithReturn()
    {
        openWindow();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        button("findRecs")->click();
        list->setListIndex(2);
        QVERIFY(button("AddRec")->isEnabled());
        typeNewFlight();
        QVERIFY(!button("doFind")->isVisible());
        QTest::keyClick(edit("fltNum"), Qt::Key_Return);
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"7"});
        QCOMPARE(edit("fltNum")->text(), QString("555"));
        QCOMPARE(buttons(), QString("+++++-++"));
        QVERIFY(button("findRecs")->isVisible());
    }

    // Loading a flight shows its own names and distance: none for codes the look-ups do not take.
    void loadingShowsTheFlightsOwnNames()
    {
        openWindow();
        alter(t->databasePath(), {"update flightlog set fromCity = 'EGLL' where fltNum = '902'",
                                  "update flightlog set fromCity = '', toCity = '', fltAirline = '' where fltNum = '7'"});
        w->FindAll_Action();
        showFlight("117"); // LHR to JFK
        QCOMPARE(control<QLabel>("fromCityLong")->text(), QString("London"));
        QVERIFY(!control<QLabel>("fltKm")->text().isEmpty());
        showFlight("902"); // EGLL to FRA
        QCOMPARE(control<QLabel>("fromCityLong")->text(), QString());
        QCOMPARE(control<QLabel>("fromAirport")->text(), QString());
        QCOMPARE(control<QLabel>("toCityLong")->text(), QString("Frankfurt"));
        QCOMPARE(control<FormattedEdit>("fltMiles")->displayText(), QString());
        QCOMPARE(control<QLabel>("fltKm")->text(), QString());
        showFlight("117");
        showFlight("7"); // no airports, no airline
        for (const char *label : {"fromCityLong", "fromAirport", "toCityLong", "toAirport", "fltairlineLong", "fltKm"})
            QVERIFY2(control<QLabel>(label)->text().isEmpty(), label);
        QCOMPARE(control<FormattedEdit>("fltMiles")->displayText(), QString());
    }

    // A code window's change shows at once beside the codes in the form, whatever the form holds:
    // a renamed airline, a moved and renamed airport (with its distance), an airport deleted, an
    // aircraft type renamed. Nothing typed changes.
    void codeChangesShowBesideTheCodes()
    {
        openWindow();
        showFlight("117"); // LHR to JFK
        const QString airline = edit("fltAirline")->text();
        alter(t->databasePath(), {"insert into aircraft (iataAircraftCode, aircraftType) values ('Q7Q', 'Test type')"});
        edit("AircraftType")->setText("Q7Q");
        const QString milesBefore = control<FormattedEdit>("fltMiles")->displayText();
        QVERIFY(!airline.isEmpty() && !milesBefore.isEmpty());
        const auto announce = [this](CodeTable table, const QString &statement) {
            QVERIFY(t->db().execute(statement));
            QVERIFY(t->db().commit());
            t->app->changes().replaceCodes(table);
        };
        announce(CodeTable::Airlines, "update airlines set airlineName = 'Renamed Air' where iataCode = '" + airline + "'");
        QCOMPARE(control<QLabel>("fltairlineLong")->text(), QString("Renamed Air"));
        announce(CodeTable::Aircraft, "update aircraft set aircraftType = 'Jumbo' where iataAircraftCode = 'Q7Q'");
        QCOMPARE(control<QLabel>("aircraftTypeDescrip")->text(), QString("Jumbo"));
        announce(CodeTable::Airports, "update airports set cityName = 'Londinium', airportName = 'Heath Row', latitude = 10, "
                                      "longitude = 10 where airportCode = 'LHR'");
        QCOMPARE(control<QLabel>("fromCityLong")->text(), QString("Londinium"));
        QCOMPARE(control<QLabel>("fromAirport")->text(), QString("Heath Row"));
        const QString milesMoved = control<FormattedEdit>("fltMiles")->displayText();
        QVERIFY2(!milesMoved.isEmpty() && milesMoved != milesBefore, qPrintable(milesMoved));
        announce(CodeTable::Airports, "delete from airports where airportCode = 'JFK'");
        QCOMPARE(control<QLabel>("toCityLong")->text(), QString());
        QCOMPARE(control<FormattedEdit>("fltMiles")->displayText(), QString());
        QCOMPARE(edit("FromCity")->text(), QString("LHR"));
        QCOMPARE(edit("ToCity")->text(), QString("JFK"));
        QCOMPARE(edit("fltAirline")->text(), airline);
    }

    // After a new flight is saved the window leaves adding and shows it, selected.
    void savedNewFlightIsShown()
    {
        openWindow();
        showFlight("430");
        typeNewFlight();
        button("SaveRec")->click();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(list->cell(list->listIndex(), 2), QString("555"));
        QCOMPARE(list->rowKey(list->listIndex()), shownFlightRowid(w));
        QCOMPARE(edit("fltNum")->text(), QString("555"));
        QCOMPARE(buttons(), QString("+++++-++"));
        QVERIFY(!button("SaveRec")->isDefault());
        QCOMPARE(status(), QString("New record created. 7 records found"));
        // A change saved at once changes the new flight.
        edit("fltSeat")->setText("9F");
        button("SaveRec")->click();
        QCOMPARE(rows(t->db(), "select fltNum from flightlog where fltSeat = '9F'"), QStringList{"555"});
    }

    // Find All leaves a shown flight ready to save.
    void findAllLeavesSaveOn()
    {
        openWindow();
        showFlight("430");
        button("FindAll")->click();
        QCOMPARE(edit("fltNum")->text(), QString("430"));
        QVERIFY(button("SaveRec")->isEnabled());
    }

    // The "Categories" heading lists every flight, also while "All" is selected.
    void categoriesHeadingListsEveryFlight()
    {
        openWindow();
        auto *catList = control<ListBox>("CatList");
        catList->setListIndex(0);
        button("findRecs")->click();
        edit("fltAirline")->setText("LH");
        button("doFind")->click();
        QCOMPARE(list->listCount(), 2);
        QHeaderView *header = catList->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionSize(0) / 2, header->height() / 2));
        QCOMPARE(list->listCount(), 6);
        QCOMPARE(catList->text(), QString("All"));
    }
};

QTEST_MAIN(TestShownFlight)
#include "tst_shownflight.moc"
