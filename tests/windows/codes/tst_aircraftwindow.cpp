// The aircraft window: its form, look-up, heading re-sort, record selection and editor.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/codes/aircraftwindow.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

// Tests aircraftWindow through its widgets, its prompts and the stored rows. Every slot calls
// startWithDatabase, either directly or through openAircraft, so each test begins from a fresh
// database.
class TestAircraftWindow : public AppTest
{
    Q_OBJECT

    QPointer<aircraftWindow> w;

    // The fixture is written after the database starts and before the window is taken from the
    // registry. That way the window's first listing already holds the four fixture types: 320,
    // 77W, DH8 and XXX.
    void openAircraft()
    {
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        w = WindowRegistry::instance<aircraftWindow>();
    }

    // Column 0 of the list holds the IATA codes, so this is the listed order of the types.
    QStringList codes() const { return listColumn(w->aircraftListbox, 0); }

    // A code that is not listed gives row -1 from rowOf, and that row is passed on as the list
    // index.
    void select(const QString &code) { w->aircraftListbox->setListIndex(rowOf(w->aircraftListbox, code)); }

    // The where text is pasted into the query as it stands; the default "1" matches every row.
    // Only committed rows are read, in rowid order. Each row comes back as IATA|ICAO|type|remarks,
    // e.g. "E90||Embraer's E190|".
    QStringList stored(const QString &where = "1")
    {
        return committedRows(t->databasePath(), "select * from aircraft where " + where + " order by rowid");
    }

    // True only when all three enabled states match. For example, buttons(true, false, false)
    // means Add is on while Save and Delete are off.
    bool buttons(bool add, bool save, bool del) const
    {
        return w->addRec->isEnabled() == add && w->saveRec->isEnabled() == save && w->deleteRec->isEnabled() == del;
    }

private slots:
    // Each row names a control by its objectName and gives its geometry, its caption and its
    // tooltip. An empty caption means the control shows no text at opening. formRow is held in a
    // local alias to keep each row to one short line.
    void form_data()
    {
        formColumns();
        auto row = formRow;
        row("lookupItem", {20, 15, 135, 20}, "IATA Code", "Item to look up");
        row("lookupCondition", {164, 15, 115, 20}, "contains", "lookup condition");
        row("lookupValue", {20, 46, 170, 20}, "", "What to lookup");
        row("doLookupAircraft", {202, 46, 74, 20}, "Lookup", "");
        row("StaticText1", {20, 90, 79, 20}, "Sort by:", "");
        row("sortField", {111, 90, 135, 20}, "IATA Code", "Sort list by this item");
        row("Canvas1", {20, 130, 100, 80}, "", "");
        row("StaticText2", {305, 15, 76, 20}, "Aircraft Type", "");
        row("aircraftTypeFld", {390, 15, 217, 20}, "", "Type of aircraft (manufacturer and model(s))");
        row("StaticText4", {316, 43, 65, 20}, "IATA Code", "");
        row("iataAircraftCodeFld", {390, 43, 45, 20}, "", "IATA code for the aircraft");
        row("StaticText3", {316, 71, 65, 20}, "ICAO Code", "");
        row("icaoAircraftCodeFld", {390, 71, 45, 20}, "", "ICAO code for the aircraft");
        row("StaticText5", {316, 99, 65, 20}, "Remarks", "");
        row("aircraftRemarksFld", {390, 99, 217, 60}, "", "Your comments");
        row("addRec", {316, 171, 55, 20}, "Add", "");
        row("saveRec", {377, 171, 55, 20}, "Save", "");
        row("deleteRec", {438, 171, 55, 20}, "Delete", "");
        row("aircraftListbox", {20, 216, 597, 164}, "", "Aircraft in the aircraft table or those matching your search criteria.");
    }

    // No type fixture is loaded here, so the popups and fields show only their opening texts.
    void form()
    {
        startWithDatabase();
        checkFormRow(WindowRegistry::instance<aircraftWindow>());
    }

