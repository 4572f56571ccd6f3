// The airport window: its form, look-up, record count, heading re-sort, record selection and
// editor, as a user drives them.

#include "apptest.h"
#include "base/valstr.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/codes/airportwindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// Drives the airport window over the code fixture, mostly through clicks and focus changes.
class TestAirportWindow : public AppTest
{
    Q_OBJECT

    QPointer<airportWindow> w;

    // A fresh application over the code fixture, with the airport window open and listed as the
    // first activation lists it.
    void openAirports()
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        w = WindowRegistry::instance<airportWindow>();
        w->activated();
    }

    // The codes appear in displayed order, so an index here is a row for setListIndex and rowKey.
    QStringList codes() const { return listColumn(w->cityLookupResults, 0); }

    void lookup(const QString &item, const QString &condition, const QString &value)
    {
        w->lookupItem->setCurrentText(item);
        w->lookupCondition->setCurrentText(condition);
        w->lookupValue->setText(value);
        QTest::mouseClick(w->doLookup, Qt::LeftButton);
    }

    void select(const QString &code)
    {
        const int row = int(codes().indexOf(code));
        // QVERIFY2 returns only from this helper and names the missing code in its failure.
        QVERIFY2(row >= 0, qPrintable(code));
        w->cityLookupResults->setListIndex(row);
    }

    QStringList stored(const QString &where = "1")
    {
        // Only the six data columns are read, so the rowid never appears in the expectations. A
        // null column reads as "<NULL>", as addAnAirport shows. The default "1" matches every row.
        return committedRows(t->databasePath(),
                             "select airportCode,airportName,cityName,latitude,longitude,GMToffset from airports where " + where
                                 + " order by rowid");
    }

    bool buttons(bool add, bool save, bool del) const
    {
        // Every state must match exactly, so an unexpectedly enabled button fails too.
        return w->addRec->isEnabled() == add && w->saveRec->isEnabled() == save && w->deleteRec->isEnabled() == del;
    }

