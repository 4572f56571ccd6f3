// Adding, saving, cancelling, deleting and finding flights through the flight window: its
// buttons and menu items, its prompts, and what the flightlog table holds afterwards.

#include "app/vexa.h"
#include "apptest.h"
#include "base/valstr.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/flightfcns.h"
#include "dbfixtures.h"
#include "shownflight.h"
#include "windows/codes/categorywindow.h"
#include "windows/flights/timefield.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The 18 flightlog columns that every row comparison reads, in this order. The expected rows below
// list them joined by '|', with NULL shown as "<NULL>", so reordering or adding a column changes
// every expected string in the file.
const QString kColumns = QStringLiteral("fltDate,fltAirline,fltNum,fromCity,fromScheduled,fromActual,toCity,toScheduled,"
                                        "toActual,remarks,fltMiles,fltClass,fltSeat,aircraftCode,aircraftRegNum,"
                                        "fltCategory,ffMiles,toDate");

} // namespace

// Each slot opens the flight window afresh through openActive, so no state carries from one test
// to the next except what the fixture database holds.
class TestFlightEditing : public FlightWindowTest
{
    Q_OBJECT

    void openActive(bool withFlights = true)
    {
        // Passing false opens the window over a flight log with no flights, as
        // deletingTheOnlyFlightEmptiesTheWindow needs; the other tests rely on the six fixture
        // flights.
        openWindow(QStringLiteral("24"), withFlights);
        QVERIFY(w);
        // The window must be active before key clicks and focus checks, because QTest key events
        // and hasFocus only behave as in use for the active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    // The status line is a read-only QLineEdit named statusMsg, so tests compare the window's
    // messages as plain text.
    QString status() const { return edit("statusMsg")->text(); }
    // Reads the enabled state of the application's menu action, which the window keeps in step
    // with its buttons.
    bool menuEnabled(const char *item) const { return t->app->menuBar().item(item)->isEnabled(); }

    // Every flight, in rowid order, all 18 columns.
    QStringList table() const { return rows(t->db(), "select rowid," + kColumns + " from flightlog order by rowid"); }
    // Returns the flight as one '|'-joined string, or an empty QString when no row has that rowid,
    // since value(0) on an empty list gives a default string; the delete tests rely on this.
    QString flight(qint64 rowid) const
    {
        const QStringList found = rows(t->db(), "select " + kColumns + " from flightlog where rowid = " + QString::number(rowid));
        return found.value(0);
    }

    // The buttons' states as "Add Save Delete Find FindAll Cancel List Categories", + on, - off.
    QString buttons() const
    {
        // The first five characters come from isEnabled, so a hidden button that is still enabled
        // reads '+'. In find mode, for example, Find is hidden yet shows '+' in "---+--++".
        QString states;
        for (QWidget *widget : std::initializer_list<QWidget *>{button("AddRec"), button("SaveRec"), button("DeleteRec"),
                                                                button("findRecs"), button("FindAll")})
            states += widget->isEnabled() ? '+' : '-';
        // Cancel is judged by visibility instead, because the window shows it only while adding or
        // finding.
        states += button("Cancel")->isVisible() ? '+' : '-';
        states += list->isEnabled() ? '+' : '-';
        states += control("CatList")->isEnabled() ? '+' : '-';
        return states;
    }

    // Clears the field through the keyboard and then types, so the field's own key handling
    // (capitals, reformatting) runs as it does for a user. An empty keys string leaves the field
    // emptied by Backspace.
    void typeInto(const char *name, const QString &keys)
    {
        QLineEdit *field = edit(name);
        field->setFocus();
        // Key clicks go to the focused widget; waiting here keeps the Backspace and the typing
        // from landing elsewhere.
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }

    // A new flight typed into the emptied form: London to Frankfurt, arriving the next day.
    void typeNewFlight()
    {
        // Codes typed in small letters; newFlightIsInserted expects them stored as "BA", "LHR" and
        // "FRA", so the form puts them in capitals.
        typeInto("fltAirline", "ba");
        typeInto("fltNum", "555");
        typeInto("FromCity", "lhr");
        typeInto("ToCity", "fra");
        // Typed with a thousands comma; the stored ffMiles is 1500.
        typeInto("ffMiles", "1,500");
        // Departure at 23:10 and arrival at 01:40 with a toDate one day after the date Add puts in
        // the form, 12/14/2026, so the flight arrives the next day. fromActual and toScheduled are
        // left empty and are stored as NULL.
        control<TimeField>("fromScheduled")->setTime("23:10:00");
        control<TimeField>("toActual")->setTime("01:40:00");
        typeInto("toDate", "12/15/2026");
        // These fields are set directly without keystrokes; the expected stored row shows them as
        // given.
        control<QComboBox>("fltClass")->setEditText("J");
        edit("fltSeat")->setText("2A");
        edit("AircraftType")->setText("320");
        edit("aircraftRegNum")->setText("G-EUYC");
        // Index 1 of the category popup is "Personal" in the fixture, as the expected stored row
        // shows.
        control<QComboBox>("Category")->setCurrentIndex(1);
        control<QPlainTextEdit>("Remarks")->setPlainText("Late one");
    }

private slots:
    void addPreparesTheForm()
    {
        openActive();
        list->setListIndex(3);
        // A real mouse click, so the button's focus and default handling run as they would for a
        // user.
        QTest::mouseClick(button("AddRec"), Qt::LeftButton);
        // "-+---+--": only Save is enabled and Cancel is shown; the list and the category list are
        // off while a flight is being added.
        QCOMPARE(buttons(), QString("-+---+--"));
        QVERIFY(button("SaveRec")->isDefault());
        QCOMPARE(status(), QString("Click Save to add the new record. Click Cancel to cancel the add."));
        QCOMPARE(edit("fltDate")->text(), QString("12/14/2026"));
        QVERIFY(edit("fltDate")->hasFocus());
        // A rowid of 0 means the form holds no stored flight.
        QCOMPARE(shownFlightRowid(w), qint64(0));
        QVERIFY(!menuEnabled("FileNewFlight"));
        QVERIFY(!menuEnabled("EditDeleteFlight"));
        // Stepping would drop the flight being typed: the items are off and do nothing.
        QVERIFY(!menuEnabled("FlightNextFlight"));
        QVERIFY(!menuEnabled("FlightPreviousFlight"));
        // The actions are called directly, past the disabled menu items, to prove they change
        // neither the selection nor the typed date.
        w->FlightNextFlight_Action();
        w->FlightPreviousFlight_Action();
        QCOMPARE(list->listIndex(), 3);
        QCOMPARE(edit("fltDate")->text(), QString("12/14/2026"));
    }

    // New Flight (Ctrl+N) and Delete Flight... run the buttons' handlers and follow their states.
    void menuItemsRunTheButtons()
    {
        openActive();
        list->setListIndex(2);
        // Ctrl+N sent to the list still reaches the New Flight shortcut of the menu bar.
        QTest::keyClick(list, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(status(), QString("Click Save to add the new record. Click Cancel to cancel the add."));
        QVERIFY(!menuEnabled("FileNewFlight"));
        button("Cancel")->click();
        QVERIFY(menuEnabled("FileNewFlight"));
        QVERIFY(menuEnabled("EditDeleteFlight"));
        // The prompt stub answers the next question with "Cancel", so the delete asks once and the
        // six fixture flights remain.
        t->prompts->answer("Cancel");
        t->app->menuBar().item("EditDeleteFlight")->trigger();
        QCOMPARE(t->prompts->questions.size(), 1);
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
    }

    // A flight typed into the emptied form, saved with Return: all 18 columns stored.
    void newFlightIsInserted()
    {
        openActive();
        list->setListIndex(3);
        const QStringList before = table();
        button("AddRec")->click();
        typeNewFlight();
        const QString miles = edit("fltMiles")->text();
        // The miles the form computed for the typed codes must equal CalcAirMiles for LHR to FRA,
        // formatted by Str.
        QCOMPARE(miles, Str(FlightFcns::CalcAirMiles(App()->database(), "LHR", "FRA")));
        // Return in any field presses Save, which Add made the default button.
        QTest::keyClick(edit("fltSeat"), Qt::Key_Return);

        QCOMPARE(t->prompts->shown, QStringList());
        const QStringList after = table();
        QCOMPARE(after.size(), before.size() + 1);
        // The new flight is appended last in rowid order and every earlier row is unchanged.
        QCOMPARE(after.mid(0, before.size()), before);
        // The miles as the form shows them: whole.
        QCOMPARE(after.last().section('|', 1), "2026-12-14|BA|555|LHR|23:10:00|<NULL>|FRA|<NULL>|01:40:00|Late one|"
                                                   + QString::number(qRound64(Val(miles)))
                                                   + "|J|2A|320|G-EUYC|Personal|1500|2026-12-15");
        // No open transaction left on the test connection means the save ended with a commit or
        // rollback.
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(status(), QString("New record created. 7 records found"));
        QCOMPARE(list->listCount(), 7);
        // Adding ends with the new flight (the newest) selected and shown.
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(edit("fltNum")->text(), QString("555"));
        // "+++++-++": browsing again, with every button on and Cancel hidden.
        QCOMPARE(buttons(), QString("+++++-++"));
        QVERIFY(menuEnabled("FileNewFlight"));
        QVERIFY(menuEnabled("FlightNextFlight"));
    }

    void changedFlightRewritesEveryColumn()
    {
        openActive();
        // Index 1 of the list is rowid 4, as confirmationNamesTheStoredFlight checks.
        list->setListIndex(1); // LH 431 ORD-FRA, stored with 4336 miles
        const qint64 rowid = shownFlightRowid(w);
        const QStringList before = table();
        typeInto("fltNum", "432");
        button("SaveRec")->click();

        QCOMPARE(t->prompts->shown, QStringList());
        // The save recomputes the miles from the airport codes, so the stored 4336 becomes the
        // rounded computed distance for ORD to FRA.
        const double miles = FlightFcns::CalcAirMiles(App()->database(), "ORD", "FRA");
        // Only fltNum was typed, yet the expected string covers all 18 columns, checking that
        // rewriting the row keeps the others as loaded.
        QCOMPARE(flight(rowid), "2023-04-01|LH|432|ORD|17:40:00|23:59:00|FRA|08:50:00|00:30:00|Overnight|"
                                    + QString::number(qRound64(miles)) + "|Y|31A|77W|D-ABYB|Border|4300|2023-04-02");
        // Rowid 4 sits at position 3 in rowid order; dropping it from both lists compares the
        // other five flights unchanged.
        QStringList others = table();
        others.removeAt(3);
        QStringList othersBefore = before;
        othersBefore.removeAt(3);
        QCOMPARE(others, othersBefore);
        QCOMPARE(list->listIndex(), 1);
        QCOMPARE(status(), QString("6 records found"));
        QCOMPARE(buttons(), QString("+++++-++"));
        // Save stops being the default once the edit is saved.
        QVERIFY(!button("SaveRec")->isDefault());
        QVERIFY(menuEnabled("EditDeleteFlight"));
    }

    // A flight whose category is no longer listed shows no category; a save keeps the stored one.
    void unlistedCategoryIsKept()
    {
        openActive();
        // Selecting row 1 and then row 0 makes row 0 load through a change of selection.
        list->setListIndex(1);
        list->setListIndex(0); // BA 903, category "Gone"
        // An index of -1 means no item is chosen, because the stored "Gone" is not in the popup.
        QCOMPARE(control<QComboBox>("Category")->currentIndex(), -1);
        const qint64 rowid = shownFlightRowid(w);
        // Add in the category window refills the popup; the flight still shows no category.
        t->app->UtilityFlightCategories_Action();
        // Adding a category refills the flight window's popup, and the refill must not choose an
        // item for the shown flight.
        QTest::mouseClick(WindowRegistry::existing<categoryWindow>()->AddRec, Qt::LeftButton);
        QCOMPARE(control<QComboBox>("Category")->currentIndex(), -1);
        edit("fltNum")->setText("904");
        button("SaveRec")->click();
        // With no category chosen, the save keeps the stored "Gone" and does not write an empty
        // category.
        QCOMPARE(rows(t->db(), "select fltNum, fltCategory from flightlog where rowid = " + QString::number(rowid)),
                 QStringList{"904|Gone"});
    }

    void addThenCancelRestoresTheList()
    {
        openActive();
        list->setListIndex(4);
        button("AddRec")->click();
        typeInto("fltNum", "999");
        button("Cancel")->click();
        // Cancel goes back to the row selected before Add, here row 4, flight 902, and reloads it.
        QCOMPARE(list->listIndex(), 4);
        QCOMPARE(edit("fltNum")->text(), QString("902"));
        QCOMPARE(status(), QString("6 records found"));
        QCOMPARE(buttons(), QString("+++++-++"));
        QVERIFY(!button("SaveRec")->isDefault());
        QVERIFY(menuEnabled("FileNewFlight"));
        QVERIFY(menuEnabled("FlightNextFlight"));
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
    }

    // The checks through the window: the message, the focus, nothing stored, adding goes on.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // clang-format off
        QTest::newRow("no arrival airport") << "ToCity" << "" << "Error\n\nYou must have at a flight date, departure and "
                                                                "arrival cities entered to save a record." << "fltDate";
        QTest::newRow("airline of four") << "fltAirline" << "bawx" << "Error\n\nYou must use a valid two character IATA "
                                                                      "or ICAO Airline code to save a record." << "fltAirline";
        QTest::newRow("date no date") << "fltDate" << "someday" << "Error\n\nDate is not a valid date." << "fltDate";
        QTest::newRow("arrival no date") << "toDate" << "later" << "Error\n\nArrival Date is not a valid date." << "toDate";
        // clang-format on
    }

    void refusedSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        openActive();
        button("AddRec")->click();
        typeNewFlight();
        // qPrintable's buffer lives until the end of this statement, which is long enough for
        // edit() to look up the control.
        typeInto(qPrintable(field), value);
        button("SaveRec")->click();
        // The message stub records the text shown as "title\n\nbody".
        QCOMPARE(t->prompts->messages, QStringList{message});
        QTRY_VERIFY(edit(qPrintable(focus))->hasFocus());
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
        // The refused save stays in adding mode, with the typed flight kept in the form.
        QCOMPARE(buttons(), QString("-+---+--"));
        QCOMPARE(edit("fltNum")->text(), QString("555"));
    }