    void window()
    {
        openAircraft();
        QCOMPARE(w->windowTitle(), QString("Aircraft"));
        QCOMPARE(w->menuBar()->objectName(), QString("MenuBar1"));
        QCOMPARE(w->centralWidget()->size(), QSize(640, 400));
        QCOMPARE(w->Canvas1->pixmap().size(), QSize(100, 80));
        QVERIFY(w->aircraftListbox->isColumnHidden(3));
        // Opening lists every type by IATA code, Save and Delete disabled.
        QCOMPARE(codes(), QStringList({"320", "77W", "DH8", "XXX"}));
        QVERIFY(!w->hasRecord());
        QVERIFY(buttons(true, false, false));
        // Only the height grows, and only the list follows.
        w->resize(800, w->height() + 100);
        // QTRY_COMPARE retries until the layout has followed the resize. Growing the height by 100
        // takes the list from 164 to 264 high, while its width stays 597 even though the window
        // was widened to 800.
        QTRY_COMPARE(w->aircraftListbox->geometry(), QRect(20, 216, 597, 264));
        QCOMPARE(w->centralWidget()->width(), 640);
        QCOMPARE(w->saveRec->geometry(), QRect(377, 171, 55, 20));
    }

    void lookups_data()
    {
        // In the "underscore" row, "a_r" finds Airbus A320, so the underscore matches the "i" of
        // "Air". In the "apostrophe" row, "d's" is found inside "De Havilland's". In the "empty
        // value" row, every type is listed.
        lookupColumns();
        // clang-format off
        QTest::newRow("is") << "ICAO Code" << "is" << "A320" << QStringList{"320"};
        QTest::newRow("is ignores case") << "ICAO Code" << "is" << "a320" << QStringList{"320"};
        QTest::newRow("contains") << "Aircraft Type" << "contains" << "BOEING" << QStringList{"77W"};
        QTest::newRow("begins with") << "IATA Code" << "begins with" << "7" << QStringList{"77W"};
        QTest::newRow("ends with") << "ICAO Code" << "ends with" << "d" << QStringList{"DH8"};
        QTest::newRow("empty value") << "Aircraft Type" << "contains" << "" << QStringList{"320", "77W", "DH8", "XXX"};
        QTest::newRow("apostrophe") << "Aircraft Type" << "contains" << "d's" << QStringList{"DH8"};
        QTest::newRow("percent") << "Aircraft Type" << "ends with" << "100%" << QStringList{"XXX"};
        QTest::newRow("underscore") << "Aircraft Type" << "begins with" << "a_r" << QStringList{"320"};
        // clang-format on
    }

    void lookups()
    {
        openAircraft();
        // Runs the current data row as the user would, through the Lookup button.
        checkLookupRow(w);
    }

    void headingResort()
    {
        openAircraft();
        // Looking up "i" lists the three types containing an i, leaving out "Test_type 100%".
        w->lookupItem->setCurrentText("Aircraft Type");
        w->lookupValue->setText("i");
        w->doLookupAircraft->click();
        // The new value is typed but never looked up. The re-sorts below still show only the three
        // listed rows, so a heading press re-sorts what is listed rather than running a new
        // search.
        w->lookupValue->setText("Boeing");
        // Column 2 is the type. With true, the types come in descending order.
        w->resultHeaderPressed(2, true);
        QCOMPARE(listColumn(w->aircraftListbox, 2), QStringList({"De Havilland's Dash 8", "Boeing 777-300ER", "Airbus A320"}));
        w->resultHeaderPressed(1, false);
        QCOMPARE(codes(), QStringList({"320", "77W", "DH8"}));
        // A heading press leaves the Sort by popup as it was.
        QCOMPARE(w->sortField->currentText(), QString("IATA Code"));
        // The hidden rowid column re-sorts nothing.
        w->resultHeaderPressed(3, true);
        QCOMPARE(codes(), QStringList({"320", "77W", "DH8"}));
    }