private slots:
    void form_data()
    {
        // Each row gives the object name, x, y, width, height and two texts. The window() test's
        // resize confirms the geometry order for cityLookupResults.
        formColumns();
        auto row = formRow;
        row("lookupItem", {20, 15, 133, 20}, "Airport Code", "Item to lookup");
        row("lookupCondition", {162, 15, 115, 20}, "contains", "lookup condition");
        row("lookupValue", {20, 46, 170, 22}, "", "What to lookup");
        row("doLookup", {203, 46, 74, 20}, "Lookup", "Perform search you specified. Blank search field yields all records");
        row("StaticText1", {20, 90, 79, 20}, "Sort by:", "");
        row("sortField", {111, 90, 135, 20}, "Airport Code", "Sort the list by this item");
        row("Canvas1", {20, 130, 100, 80}, "", "");
        row("cityLookupResults", {20, 225, 600, 155}, "",
            "Airports in the airports table or those matching your search criteria");
        row("recCount", {478, 384, 142, 11}, "", "");
        row("addRec", {309, 190, 55, 20}, "Add", "Erase fields to add a new record");
        row("deleteRec", {432, 190, 55, 20}, "Delete", "Delete the record");
        row("saveRec", {370, 190, 55, 20}, "Save", "Save the record");
        row("StaticText2", {298, 131, 74, 20}, "Longitude", "");
        row("airportCodeFld", {378, 16, 40, 20}, "", "IATA Airport Code");
        row("airportNameFld", {378, 44, 242, 20}, "", "Name of the airport");
        row("cityNameFld", {378, 73, 242, 20}, "", "Name of the city where the airport is located, or where the airport serves.");
        row("latitudeFld", {378, 102, 120, 20}, "", "Latitude of the airport (decimal degrees)");
        row("longitudeFld", {378, 131, 120, 20}, "", "Longitude of the airport (decimal degrees)");
        row("StaticText3", {298, 73, 74, 20}, "City Name", "");
        row("StaticText4", {298, 16, 74, 20}, "Airport Code", "");
        row("StaticText5", {298, 44, 74, 20}, "Airport Name", "");
        row("StaticText6", {298, 102, 74, 20}, "Latitude", "");
        row("StaticText7", {298, 160, 74, 20}, "GMT offset", "");
        row("GMToffsetFld", {378, 160, 47, 20}, "", "GMT offset of the airport");
    }

    void form()
    {
        startWithDatabase();
        checkFormRow(WindowRegistry::instance<airportWindow>());
    }

    void window()
    {
        // The fixture is not loaded, because only the layout and the popups are checked.
        startWithDatabase();
        w = WindowRegistry::instance<airportWindow>();
        QCOMPARE(w->windowTitle(), QString("Airports"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->menuBar()->objectName(), QString("MenuBar1"));
        QCOMPARE(w->centralWidget()->size(), QSize(640, 400));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        // This collects the combo's entries in order, so both their number and their order are
        // compared.
        auto rows = [](QComboBox *combo) {
            QStringList r;
            for (int i = 0; i < combo->count(); ++i)
                r << combo->itemText(i);
            return r;
        };
        QCOMPARE(rows(w->lookupItem), QStringList({"Airport Code", "City Name", "Airport Name"}));
        QCOMPARE(rows(w->sortField), QStringList({"Airport Code", "City Name", "Airport Name"}));
        QCOMPARE(rows(w->lookupCondition), QStringList({"is", "contains", "begins with", "ends with"}));
        // The GMT offset field is hidden and disabled, yet selectionLoadsTheEditor shows that it
        // is still filled.
        QVERIFY(w->GMToffsetFld->isHidden() && !w->GMToffsetFld->isEnabled());
        QVERIFY(!w->Canvas1->pixmap().isNull());
        QCOMPARE(w->Canvas1->pixmap().size(), QSize(100, 80));
        QVERIFY(!w->hasRecord());
        QVERIFY(buttons(true, false, false));

        // The list and the count grow with the window; the look-up row and the editor stay.
        w->resize(800, w->height() + 100);
        QTRY_COMPARE(w->cityLookupResults->geometry(), QRect(20, 225, 760, 255));
        QCOMPARE(w->recCount->geometry(), QRect(638, 484, 142, 11));
        QCOMPARE(w->saveRec->geometry(), QRect(370, 190, 55, 20));
    }

    void lookups_data()
    {
        lookupColumns();
        // clang-format off
        QTest::newRow("is") << "Airport Code" << "is" << "LHR" << QStringList{"LHR"};
        QTest::newRow("is ignores case") << "Airport Code" << "is" << "lhr" << QStringList{"LHR"};
        QTest::newRow("contains ignores case") << "City Name" << "contains" << "lon" << QStringList{"LGW", "LHR"};
        QTest::newRow("begins with") << "City Name" << "begins with" << "new" << QStringList{"JFK"};
        QTest::newRow("ends with") << "City Name" << "ends with" << "ney" << QStringList{"SYD"};
        QTest::newRow("apostrophe") << "Airport Name" << "contains" << "O'Hare" << QStringList{"ORD"};
        // An empty value with "contains" matches every fixture airport. With "is", it matches
        // none, since every fixture city is filled.
        QTest::newRow("empty value") << "City Name" << "contains" << "" << QStringList{"JFK", "LGW", "LHR", "ORD", "SYD", "XYZ"};
        QTest::newRow("empty value, is") << "City Name" << "is" << "" << QStringList{};
        // The underscore matches one character, so "L_N" finds both London airports.
        QTest::newRow("underscore") << "City Name" << "begins with" << "L_N" << QStringList{"LGW", "LHR"};
        QTest::newRow("percent") << "Airport Name" << "contains" << "100%" << QStringList{"XYZ"};
        // A lone percent sign matches nothing with "is". It is not taken as "anything".
        QTest::newRow("percent alone") << "Airport Name" << "is" << "%" << QStringList{};
        // clang-format on
    }

    void lookups()
    {
        openAirports();
        checkLookupRow(w);
        QFETCH(QStringList, found);
        // The count text uses the plain number even for zero or one, as in "1 records found".
        QCOMPARE(w->recCount->text(), QString::number(found.size()) + " records found");
        QVERIFY(t->prompts->messages.isEmpty());
    }

    // The sort popup re-runs the look-up with what the row holds now; Return pushes Lookup.
    void sortAndReturn()
    {
        openAirports();
        w->lookupItem->setCurrentText("City Name");
        w->lookupValue->setText("o");
        // Changing the sort popup alone re-runs the look-up with "o" in City Name. The rows then
        // come back ordered by city, with London listed twice.
        w->sortField->setCurrentText("City Name");
        QCOMPARE(listColumn(w->cityLookupResults, 1), QStringList({"Chicago", "London", "London", "New York", "Nowhere"}));
        w->lookupValue->setText("Syd");
        w->lookupValue->setFocus();
        // Return in the value field must run the new value, "Syd", just as clicking Lookup would.
        QTest::keyClick(w->lookupValue, Qt::Key_Return);
        QCOMPARE(codes(), QStringList{"SYD"});
    }

    // A heading press re-sorts the last look-up's rows, whatever the look-up row holds now.
    void headingResort()
    {
        openAirports();
        lookup("City Name", "contains", "o");
        // The value typed after the look-up must not be used by the header press.
        w->lookupValue->setText("Sydney");
        w->cityLookupResults->setListIndex(1);
        w->resultHeaderPressed(2, true);
        QCOMPARE(listColumn(w->cityLookupResults, 2),
                 QStringList({"O'Hare International", "John F Kennedy", "Heathrow", "Gatwick", "Field 100% Grass"}));
        // The re-sort clears the selection, but the count still reports the five rows.
        QCOMPARE(w->cityLookupResults->listIndex(), -1);
        QCOMPARE(w->recCount->text(), QString("5 records found"));
        w->resultHeaderPressed(1, false);
        QCOMPARE(listColumn(w->cityLookupResults, 1).first(), QString("Chicago"));
        // Rows are shaded by position after the re-sort.
        auto shade = [this](int row) {
            return w->cityLookupResults->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
        };
        // Shading restarts from the top after the re-sort: even rows are tinted and odd rows are
        // white.
        QCOMPARE(shade(0), QColor(0xE8, 0xE9, 0xFF));
        QCOMPARE(shade(1), QColor(Qt::white));
        QCOMPARE(shade(2), QColor(0xE8, 0xE9, 0xFF));
        // The hidden rowid column re-sorts nothing.
        const QStringList before = codes();
        w->resultHeaderPressed(3, false);
        QCOMPARE(codes(), before);
    }

    void shippedAirportsFromTheMenu()
    {
        startWithDatabase();
        const QString shipped = QDir(VEXA_DATA_DIR).filePath("Airports.txt");
        // Both the confirmation and the file choice are queued before loadAirports asks for them.
        // Clearing the prompts afterwards makes later checks see only what the menu and window do.
        t->prompts->answer("Yes");
        t->prompts->chooseFile(shipped);
        t->app->loadAirports();
        t->prompts->clear();
        // Rows without a city are left out, because the menu opens the window with "City Name" as
        // the look-up item.
        auto count = t->db().select("select count(*) from airports where cityName is not null");
        const int expected = count->idxField(1).stringValue().toInt();
        QVERIFY(expected > 0);

        t->app->CodesReferencesAirportCodes_Action();
        w = WindowRegistry::existing<airportWindow>();
        QVERIFY(w);
        // Before activation, the menu has already chosen "City Name". The listing itself happens
        // on activated().
        QCOMPARE(w->lookupItem->currentText(), QString("City Name"));
        w->activated();
        QCOMPARE(w->cityLookupResults->listCount(), expected);
        QCOMPARE(w->recCount->text(), Format(expected, "#,###,##0") + " records found");
        // With the default sort on Airport Code, the listed codes must already be in sorted order.
        QStringList sorted = codes();
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(codes(), sorted);

        // On an open window the menu sets the choice again.
        w->lookupItem->setCurrentText("Airport Code");
        t->app->CodesReferencesAirportCodes_Action();
        QCOMPARE(WindowRegistry::existing<airportWindow>(), w.data());
        QCOMPARE(w->lookupItem->currentText(), QString("City Name"));
    }

    void selectionLoadsTheEditor()
    {
        openAirports();
        select("ORD");
        QCOMPARE(w->airportCodeFld->text(), QString("ORD"));
        QCOMPARE(w->airportNameFld->text(), QString("O'Hare International"));
        QCOMPARE(w->cityNameFld->text(), QString("Chicago"));
        QCOMPARE(w->latitudeFld->text(), QString("41.9786"));
        QCOMPARE(w->longitudeFld->text(), QString("-87.9048"));
        // The hidden GMT offset field is still loaded from the record.
        QCOMPARE(w->GMToffsetFld->text(), QString("-6"));
        QCOMPARE(w->longitudeFld->displayText(), QString("-87.9048"));
        QVERIFY(w->hasRecord());
        QVERIFY(buttons(true, true, true));

        // Clearing the selection keeps the editor.
        w->cityLookupResults->setListIndex(-1);
        QCOMPARE(w->airportCodeFld->text(), QString("ORD"));

        // A row deleted meanwhile.
        alter(t->databasePath(), {"delete from airports where airportCode = 'LHR'"});
        // The row key is read before selecting, because the message must quote that rowid.
        const qint64 key = w->cityLookupResults->rowKey(int(codes().indexOf("LHR")));
        select("LHR");
        QCOMPARE(t->prompts->messages,
                 QStringList{"The selected airport is not in the database. Please report this error to the developer.\n"
                             "RowID = "
                             + QString::number(key)});
        // Unlike a plain deselection, a missing record empties the editor and leaves only Add
        // enabled.
        QCOMPARE(w->airportCodeFld->text(), QString());
        QVERIFY(!w->hasRecord());
        QVERIFY(buttons(true, false, false));
    }

    void saveChecks_data()
    {
        QTest::addColumn<QStringList>("fields"); // code, name, city, latitude, longitude
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // clang-format off
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""}
                                   << "Airport Code must have a value in order to save the record." << "airportCodeFld";
        QTest::newRow("no name") << QStringList{"ABC", "", "City", "1", "2"}
                                 << "Airport name must have a value in order to save the record." << "airportNameFld";
        QTest::newRow("no city") << QStringList{"ABC", "Name", "", "1", "2"}
                                 << "City name must have a value in order to save the record." << "cityNameFld";
        // A comma as decimal separator is refused.
        QTest::newRow("latitude") << QStringList{"ABC", "Name", "City", "51,5", "2"}
                                  << "Latitude must be a number." << "latitudeFld";
        // The latitude here is empty, and the message is about the longitude, so an empty latitude
        // passes the number check.
        QTest::newRow("longitude") << QStringList{"ABC", "Name", "City", "", "0 where 1=1"}
                                   << "Longitude must be a number." << "longitudeFld";
        // Read as numbers by the number parser, but no distance can be computed from them.
        QTest::newRow("infinite latitude") << QStringList{"ABC", "Name", "City", "inf", "2"} << "Latitude must be a number."
                                           << "latitudeFld";
        QTest::newRow("negative infinity") << QStringList{"ABC", "Name", "City", "-INF", "2"} << "Latitude must be a number."
                                           << "latitudeFld";
        QTest::newRow("nan longitude") << QStringList{"ABC", "Name", "City", "1", "nan"} << "Longitude must be a number."
                                       << "longitudeFld";
        // "1e999" overflows a double, so it is refused like the infinities.
        QTest::newRow("overflowing longitude")
            << QStringList{"ABC", "Name", "City", "1", "1e999"} << "Longitude must be a number."
            << "longitudeFld";
        // clang-format on
    }

    // A refused save shows one message, focuses the field, asks nothing and writes nothing.
    void saveChecks()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        openAirports();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QStringList before = stored();
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        QVERIFY(buttons(false, true, false));
        // Add moves focus to the code field.
        QCOMPARE(QApplication::focusWidget(), w->airportCodeFld);
        QLineEdit *editors[] = {w->airportCodeFld, w->airportNameFld, w->cityNameFld, w->latitudeFld, w->longitudeFld};
        for (int i = 0; i < 5; ++i)
            editors[i]->setText(fields.at(i));
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList{message});
        QVERIFY(t->prompts->questions.isEmpty());
        // The refused save moves focus to the field named in its message.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(stored(), before);
        // The buttons stay in their Add state, so the user can correct the field and save again.
        QVERIFY(buttons(false, true, false));
    }

    void addAnAirport()
    {
        openAirports();
        w->lookupValue->setText("Win");
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        w->airportCodeFld->setText("WIN");
        w->airportNameFld->setText("Winton's Field");
        w->cityNameFld->setText("Winton");
        // The longitude and the GMT offset are left empty, and addAnAirport shows that both are
        // stored as NULL.
        w->latitudeFld->setText("-22.36");
        // Declining keeps what was typed and writes nothing.
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages.size(), 1);
        // Besides the question, exactly one advisory message is shown, and only its opening is
        // checked.
        QVERIFY(t->prompts->messages.first().startsWith("It is highly recommendable that you add"));
        QCOMPARE(t->prompts->questions.size(), 1);
        const Question q = t->prompts->questions.first();
        QCOMPARE(q.message, QString("Do you wish to add airport \n\n'WIN' to the database? "));
        QCOMPARE(q.explanation, QString("Cancel this action if you are not trying to add a new airport."));
        QCOMPARE(q.actionCaption, QString("Cancel"));
        QCOMPARE(q.alternateCaption, QString("Add it"));
        QCOMPARE(q.escapeCaption, QString("Cancel"));
        QCOMPARE(w->airportNameFld->text(), QString("Winton's Field"));
        QVERIFY(stored("airportCode = 'WIN'").isEmpty());

        // Clearing the prompts restarts the counts before the second attempt.
        t->prompts->clear();
        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(stored("airportCode = 'WIN'"), QStringList{"WIN|Winton's Field|Winton|-22.36|<NULL>|<NULL>"});
        // After saving, the list holds only the new code and the count reads "1 records found".
        QCOMPARE(codes(), QStringList{"WIN"});
        QCOMPARE(w->recCount->text(), QString("1 records found"));
        QCOMPARE(w->airportCodeFld->text(), QString("WIN"));
        // The editor holds the row it added.
        QVERIFY(w->hasRecord());
        // Unlike a delete, adding keeps the new row in the editor, with all three buttons enabled.
        QVERIFY(buttons(true, true, true));
    }

    void failedAddIsRolledBack()
    {
        openAirports();
        // The trigger aborts every insert, which forces the add to fail inside the database.
        alter(t->databasePath(),
              {"create trigger noAdd before insert on airports begin select raise(abort, 'no new airports'); end"});
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        for (auto [field, text] : {std::pair{w->airportCodeFld, "ZZZ"},
                                   {w->airportNameFld, "Z"},
                                   {w->cityNameFld, "Z"},
                                   {w->latitudeFld, "1"},
                                   {w->longitudeFld, "2"}})
            field->setText(text);
        const QStringList listed = codes();
        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        // The message joins the refused code and the trigger's text.
        QCOMPARE(t->prompts->messages, QStringList{"Error. 'ZZZ' not added to the airports database.\nno new airports"});
        // No transaction is left open after the failure.
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(w->airportCodeFld->text(), QString("ZZZ"));
        // The editor keeps what was typed, and the list is not re-run.
        QCOMPARE(codes(), listed);
    }

    void changeAnAirport()
    {
        openAirports();
        select("SYD");
        w->latitudeFld->setText("-33.9");
        w->airportNameFld->setText("Sydney's Kingsford Smith");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        const Question q = t->prompts->questions.first();
        QCOMPARE(q.message, QString("Change an existing airport\n\n'SYD' is already in the database. Do you want to "
                                    "change its entry?"));
        QCOMPARE(q.explanation, QString("Cancel if you are NOT trying to update an already existing airport."));
        QCOMPARE(q.alternateCaption, QString("Change it"));
        // The longitude and the GMT offset were not edited, so they keep their stored values.
        QCOMPARE(stored("airportCode = 'SYD'"), QStringList{"SYD|Sydney's Kingsford Smith|Sydney|-33.9|151.177222|10"});
        // The other five rows are untouched, and no row was added.
        QCOMPARE(stored("airportCode <> 'SYD'").size(), 5);
        QVERIFY(buttons(true, true, true));
        QCOMPARE(w->airportCodeFld->text(), QString("SYD"));

        // Declining changes nothing and keeps the edits; a bad longitude is refused before asking.
        t->prompts->clear();
        w->cityNameFld->setText("Botany");
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(w->cityNameFld->text(), QString("Botany"));
        w->longitudeFld->setText("east");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages.last(), QString("Longitude must be a number."));
        // The bad longitude is refused before any question, so the count stays at one and the
        // stored row is unchanged.
        QCOMPARE(t->prompts->questions.size(), 1);
        QCOMPARE(stored("airportCode = 'SYD'"), QStringList{"SYD|Sydney's Kingsford Smith|Sydney|-33.9|151.177222|10"});
    }

    void deleteAnAirport()
    {
        openAirports();
        select("JFK");
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        const Question q = t->prompts->questions.first();
        QCOMPARE(q.message,
                 QString("Are you sure you want to delete airport 'John F Kennedy' with code 'JFK' from the database? "));
        QCOMPARE(q.explanation, QString("Deleting from the database is permanent."));
        QCOMPARE(q.alternateCaption, QString("Delete it"));
        QCOMPARE(stored().size(), 6);
        QVERIFY(buttons(true, true, true));

        // A value typed into the look-up before deleting is cleared by the delete.
        w->lookupValue->setText("New");
        t->prompts->answer("Delete it");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        QVERIFY(stored("airportCode = 'JFK'").isEmpty());
        QCOMPARE(stored().size(), 5);
        QCOMPARE(w->airportCodeFld->text(), QString());
        QCOMPARE(w->lookupValue->text(), QString());
        QVERIFY(!w->hasRecord());
        // The list then holds all five remaining codes.
        QCOMPARE(codes().size(), 5);
        QVERIFY(buttons(true, false, false));

        // With no stored airport loaded Delete is disabled and does nothing.
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        w->airportCodeFld->setText("LHR");
        QVERIFY(!w->deleteRec->isEnabled());
        // Calling the slot directly, past the disabled button, asks no question, so the count
        // stays at the two from above.
        w->deleteRec_Action();
        QCOMPARE(stored().size(), 5);
        QCOMPARE(t->prompts->questions.size(), 2);
    }

    // Leaving the code field puts it in capitals and drops its apostrophes.
    void codeLeavesInCapitalsWithoutApostrophes()
    {
        openAirports();
        w->airportCodeFld->setFocus();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Focus is set again after activation so the key clicks reach the code field.
        w->airportCodeFld->setFocus();
        QTest::keyClicks(w->airportCodeFld, "o'rx");
        // The apostrophe counts toward the three-character typing limit, so the "x" is refused.
        QCOMPARE(w->airportCodeFld->text(), QString("o'r"));
        w->airportNameFld->setFocus();
        QCOMPARE(w->airportCodeFld->text(), QString("OR"));
        // The typing limit never shortens a stored code.
        w->airportCodeFld->setText("EGLL");
        QCOMPARE(w->airportCodeFld->text(), QString("EGLL"));
    }

    // A code in small letters that never left its field is saved in capitals, the ones the flight
    // form, the map and the import look for.
    void codeIsSavedInCapitals()
    {
        openAirports();
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        for (auto [field, text] : {std::pair{w->airportCodeFld, "qqq"},
                                   {w->airportNameFld, "Nowhere Field"},
                                   {w->cityNameFld, "Nowhere"},
                                   {w->latitudeFld, "1"},
                                   {w->longitudeFld, "2"}})
            field->setText(text);
        t->prompts->answer("Add it");
        // The slot is called directly rather than clicked, so focus never leaves the code field.
        // Only the save itself can put "qqq" in capitals.
        w->saveRec_Action();
        QCOMPARE(t->prompts->questions.first().message, QString("Do you wish to add airport \n\n'QQQ' to the database? "));
        QCOMPARE(stored("airportName = 'Nowhere Field'"), QStringList{"QQQ|Nowhere Field|Nowhere|1|2|<NULL>"});
        // The editor also shows the capitalised code after saving.
        QCOMPARE(w->airportCodeFld->text(), QString("QQQ"));
    }

    // Activation re-runs the look-up while no code is asked for, and leaves the editor alone.
    void activation()
    {
        openAirports();
        select("LHR");
        // The airport is inserted behind the window's back, so only a new look-up can list it.
        alter(t->databasePath(), {"insert into airports values ('AAA','A','A',1,1,0)"});
        w->activated();
        // Under the code sort, "AAA" comes first. The editor and the buttons keep "LHR".
        QCOMPARE(codes().first(), QString("AAA"));
        QCOMPARE(w->airportCodeFld->text(), QString("LHR"));
        QVERIFY(buttons(true, true, true));

        // With a caller set, activated() must not re-run the look-up.
        w->caller = "FromCity";
        alter(t->databasePath(), {"delete from airports where airportCode = 'AAA'"});
        w->activated();
        // "AAA" is still listed even though it was deleted, which shows no look-up ran.
        QCOMPARE(codes().first(), QString("AAA"));
    }

    // Coming back from the window's own dialogs is no activation: the list and the editor stay.
    void noLookupAfterItsOwnDialogs()
    {
        openAirports();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        select("LHR");
        alter(t->databasePath(), {"insert into airports values ('AAA','A','A',1,1,0)"});
        QWidget dialog;
        // While the question is shown, this hook activates another widget, as a dialog would. The
        // window then loses and regains activation through its own prompt.
        t->prompts->whileShown = [&](const QString &) {
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.hide();
        };
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        // The hook is reset so later prompts no longer show the widget.
        t->prompts->whileShown = nullptr;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Pending activation events are delivered before the list is checked.
        QCoreApplication::processEvents();
        QVERIFY(!codes().contains("AAA"));
        QCOMPARE(w->airportCodeFld->text(), QString("LHR"));

        // Coming back from another window runs the look-up.
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Activation arrives through events, so QTRY_VERIFY polls until the look-up has run and
        // lists "AAA".
        QTRY_VERIFY(codes().contains("AAA"));
    }
};

QTEST_MAIN(TestAirportWindow)
#include "tst_airportwindow.moc"
