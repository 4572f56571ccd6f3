// The airline window: its form, look-up, heading re-sort, record selection and editor.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/codes/airlinewindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Drives the airline window over the code fixture. Each test slot calls startWithDatabase,
// directly or through openAirlines, before it touches the window.
class TestAirlineWindow : public AppTest
{
    Q_OBJECT

    QPointer<airlineWindow> w;

    void openAirlines()
    {
        startWithDatabase();
        // The fixture is loaded into the database file before the window is fetched, so the
        // window's first listing already shows the fixture's five airlines without any look-up.
        loadCodeFixture(t->databasePath());
        w = WindowRegistry::instance<airlineWindow>();
    }

    // The names appear in displayed order, so an index into this list is the row number that
    // setListIndex and cell() expect.
    QStringList names() const { return listColumn(w->AirlineListbox, 0); }

    // All three parts of the look-up row are set before the click, so the result depends only on
    // these arguments and not on choices left over from earlier calls.
    void lookup(const QString &item, const QString &condition, const QString &value)
    {
        w->lookupItem->setCurrentText(item);
        w->lookupCondition->setCurrentText(condition);
        w->lookupValue->setText(value);
        QTest::mouseClick(w->doLookupAirline, Qt::LeftButton);
    }

    // Selecting by row goes through the list's own selection handling, which loads the editor.
    // QVERIFY2 returns only from this helper: the failure is recorded with the missing name, but
    // the calling test carries on.
    void select(const QString &name)
    {
        const int row = int(names().indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        w->AirlineListbox->setListIndex(row);
    }

    QStringList stored(const QString &where = "1")
    {
        // The default "1" is always true, so every row is returned. Ordering by rowid keeps
        // insertion order, so a newly added airline comes last. As the expectations show, each row
        // comes back as its columns joined by '|'.
        return committedRows(t->databasePath(), "select * from airlines where " + where + " order by rowid");
    }

    bool buttons(bool add, bool save, bool del) const
    {
        // Every state must match exactly, so a button that is enabled when it should not be fails
        // just as a disabled one does.
        return w->addRec->isEnabled() == add && w->saveRec->isEnabled() == save && w->deleteRec->isEnabled() == del;
    }

    void fill(const QStringList &values) // name, iata, icao, boeing, call sign, ticket, former, remarks
    {
        QLineEdit *fields[] = {w->airlineNameFld, w->iataCodeFld,   w->icaoCodeFld,      w->boeingCodeFld,
                               w->callSignFld,    w->ticketCodeFld, w->formerIataCodeFld};
        // QStringList::value returns an empty string past the end, so a shorter list clears the
        // remaining fields instead of failing.
        for (int i = 0; i < 7; ++i)
            fields[i]->setText(values.value(i));
        w->airlineRemarksFld->setPlainText(values.value(7));
    }

private slots:
    void form_data()
    {
        // Each row gives the object name, then x, y, width and height (window() confirms this for
        // AirlineListbox), then two texts that checkFormRow compares.
        formColumns();
        auto row = formRow;
        row("lookupItem", {20, 14, 135, 20}, "Airline Name", "Item to lookup");
        row("lookupCondition", {161, 14, 115, 20}, "contains", "Lookup condition");
        row("lookupValue", {20, 46, 170, 22}, "", "What to lookup");
        row("doLookupAirline", {202, 46, 74, 20}, "Lookup", "");
        row("StaticText1", {20, 90, 79, 20}, "Sort by:", "");
        row("sortField", {111, 90, 135, 20}, "Airline Name", "Sort the results by this item");
        row("Canvas1", {20, 130, 100, 80}, "", "");
        row("AirlineListbox", {20, 216, 600, 164}, "", "");
        row("airlineNameFld", {377, 14, 243, 20}, "", "Airline name");
        row("iataCodeFld", {377, 42, 32, 20}, "", "Current IATA Airline Code");
        row("icaoCodeFld", {377, 70, 32, 20}, "", "Current ICAO Airline Code");
        row("boeingCodeFld", {377, 98, 32, 20}, "", "Boeing customer code");
        row("callSignFld", {501, 42, 119, 20}, "", "Call sign for the airline");
        row("ticketCodeFld", {501, 70, 32, 20}, "", "3-digit ticketing code");
        row("formerIataCodeFld", {563, 98, 32, 20}, "",
            "IATA Code for airlines no longer in business. Only use for this purpose.");
        row("airlineRemarksFld", {377, 125, 243, 51}, "", "Your comments");
        row("StaticText2", {303, 42, 65, 20}, "IATA Code", "");
        row("StaticText3", {303, 14, 65, 20}, "Airline", "");
        row("StaticText4", {300, 125, 65, 20}, "Remarks", "");
        row("addRec", {317, 183, 55, 20}, "Add", "Erase fields to add a new record");
        row("deleteRec", {440, 183, 55, 20}, "Delete", "Delete the record");
        row("saveRec", {378, 183, 55, 20}, "Save", "Save the record");
        row("StaticText5", {303, 70, 65, 20}, "ICAO Code", "");
        row("StaticText6", {440, 98, 111, 20}, "Former IATA Code", "");
        row("StaticText7", {297, 98, 71, 20}, "Boeing Code", "");
        row("StaticText8", {421, 70, 71, 20}, "Ticket Code", "");
        row("StaticText9", {444, 42, 48, 20}, "Call Sign", ""); // widened to the left for its caption
    }

    void form()
    {
        // No fixture is loaded because only the layout and texts are checked.
        startWithDatabase();
        checkFormRow(WindowRegistry::instance<airlineWindow>());
    }

    void window()
    {
        openAirlines();
        QCOMPARE(w->windowTitle(), QString("Airlines"));
        QCOMPARE(w->centralWidget()->size(), QSize(640, 400));
        QCOMPARE(w->menuBar()->objectName(), QString("MenuBar1"));
        // There are nine list columns, and the last is hidden. lookupItem has nine entries, one
        // more than sortField, and entry 6 is "Call Sign", which lookups() reaches by index.
        QCOMPARE(w->AirlineListbox->columnCount(), 9);
        QVERIFY(w->AirlineListbox->isColumnHidden(8));
        QCOMPARE(w->lookupItem->count(), 9);
        QCOMPARE(w->lookupItem->itemText(6), QString("Call Sign"));
        QCOMPARE(w->sortField->count(), 8);
        QCOMPARE(w->Canvas1->pixmap().size(), QSize(100, 80));
        // Opening lists every airline by name, Save and Delete disabled.
        QCOMPARE(names(), QStringList({"Aer Lingus", "British Airways", "O'Connor Air", "Pan Am", "Qantas"}));
        QVERIFY(!w->hasRecord());
        QVERIFY(buttons(true, false, false));
        // Growing the window by 50 pixels in height, and to 700 pixels wide, must grow the list by
        // the same amounts. Width 600 becomes 660 and height 164 becomes 214, so the list keeps
        // fixed right and bottom margins. QTRY_COMPARE retries while events are processed, because
        // the layout may apply later.
        w->resize(700, w->height() + 50);
        QTRY_COMPARE(w->AirlineListbox->geometry(), QRect(20, 216, 660, 214));
    }

    void lookups_data()
    {
        lookupColumns();
        // clang-format off
        QTest::newRow("is") << "IATA Code" << "is" << "QF" << QStringList{"Qantas"};
        QTest::newRow("is ignores case") << "IATA Code" << "is" << "qf" << QStringList{"Qantas"};
        QTest::newRow("contains") << "Airline Name" << "contains" << "AIR" << QStringList{"British Airways", "O'Connor Air"};
        QTest::newRow("begins with") << "ICAO Code" << "begins with" << "q" << QStringList{"Qantas"};
        QTest::newRow("ends with") << "Ticket Code" << "ends with" << "5" << QStringList{"British Airways"};
        // The apostrophe in the value must match literally and must not break the search.
        QTest::newRow("apostrophe") << "Airline Name" << "is" << "O'Connor Air" << QStringList{"O'Connor Air"};
        // An empty value with "is" matches only the airline whose IATA code is empty.
        // headingResort shows exactly one such row, and "Pan Am" is that row.
        QTest::newRow("empty value, is") << "IATA Code" << "is" << "" << QStringList{"Pan Am"};
        // The underscore matches any single character. "_a" with "begins with" finds "Pan Am" and
        // "Qantas", the only names whose second letter is "a".
        QTest::newRow("underscore") << "Airline Name" << "begins with" << "_a" << QStringList{"Pan Am", "Qantas"};
        QTest::newRow("percent") << "Remarks" << "begins with" << "100%" << QStringList{"Pan Am"};
        QTest::newRow("call sign, row 3") << "Call Sign" << "contains" << "CONNOR" << QStringList{"O'Connor Air"};
        QTest::newRow("former IATA") << "Former IATA Code" << "is" << "PA" << QStringList{"Pan Am"};
        QTest::newRow("boeing") << "Boeing Code" << "is" << "PA" << QStringList{"Pan Am"};
        // clang-format on
    }

    void lookups()
    {
        openAirlines();
        // The popup's first "Call Sign" entry is the one reached by text. A non-editable
        // QComboBox's setCurrentText selects the first entry with that text.
        checkLookupRow(w);
        // Row 6 of the popup is "Call Sign" too and searches the same column.
        QFETCH(QString, item);
        QFETCH(QStringList, found);
        if (item == "Call Sign") {
            // Choosing index 6 reaches the second "Call Sign" entry. The click reuses whatever
            // condition and value the look-up row holds after checkLookupRow, so the same names
            // must come back.
            w->lookupItem->setCurrentIndex(6);
            QTest::mouseClick(w->doLookupAirline, Qt::LeftButton);
            QCOMPARE(names(), found);
        }
    }

    void headingResort()
    {
        openAirlines();
        lookup("Airline Name", "contains", "a");
        // The item is changed after the look-up to show that a header press re-sorts the existing
        // rows. It does not re-run the look-up with the new item.
        w->lookupItem->setCurrentText("IATA Code");
        w->resultHeaderPressed(6, true); // Ticket Code, descending
        // The ticket codes sort as text, descending: "125" > "081" > "053" > "026", and the empty
        // code comes last.
        QCOMPARE(listColumn(w->AirlineListbox, 6), QStringList({"125", "081", "053", "026", ""}));
        w->resultHeaderPressed(1, false);
        // An ascending sort puts the empty IATA code first, before "BA".
        QCOMPARE(listColumn(w->AirlineListbox, 1), QStringList({"", "BA", "EI", "OC", "QF"}));
        QCOMPARE(w->lookupItem->currentText(), QString("IATA Code"));
    }

    void menuRow()
    {
        openAirlines();
        w->lookupItem->setCurrentText("Ticket Code");
        // When the window is already open, the menu action reuses it and sets the look-up item
        // back to "Airline Name".
        t->app->CodesReferencesAirlineCodes_Action();
        QCOMPARE(WindowRegistry::existing<airlineWindow>(), w.data());
        QCOMPARE(w->lookupItem->currentText(), QString("Airline Name"));
        w->close();
        // Closing the window removes it from the registry, so the next menu action must build a
        // new one.
        QVERIFY(!WindowRegistry::existing<airlineWindow>());
        t->app->CodesReferencesAirlineCodes_Action();
        auto *fresh = WindowRegistry::existing<airlineWindow>();
        // If the old window was destroyed, w.data() is null, so the inequality holds either way.
        // The new window lists all five airlines again.
        QVERIFY(fresh && fresh != w.data());
        QCOMPARE(listColumn(fresh->AirlineListbox, 0).size(), 5);
    }

    void selection()
    {
        openAirlines();
        select("Qantas");
        QCOMPARE(w->airlineNameFld->text(), QString("Qantas"));
        QCOMPARE(w->iataCodeFld->text(), QString("QF"));
        QCOMPARE(w->icaoCodeFld->text(), QString("QFA"));
        QCOMPARE(w->ticketCodeFld->text(), QString("081"));
        QCOMPARE(w->callSignFld->text(), QString("QANTAS"));
        QCOMPARE(w->airlineRemarksFld->toPlainText(), QString("Flying kangaroo"));
        QVERIFY(w->hasRecord());
        // Loading a stored record enables all three buttons.
        QVERIFY(buttons(true, true, true));

        // A row deleted meanwhile empties the editor without a message.
        alter(t->databasePath(), {"delete from airlines where airlineName = 'Pan Am'"});
        // The deleted row is still listed, because nothing re-lists the window. Selecting it finds
        // no record, which clears the selection and the editor silently.
        select("Pan Am");
        QVERIFY(t->prompts->messages.isEmpty());
        QCOMPARE(w->airlineNameFld->text(), QString());
        QCOMPARE(w->AirlineListbox->listIndex(), -1);
        QVERIFY(!w->hasRecord());
        QVERIFY(buttons(true, false, false));
    }

    void addAnAirline()
    {
        openAirlines();
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        // Add leaves only Save enabled, since there is no stored record to delete and adding again
        // would change nothing.
        QVERIFY(buttons(false, true, false));
        // Save without a name.
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        // An empty name is refused with a message before any question is asked.
        QCOMPARE(t->prompts->messages, QStringList{"Airline name must have a value in order to save the record."});
        QVERIFY(t->prompts->questions.isEmpty());

        // The apostrophe in the name and the tab in the remarks check that both are stored and
        // listed unchanged.
        fill({"Virgin's Atlantic", "VS", "VIR", "", "VIRGIN", "932", "", "Tab\tin remarks"});
        // The question is raised during the click, so its answer is queued first.
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Do you wish to add \n\n'Virgin's Atlantic' in the database? "));
        QCOMPARE(q.explanation, QString("Cancel this action if you are not trying to add a new airline."));
        QCOMPARE(q.actionCaption, QString("Cancel"));
        QCOMPARE(q.alternateCaption, QString("Add it"));
        QCOMPARE(w->airlineNameFld->text(), QString("Virgin's Atlantic"));
        // Declining wrote nothing, so the table still holds the fixture's five rows.
        QCOMPARE(stored().size(), 5);

        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        // The table's column order differs from fill's order: ticket code 932 comes before the
        // call sign, and the two empty codes follow it.
        QCOMPARE(stored("iataCode = 'VS'"), QStringList{"Virgin's Atlantic|VS|VIR|932|VIRGIN|||Tab\tin remarks"});
        // After an add, the editor is cleared and only Add stays enabled, while the list grows to
        // six names.
        QCOMPARE(w->airlineNameFld->text(), QString());
        QVERIFY(buttons(true, false, false));
        QCOMPARE(names().size(), 6);
        // The tab stays in its cell; the row key stays the rowid.
        const int row = int(names().indexOf("Virgin's Atlantic"));
        QCOMPARE(w->AirlineListbox->cell(row, 7), QString("Tab\tin remarks"));
        // Selecting the new row loads it back, which shows the list's row key finds the stored
        // record.
        w->AirlineListbox->setListIndex(row);
        QCOMPARE(w->iataCodeFld->text(), QString("VS"));
    }

    void changeAnAirline()
    {
        openAirlines();
        select("Aer Lingus");
        w->callSignFld->setText("Shamrock");
        w->airlineRemarksFld->setPlainText("Irish");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        const Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Change an existing airline\n\n'Aer Lingus' is already in the database. Do you want "
                                    "to change its entry?"));
        QCOMPARE(q.explanation, QString("Cancel if you are NOT trying to update an already existing airline."));
        QCOMPARE(q.alternateCaption, QString("Change it"));
        // Only the call sign and the remarks changed. The row count stays five, so the save
        // updated the record rather than inserting a new one.
        QCOMPARE(stored("airlineName = 'Aer Lingus'"), QStringList{"Aer Lingus|EI|EIN|053|Shamrock|||Irish"});
        QCOMPARE(stored().size(), 5);
        QVERIFY(buttons(true, false, false));