    void selection()
    {
        openAircraft();
        select("320");
        // Selecting a row fills every field from it and enables all three buttons.
        QCOMPARE(w->aircraftTypeFld->text(), QString("Airbus A320"));
        QCOMPARE(w->iataAircraftCodeFld->text(), QString("320"));
        QCOMPARE(w->icaoAircraftCodeFld->text(), QString("A320"));
        QCOMPARE(w->aircraftRemarksFld->toPlainText(), QString("Short haul"));
        QVERIFY(buttons(true, true, true));
        // A stored code longer than the typing limit loads whole.
        select("XXX");
        QCOMPARE(w->icaoAircraftCodeFld->text(), QString("XLONG"));
        // A NULL remark loads as empty text; a row deleted meanwhile empties the editor silently.
        select("DH8");
        QCOMPARE(w->aircraftRemarksFld->toPlainText(), QString());
        // The row is deleted from outside the window, so the list still shows 77W when it is
        // selected.
        alter(t->databasePath(), {"delete from aircraft where iataAircraftCode = '77W'"});
        select("77W");
        QVERIFY(t->prompts->messages.isEmpty());
        QCOMPARE(w->aircraftTypeFld->text(), QString());
        QVERIFY(!w->hasRecord());
        QVERIFY(buttons(true, false, false));
    }