    // A Save that the full disk refuses says so in words and names the field that does not fit, a
    // new flight's and a changed one's alike, without the statement; nothing is stored and the form
    // keeps what was typed. The log may grow by no page here.
    void saveOnAFullDisk_data()
    {
        QTest::addColumn<bool>("newFlight");
        QTest::newRow("new flight") << true;
        QTest::newRow("changed flight") << false;
    }

    void saveOnAFullDisk()
    {
        QFETCH(bool, newFlight);
        openActive();
        if (newFlight) {
            button("AddRec")->click();
            typeNewFlight();
        } else {
            list->setListIndex(1);
        }
        const QStringList before = table();
        // Caps the database at the pages it has now, so any write that needs a new page fails with
        // SQLite's "database or disk is full".
        QVERIFY(t->db().execute("pragma max_page_count = " + rows(t->db(), "pragma page_count").value(0)));
        // 200,000 characters cannot fit in the pages left, so the Remarks field is the one named
        // in the message.
        const QString remarks(200'000, QChar(u'r'));
        control<QPlainTextEdit>("Remarks")->setPlainText(remarks);
        button("SaveRec")->click();
        QCOMPARE(t->prompts->messages,
                 QStringList{"database or disk is full\n\nThe disk that holds the flight log is full: the flight was not "
                             "saved. The Remarks field does not fit in the room left: free some space on the disk, or "
                             "shorten it, then Save again."});
        // Every row is unchanged and no transaction is left open: the failed write was rolled
        // back.
        QCOMPARE(table(), before);
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(control<QPlainTextEdit>("Remarks")->toPlainText(), remarks);
        // Cancel stays shown only for a new flight, whose Add mode carries on; a changed flight
        // stays in browsing mode.
        QCOMPARE(button("Cancel")->isVisible(), newFlight);
    }

    // Delete asks first; the list then selects the row at the deleted flight's place, or the
    // first row after the last one.
    void deleteSelectsTheNextFlight_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("selected");
        // clang-format off
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("inside") << 2 << 2;
        // With six flights, deleting row 5 leaves rows 0 to 4, so the list wraps to row 0.
        QTest::newRow("last") << 5 << 0;
        // clang-format on
    }