        // Declining keeps the edits; a failing statement is rolled back and shown, the editor kept.
        select("Qantas");
        w->airlineNameFld->setText("Qantas Airways");
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(w->airlineNameFld->text(), QString("Qantas Airways"));
        // Declining keeps both the edited name and the selection on the "Qantas" row.
        QCOMPARE(w->AirlineListbox->listIndex(), int(names().indexOf("Qantas")));
        // In SQLite, an "update of" trigger fires when its column is in the statement's SET list.
        // Aborting here, while only the name was edited, shows that the save writes the remarks
        // column too.
        alter(t->databasePath(), {"create trigger noRemarks before update of airlineRemarks on airlines "
                                  "begin select raise(abort, 'remarks are locked'); end"});
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        // The trigger's text is shown as the only message.
        QCOMPARE(t->prompts->messages, QStringList{"remarks are locked"});
        // No transaction is left open, and the stored row is unchanged.
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(stored("iataCode = 'QF'"), QStringList{"Qantas|QF|QFA|081|QANTAS|||Flying kangaroo"});
        // The editor and the buttons still reflect the failed edit, so the user can retry.
        QCOMPARE(w->airlineNameFld->text(), QString("Qantas Airways"));
        QVERIFY(buttons(true, true, true));
    }

    void deleteAnAirline()
    {
        openAirlines();
        select("Pan Am");
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        const Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Are you sure you want to delete 'Pan Am' from the database? "));
        QCOMPARE(q.explanation, QString("Deleting from the database is permanent."));
        QCOMPARE(q.alternateCaption, QString("Delete it"));
        QCOMPARE(stored().size(), 5);
        // Declining leaves the row, the selection and all three buttons as they were.
        QVERIFY(buttons(true, true, true));

        t->prompts->answer("Delete it");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        QVERIFY(stored("airlineName = 'Pan Am'").isEmpty());
        QCOMPARE(stored().size(), 4);
        // After the delete, the list is re-listed with four names and the editor is emptied.
        QCOMPARE(names().size(), 4);
        QVERIFY(!w->hasRecord());
        QVERIFY(buttons(true, false, false));

        // Nothing runs without a stored airline: an empty name, or a name typed after Add.
        w->deleteRec_Action();
        QCOMPARE(t->prompts->messages, QStringList{"You must select an airline in order to delete the record."});
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        w->airlineNameFld->setText("Qantas");
        w->deleteRec_Action();
        QCOMPARE(stored().size(), 4);
        // The two questions are the two clicks above. Neither direct call asked anything.
        QCOMPARE(t->prompts->questions.size(), 2);
    }

    void leavingCodeFields()
    {
        openAirlines();
        // Key clicks and focus changes act as user input only in an active window, hence the wait.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->iataCodeFld->setFocus();
        QTest::keyClicks(w->iataCodeFld, "eix");
        // The third letter is refused, so the IATA code field takes only two characters.
        QCOMPARE(w->iataCodeFld->text(), QString("ei"));
        w->callSignFld->setFocus();
        // Leaving the field puts the code in capitals. The call sign below keeps its small
        // letters.
        QCOMPARE(w->iataCodeFld->text(), QString("EI"));
        QTest::keyClicks(w->callSignFld, "shamrock");
        w->ticketCodeFld->setFocus();
        QCOMPARE(w->callSignFld->text(), QString("shamrock"));
        QTest::keyClicks(w->ticketCodeFld, "53");
        // Switching to another window is no leaving of the field.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(t->prompts->messages.isEmpty());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->icaoCodeFld->setFocus();
        // The check runs when focus moves to another field in the same window, not on a window
        // switch.
        QCOMPARE(t->prompts->messages, QStringList{"Ticketing codes are three characters long."});
        // The refused code stays "53" as text, while the field shows it padded as "053".
        QCOMPARE(w->ticketCodeFld->text(), QString("53"));
        QCOMPARE(w->ticketCodeFld->displayText(), QString("053"));
        // With a full three-character code, leaving the field again adds no message, so the count
        // stays at one.
        w->ticketCodeFld->setText("053");
        w->ticketCodeFld->setFocus();
        w->icaoCodeFld->setFocus();
        QCOMPARE(t->prompts->messages.size(), 1);
    }
};

QTEST_MAIN(TestAirlineWindow)
#include "tst_airlinewindow.moc"