    void addAType()
    {
        openAircraft();
        // Add clears the way for a new entry: Save becomes the only action besides Add itself.
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        QVERIFY(buttons(false, true, false));
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        w->aircraftTypeFld->setText("Embraer's E190");
        // Each refused Save reports only the first missing field. The empty form gives the type
        // message and the second click gives the IATA message.
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList({"Aircraft Type must have a value in order to save the record.",
                                                    "IATA aircraft code must have a value in order to save the record."}));
        w->iataAircraftCodeFld->setText("E90");
        // Cancel at the confirmation writes nothing and keeps the typed fields; the table still
        // holds 4 rows.
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        const Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Do you wish to add the aircraft with IATA code\n\n'E90' to the database? "));
        QCOMPARE(q.explanation, QString("Cancel this action if you are not trying to add a new aircraft to the database."));
        QCOMPARE(q.actionCaption, QString("Cancel"));
        QCOMPARE(q.alternateCaption, QString("Add it"));
        QCOMPARE(w->aircraftTypeFld->text(), QString("Embraer's E190"));
        QCOMPARE(stored().size(), 4);

        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        // The empty ICAO code and the remarks are stored as empty text, and the type's apostrophe
        // is kept.
        QCOMPARE(stored("iataAircraftCode = 'E90'"), QStringList{"E90||Embraer's E190|"});
        QCOMPARE(codes().size(), 5);
        QCOMPARE(w->aircraftTypeFld->text(), QString("Embraer's E190"));
        // The editor holds the row it added.
        QVERIFY(w->hasRecord());
        QVERIFY(buttons(true, true, true));
    }

    // A change rewrites type, ICAO code and remarks (a code typed over the IATA code: tst_codesaves).
    void changeAType()
    {
        openAircraft();
        select("320");
        w->aircraftTypeFld->setText("Airbus A320neo");
        w->icaoAircraftCodeFld->setText("A20N");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        const Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Change existing aircraft entry\n\nAircraft with IATA code '320' is already in the "
                                    "database. Do you want to change its entry?"));
        QCOMPARE(q.explanation, QString("Cancel if you are NOT trying to update an already existing aircraft entry."));
        QCOMPARE(q.alternateCaption, QString("Change it"));
        // The remarks left untouched stay "Short haul", and the listed IATA code is unchanged.
        QCOMPARE(stored("aircraftType like 'Airbus%'"), QStringList{"320|A20N|Airbus A320neo|Short haul"});
        QCOMPARE(codes().first(), QString("320"));
        QVERIFY(buttons(true, true, true));

        // Declining keeps the edits; a refused statement is rolled back and shown.
        w->aircraftRemarksFld->setPlainText("Quiet");
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(w->aircraftRemarksFld->toPlainText(), QString("Quiet"));
        // The trigger fires only when remarks are updated. The pending edit changes them to
        // "Quiet", so the next Save meets the abort.
        alter(t->databasePath(), {"create trigger noRemarks before update of aircraftRemarks on aircraft "
                                  "begin select raise(abort, 'remarks are locked'); end"});
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList{"remarks are locked"});
        QCOMPARE(stored("iataAircraftCode = '320'"), QStringList{"320|A20N|Airbus A320neo|Short haul"});
        // The failed update leaves no transaction open on the connection.
        QVERIFY(!t->db().inTransaction());
    }

    void deleteAType()
    {
        openAircraft();
        select("DH8");
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        const Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Are you sure you want to delete the aircraft with IATA code 'DH8' from the database? "));
        QCOMPARE(q.explanation, QString("Deleting from the database is permanent."));
        QCOMPARE(q.alternateCaption, QString("Delete it"));
        QCOMPARE(stored().size(), 4);
        QVERIFY(buttons(true, true, true));

        // Confirming removes the row, drops it from the list and empties the editor, so only Add
        // stays enabled.
        t->prompts->answer("Delete it");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        QCOMPARE(stored().size(), 3);
        QCOMPARE(codes(), QStringList({"320", "77W", "XXX"}));
        QCOMPARE(w->iataAircraftCodeFld->text(), QString());
        QVERIFY(buttons(true, false, false));

        // An empty code is refused; with no stored type loaded Delete is disabled and runs nothing.
        w->deleteRec_Action();
        QCOMPARE(t->prompts->messages, QStringList{"The Aircraft IATA code field must have a value in order to delete "
                                                   "the record. This value is unique for each aircraft."});
        // An entry typed but never stored has no record behind it, so Delete stays disabled even
        // though its code matches a stored type.
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        w->aircraftTypeFld->setText("Airbus A320");
        w->iataAircraftCodeFld->setText("320");
        QVERIFY(!w->deleteRec->isEnabled());
        w->deleteRec_Action();
        QCOMPARE(stored().size(), 3);
        // Only the two delete confirmations above were asked; deleteRec_Action on the unsaved
        // entry raised no question.
        QCOMPARE(t->prompts->questions.size(), 2);
    }

    // Typing stops at the field's limit with the apostrophe counted, and the apostrophe is dropped
    // only when focus leaves. So "7'8x" keeps "7'8" and then becomes "78", and "B'78X" ends as
    // "B78". The type field keeps its apostrophe.
    void codesLoseApostrophes()
    {
        openAircraft();
        w->activateWindow();
        // Key clicks and focus changes need the window to be active, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->iataAircraftCodeFld->setFocus();
        QTest::keyClicks(w->iataAircraftCodeFld, "7'8x");
        QCOMPARE(w->iataAircraftCodeFld->text(), QString("7'8"));
        w->icaoAircraftCodeFld->setFocus();
        QCOMPARE(w->iataAircraftCodeFld->text(), QString("78"));
        QTest::keyClicks(w->icaoAircraftCodeFld, "B'78X");
        w->aircraftTypeFld->setFocus();
        QCOMPARE(w->icaoAircraftCodeFld->text(), QString("B78"));
        QTest::keyClicks(w->aircraftTypeFld, "Boeing's");
        w->iataAircraftCodeFld->setFocus();
        QCOMPARE(w->aircraftTypeFld->text(), QString("Boeing's"));
    }
};

// The class is declared in this .cpp, so the moc output included below is needed for its Q_OBJECT.
QTEST_MAIN(TestAircraftWindow)
#include "tst_aircraftwindow.moc"