    void deleteSelectsTheNextFlight()
    {
        QFETCH(int, row);
        QFETCH(int, selected);
        openActive();
        list->setListIndex(row);
        const qint64 rowid = shownFlightRowid(w);
        const QString date = edit("fltDate")->text();
        const QString airline = edit("fltAirline")->text();
        const QString number = edit("fltNum")->text();
        // The answer is queued before the click, because the question is asked inside the button's
        // handler.
        t->prompts->answer("Delete it");
        button("DeleteRec")->click();
        QCOMPARE(t->prompts->questions.size(), 1);
        const Question asked = t->prompts->questions.first();
        QCOMPARE(asked.message,
                 "Are you sure you want to delete '" + date + "  " + airline + " " + number + "  from the database? ");
        QCOMPARE(asked.explanation, QString("Deleting from the database is permanent."));
        // Cancel is the action caption and "Delete it" the alternate, so Return and Escape both
        // decline.
        QCOMPARE(asked.actionCaption, QString("Cancel"));
        QCOMPARE(asked.alternateCaption, QString("Delete it"));
        QCOMPARE(asked.cancelCaption, QString());
        QCOMPARE(asked.escapeCaption, QString("Cancel"));
        QCOMPARE(flight(rowid), QString());
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"5"});
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(list->listCount(), 5);
        QCOMPARE(list->listIndex(), selected);
        // The form shows the flight whose rowid the list holds for the selected row.
        QCOMPARE(shownFlightRowid(w), list->rowKey(selected));
        QCOMPARE(status(), QString("5 Records found"));
        QVERIFY(button("DeleteRec")->isEnabled() && button("SaveRec")->isEnabled());
    }

    void confirmationTextKeepsItsBlanks()
    {
        openActive();
        // Empties flight 431's number behind the window's back; Find All reloads it.
        alter(t->databasePath(), {"update flightlog set fltNum = '' where rowid = 4"});
        button("FindAll")->click();
        list->setListIndex(1);
        t->prompts->answer("Cancel");
        button("DeleteRec")->click();
        // With an empty number, "LH" + " " + "" + "  from" gives three blanks before "from"; the
        // message keeps them.
        QCOMPARE(t->prompts->questions.first().message,
                 QString("Are you sure you want to delete 'Apr 1, 2023  LH   from the database? "));
    }

    // The question names the flight that is deleted, the stored one, whatever has been typed over
    // it in the form since it was loaded.
    void confirmationNamesTheStoredFlight()
    {
        openActive();
        list->setListIndex(1);
        // Index 1 is rowid 4, which sits at position 3 in rowid order.
        QCOMPARE(shownFlightRowid(w), qint64(4));
        const QStringList before = table();
        typeInto("fltDate", "4/2/2023");
        typeInto("fltAirline", "ba");
        typeInto("fltNum", "999");
        t->prompts->answer("Delete it");
        button("DeleteRec")->click();
        QCOMPARE(t->prompts->questions.size(), 1);
        QCOMPARE(t->prompts->questions.first().message,
                 QString("Are you sure you want to delete 'Apr 1, 2023  LH 431  from the database? "));
        QCOMPARE(flight(4), QString());
        // Dropping position 3 from the earlier table gives the table after the delete: only rowid
        // 4 went.
        QCOMPARE(table(), QStringList(before.mid(0, 3) + before.mid(4)));
    }

    // "Cancel" (also Return and Escape, which answer it) deletes nothing and applies the enable rule.
    void declinedDeleteAppliesTheEnableRule_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("airline");
        QTest::addColumn<bool>("enabled");
        // clang-format off
        QTest::newRow("date and airline") << "Apr 1, 2023" << "LH" << true;
        // A date with empty airports still counts as enough to keep Delete and Save on; only an
        // empty date turns them off.
        QTest::newRow("date and airports") << "Apr 1, 2023" << "" << true;
        QTest::newRow("no date") << "" << "LH" << false;
        // clang-format on
    }

    void declinedDeleteAppliesTheEnableRule()
    {
        QFETCH(QString, date);
        QFETCH(QString, airline);
        QFETCH(bool, enabled);
        openActive();
        list->setListIndex(1);
        edit("fltDate")->setText(date);
        edit("fltAirline")->setText(airline);
        t->prompts->answer("Cancel");
        button("DeleteRec")->click();
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
        QCOMPARE(button("DeleteRec")->isEnabled(), enabled);
        QCOMPARE(button("SaveRec")->isEnabled(), enabled);
        QCOMPARE(menuEnabled("EditDeleteFlight"), enabled);
        // Declining leaves the stored flight loaded; only the buttons follow what the form now
        // holds.
        QVERIFY(shownFlightRowid(w) != 0);
    }

    void deletingTheOnlyFlightEmptiesTheWindow()
    {
        openActive(false);
        // Inserted through the test connection and committed, so Find All sees exactly one flight.
        QVERIFY(t->db().execute("insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity) "
                                "values ('2024-01-01', 'BA', '1', 'LHR', 'JFK')"));
        QVERIFY(t->db().commit());
        w->FindAll_Action();
        t->prompts->answer("Delete it");
        button("DeleteRec")->click();
        QCOMPARE(list->listCount(), 0);
        QCOMPARE(edit("fltDate")->text(), QString());
        QCOMPARE(status(), QString("0 Records found"));
        QVERIFY(!button("DeleteRec")->isEnabled());
        QVERIFY(!button("SaveRec")->isEnabled());
        QCOMPARE(shownFlightRowid(w), qint64(0));
        // With no stored flight shown, Delete asks nothing and does nothing.
        w->DeleteRec_Action();
        QCOMPARE(t->prompts->questions.size(), 1);
    }

    // Awkward values are stored as typed, loaded back, and touch no other row.
    void awkwardValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("apostrophe in the flight number") << "fltNum" << "4'31" << "fltNum" << "4'31";
        // SQL text in a field is stored literally and touches no other row.
        QTest::newRow("SQL in the flight number") << "fltNum" << "x' where 1=1 --" << "fltNum" << "x' where 1=1 --";
        QTest::newRow("apostrophe in the airline") << "fltAirline" << "Q'" << "fltAirline" << "Q'";
        QTest::newRow("apostrophe in an airport") << "ToCity" << "O'H" << "toCity" << "O'H";
        QTest::newRow("apostrophe in the seat") << "fltSeat" << "3'A" << "fltSeat" << "3'A";
        QTest::newRow("apostrophe in the aircraft") << "AircraftType" << "7'W" << "aircraftCode" << "7'W";
        QTest::newRow("apostrophe in the registration") << "aircraftRegNum" << "D-'X" << "aircraftRegNum" << "D-'X";
        QTest::newRow("apostrophe in the class") << "fltClass" << "J'" << "fltClass" << "J'";
        QTest::newRow("apostrophe in the remarks") << "Remarks" << "It's late" << "remarks" << "It's late";
        QTest::newRow("non-ASCII remark") << "Remarks" << "Überflug ✈ 東京" << "remarks" << "Überflug ✈ 東京";
        QTest::newRow("apostrophe in the category") << "Category" << "O'Hare Trips" << "fltCategory" << "O'Hare Trips";
        // ffMiles keeps only its leading number: "0 where 1=1 --" is stored as 0, "12,345" as
        // 12345, and empty as 0.
        QTest::newRow("SQL in ffMiles") << "ffMiles" << "0 where 1=1 --" << "ffMiles" << "0";
        QTest::newRow("ffMiles with commas") << "ffMiles" << "12,345" << "ffMiles" << "12345";
        QTest::newRow("emptied ffMiles") << "ffMiles" << "" << "ffMiles" << "0";
        // The value column is not used for this row; the time is emptied with setTime(QString())
        // and stored as NULL.
        QTest::newRow("emptied time") << "fromActual" << "NULL" << "fromActual" << "<NULL>";
        // "3/4/07" is read as month/day with a two-digit year, giving 2007-03-04.
        QTest::newRow("two-digit year") << "fltDate" << "3/4/07" << "fltDate" << "2007-03-04";
        // An emptied arrival date is stored as the departure date, 2023-04-01.
        QTest::newRow("emptied arrival date") << "toDate" << "" << "toDate" << "2023-04-01";
        // clang-format on
    }

    void awkwardValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        openActive();
        list->setListIndex(1);
        const qint64 rowid = shownFlightRowid(w);
        QStringList others = table();
        others.removeAt(3);
        // Each field is set through its widget's own type: a combo box, a plain text edit, a
        // chosen popup item, a time field or a line edit.
        if (field == "fltClass")
            control<QComboBox>("fltClass")->setEditText(value);
        else if (field == "Remarks")
            control<QPlainTextEdit>("Remarks")->setPlainText(value);
        else if (field == "Category")
            control<QComboBox>("Category")->setCurrentIndex(control<QComboBox>("Category")->findText(value));
        else if (field == "fromActual")
            control<TimeField>("fromActual")->setTime(QString());
        else
            edit(qPrintable(field))->setText(value);
        button("SaveRec")->click();
        QCOMPARE(t->prompts->shown, QStringList());
        QCOMPARE(rows(t->db(), "select " + column + " from flightlog where rowid = " + QString::number(rowid)),
                 QStringList{stored});
        QStringList after = table();
        // Rowid 4 is dropped as before, so the remaining five rows must match exactly.
        after.removeAt(3);
        QCOMPARE(after, others);
        // Loaded back, the field shows the value (dates in their abbreviated form).
        const int row = listColumn(list, 9).indexOf(QString::number(rowid));
        // Selecting no row first makes the next selection reload the form from the database.
        list->setListIndex(-1);
        list->setListIndex(row);
        // Only fields shown as stored are compared; dates come back in their abbreviated form, and
        // the code fields are put in capitals.
        if (field == "fltNum" || field == "fltSeat" || field == "aircraftRegNum")
            QCOMPARE(edit(qPrintable(field))->text(), value);
        else if (field == "Remarks")
            QCOMPARE(control<QPlainTextEdit>("Remarks")->toPlainText(), value);
        else if (field == "fltClass")
            QCOMPARE(control<QComboBox>("fltClass")->currentText(), value);
        else if (field == "Category")
            QCOMPARE(control<QComboBox>("Category")->currentText(), value);
    }

    void newFlightWithApostrophesEverywhere()
    {
        openActive();
        const QStringList before = table();
        button("AddRec")->click();
        typeNewFlight();
        for (const char *name : {"fltNum", "fltSeat", "aircraftRegNum"})
            edit(name)->setText("x' where 1=1 --");
        button("SaveRec")->click();
        QCOMPARE(t->prompts->shown, QStringList());
        const QStringList after = table();
        QCOMPARE(after.mid(0, before.size()), before);
        // Only the new flight has that date, so the query expects one row with the three texts
        // stored literally.
        QCOMPARE(rows(t->db(), "select fltNum, fltSeat, aircraftRegNum from flightlog where fltDate = '2026-12-14'"),
                 QStringList{"x' where 1=1 --|x' where 1=1 --|x' where 1=1 --"});
    }

    // A write the database refuses: its message, nothing stored, the form and its mode kept.
    void refusedInsert()
    {
        openActive();
        alter(t->databasePath(),
              {"create trigger noAdd before insert on flightlog begin select raise(abort, 'no new flights'); end"});
        button("AddRec")->click();
        typeNewFlight();
        edit("fltNum")->setText("5'5");
        button("SaveRec")->click();
        QCOMPARE(t->prompts->messages.size(), 1);
        const QString message = t->prompts->messages.first();
        QVERIFY2(message.startsWith("no new flights\n\ninsert into flightlog (fltDate,"), qPrintable(message));
        // The message carries the insert statement, with the apostrophe doubled as '5''5' inside
        // the SQL literal.
        QVERIFY2(message.contains("values('2026-12-14','BA','5''5','LHR',"), qPrintable(message));
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
        QVERIFY(!t->db().inTransaction());
        // The refused insert leaves the window in adding mode, with the typed number kept.
        QCOMPARE(buttons(), QString("-+---+--"));
        QCOMPARE(edit("fltNum")->text(), QString("5'5"));
        QCOMPARE(status(), QString("Click Save to add the new record. Click Cancel to cancel the add."));
    }

    // The miles update after a new flight refused: its message, the new flight stays stored.
    void refusedMilesUpdateKeepsTheNewFlight()
    {
        openActive();
        list->setListIndex(0);
        // Only updates of fltMiles are refused. The save inserts the flight first and sets its
        // miles afterwards, so the insert stands.
        alter(t->databasePath(), {"create trigger noMiles before update of fltMiles on flightlog begin "
                                  "select raise(abort, 'miles are fixed'); end"});
        button("AddRec")->click();
        typeNewFlight();
        button("SaveRec")->click();
        // The stub records this one without a "title\n\nbody" split.
        QCOMPARE(t->prompts->messages, QStringList{"miles are fixed : on update fltMiles of table Flightlog."});
        // Seven flights: the failed miles update did not undo the insert.
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"7"});
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(status(), QString("New record created. 7 records found"));
    }

    void refusedChangeIsRolledBackWhole()
    {
        openActive();
        list->setListIndex(1);
        const qint64 rowid = shownFlightRowid(w);
        const QString before = flight(rowid);
        // Only fltSeat updates abort, yet fltNum changes in the same save.
        alter(t->databasePath(), {"create trigger noSeat before update of fltSeat on flightlog begin "
                                  "select raise(abort, 'seats are fixed'); end"});
        edit("fltNum")->setText("432");
        edit("fltSeat")->setText("1A");
        button("SaveRec")->click();
        QCOMPARE(t->prompts->messages, QStringList{"Table flightlog: Error updating fltSeat: seats are fixed"});
        // fltNum is still 431: the whole change was undone, not just the seat.
        QCOMPARE(flight(rowid), before);
        // The same check is run on what is committed in the database file.
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog where rowid = " + QString::number(rowid)),
                 QStringList{"431"});
        QVERIFY(!t->db().inTransaction());
        QVERIFY(status() != "Record updated.");
        // The form keeps what was typed and still shows the same stored flight, so the user can
        // correct it and Save again.
        QCOMPARE(edit("fltNum")->text(), QString("432"));
        QCOMPARE(shownFlightRowid(w), rowid);
    }

    void refusedDeleteKeepsTheFlight()
    {
        openActive();
        list->setListIndex(2);
        const qint64 rowid = shownFlightRowid(w);
        alter(t->databasePath(), {"create trigger noDelete before delete on flightlog begin "
                                  "select raise(abort, 'keep them all'); end"});
        t->prompts->answer("Delete it");
        button("DeleteRec")->click();
        // The trigger's text alone is shown, with no title line.
        QCOMPARE(t->prompts->messages, QStringList{"keep them all"});
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(shownFlightRowid(w), rowid);
        QCOMPARE(edit("fltNum")->text(), QString("430"));
        QVERIFY(button("DeleteRec")->isEnabled());
    }

    void findPreparesTheForm()
    {
        openActive();
        button("findRecs")->click();
        QCOMPARE(edit("fltDate")->text(), QString());
        QCOMPARE(shownFlightRowid(w), qint64(0));
        // Find swaps Find for Do Find, which becomes the default button so that Return runs the
        // search.
        QVERIFY(button("doFind")->isVisible() && button("doFind")->isEnabled() && button("doFind")->isDefault());
        QVERIFY(!button("findRecs")->isVisible());
        // "---+--++": the hidden Find still reads '+', because buttons() checks it with isEnabled.
        QCOMPARE(buttons(), QString("---+--++"));
        QTRY_VERIFY(edit("fltAirline")->hasFocus());
    }

    // Return pushes Do Find; the list shows the matches, the first in the form.
    void doFindListsTheMatches()
    {
        openActive();
        button("findRecs")->click();
        // "<>" excludes the code, so every flight whose airline is not BA is found.
        typeInto("fltAirline", "<>ba");
        QTest::keyClick(edit("fltAirline"), Qt::Key_Return);
        QCOMPARE(listColumn(list, 1), (QStringList{"LH", "LH"}));
        QCOMPARE(status(), QString("2 records found"));
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(edit("fltNum")->text(), QString("431"));
        QVERIFY(!button("doFind")->isVisible() && !button("doFind")->isEnabled());
        QVERIFY(button("findRecs")->isVisible() && button("findRecs")->isEnabled());
        QCOMPARE(buttons(), QString("+++++-++"));
    }

    void findWithinTheChosenCategory()
    {
        openActive();
        auto *catList = control<ListBox>("CatList");
        // The category chosen in the category list limits Do Find, even with an empty form.
        catList->setListIndex(listColumn(catList, 0).indexOf("Business"));
        button("findRecs")->click();
        button("doFind")->click();
        QCOMPARE(listColumn(list, 2), QStringList{"902"});
    }

    void findWithoutMatchEmptiesTheForm()
    {
        openActive();
        button("findRecs")->click();
        typeInto("fltNum", "nothing");
        button("doFind")->click();
        QCOMPARE(list->listCount(), 0);
        QCOMPARE(status(), QString("0 records found"));
        QCOMPARE(edit("fltNum")->text(), QString());
        QCOMPARE(shownFlightRowid(w), qint64(0));
        QVERIFY(!button("DeleteRec")->isEnabled());
        // With no stored flight shown, Delete asks nothing.
        w->DeleteRec_Action(); // no stored flight: nothing asked
        QCOMPARE(t->prompts->questions.size(), 0);
    }

    void findRefusesAnUnreadableDate()
    {
        openActive();
        button("findRecs")->click();
        typeInto("fltDate", "someday");
        QTest::keyClick(edit("fltDate"), Qt::Key_Return);
        QCOMPARE(t->prompts->messages, QStringList{"Error\n\nDate is not a valid date."});
        QVERIFY(button("doFind")->isVisible());
        // The list keeps its six flights: the refused find did not run.
        QCOMPARE(list->listCount(), 6);
        QTRY_VERIFY(edit("fltDate")->hasFocus());
    }

    // A departure date alone finds the flights that left that day, overnight ones included: while
    // finding, the date is not copied into the arrival date. Adding a flight keeps the copy.
    void findByDepartureDateKeepsOvernightFlights_data()
    {
        QTest::addColumn<int>("key");
        // clang-format off
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Return") << int(Qt::Key_Return);
        // A key of 0 means the test leaves the field by moving the focus instead of pressing a
        // key.
        QTest::newRow("leaving the field") << 0;
        // clang-format on
    }

    void findByDepartureDateKeepsOvernightFlights()
    {
        QFETCH(int, key);
        openActive();
        button("findRecs")->click();
        typeInto("fltDate", "4/1/2023");
        if (key)
            QTest::keyClick(edit("fltDate"), Qt::Key(key));
        else
            edit("fltNum")->setFocus();
        // Leaving the field reformats the date; QTRY waits for it.
        QTRY_COMPARE(edit("fltDate")->text(), QString("Apr 1, 2023"));
        // Return has already run Do Find, so only the other two ways click it.
        if (key != Qt::Key_Return) {
            QCOMPARE(edit("toDate")->text(), QString());
            button("doFind")->click();
        }
        // Flight 431 left on 4/1/2023 and arrives the next day; with toDate left empty it is still
        // found.
        QCOMPARE(status(), QString("1 records found"));
        QCOMPARE(listColumn(list, 2), QStringList{"431"});

        button("AddRec")->click();
        typeInto("fltDate", "4/1/2023");
        QTest::keyClick(edit("fltDate"), Qt::Key_Tab);
        // In adding mode the departure date is still copied into the arrival date on Tab.
        QCOMPARE(edit("toDate")->text(), QString("Apr 1, 2023"));
    }
};

// QTEST_MAIN supplies main, creating the application object and running each private slot, with
// its _data rows, in order.
QTEST_MAIN(TestFlightEditing)
#include "tst_flightediting.moc"
