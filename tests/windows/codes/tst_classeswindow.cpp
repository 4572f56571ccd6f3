// The classes window: its form, look-up, editor, the refill of the flight window's class list
// and the pick-back into the flight form's class field.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "shownflight.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"

#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

// Tests the classes window next to an open flight window `w`, whose class combo the classes window
// refills and picks into. The `QPointer` `c` goes null once the window is destroyed, so the tests
// fetch it again after any step that closes or reopens the window.
class TestClassesWindow : public FlightWindowTest
{
    Q_OBJECT

    QPointer<classesWindow> c;

    // The flight window opens first and the type fixture is loaded into its database before the
    // classes window is created. The window therefore starts over the fixture's class rows: C
    // twice, then F, Q and Y.
    void openClasses()
    {
        openWindow();
        loadTypeFixture(t->databasePath());
        c = WindowRegistry::instance<classesWindow>();
    }

    // Gives the first column of the class list, the codes, in the order the list shows them.
    QStringList codes() const { return listColumn(c->classListbox, 0); }

    // Loads the row that `rowOf` finds for the code, as a click on the list would. The buttons and
    // editor fields then follow that record.
    void select(const QString &code) { c->classListbox->setListIndex(rowOf(c->classListbox, code)); }

    // Returns committed rows as cells joined by "|", in rowid order. The default condition "1"
    // matches every row. The condition is pasted into the SQL as text.
    QStringList stored(const QString &where = "1")
    {
        return committedRows(t->databasePath(), "select * from classes where " + where + " order by rowid");
    }

    // True only when all three enabled states match exactly, so `buttons(true, false, false)` also
    // proves that Save and Delete are disabled.
    bool buttons(bool add, bool save, bool del) const
    {
        return c->AddRec->isEnabled() == add && c->SaveRec->isEnabled() == save && c->DeleteRec->isEnabled() == del;
    }

    // Returns the item texts of the flight form's class combo, in combo order, duplicates
    // included.
    QStringList classRows() const
    {
        QStringList rows;
        for (int i = 0; i < w->fltClass->count(); ++i)
            rows << w->fltClass->itemText(i);
        return rows;
    }

    // The flight window's class list holds the table's codes with "Y" chosen, and the field still
    // shows the flight's class.
    void checkRefilled(const QString &shownClass)
    {
        // Reads the codes straight from the table. Both lists are sorted before comparing, so the
        // check ignores order but not duplicates: the fixture's two C rows must appear twice in
        // the combo.
        auto all = t->db().select("select class from classes");
        QStringList expected;
        for (; all && !all->eof(); all->moveNext())
            expected << all->idxField(1).stringValue();
        QStringList rows = classRows();
        std::sort(expected.begin(), expected.end());
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, expected);
        // The selected item and the shown text are checked separately because an editable combo
        // can show text that is none of its items. In `addAClass`, for example, the item is Y
        // while the field shows "J".
        QCOMPARE(w->fltClass->itemText(w->fltClass->currentIndex()), QString("Y"));
        QCOMPARE(w->fltClass->currentText(), shownClass);
    }

private slots:
    // Each row gives a widget's objectName, geometry, caption and tooltip. The static labels carry
    // no tooltip.
    void form_data()
    {
        formColumns();
        auto row = formRow;
        row("classListbox", {20, 100, 398, 206}, "", "Classes in the classes table or those matching the search you specified");
        row("doLookup", {430, 15, 74, 20}, "Lookup", "Perform the search you specified");
        row("lookupItem", {20, 14, 135, 20}, "Class Code", "Item to lookup");
        row("lookupValue", {288, 14, 130, 22}, "", "What to lookup");
        row("lookupCondition", {164, 14, 115, 20}, "contains", "Lookup condition");
        row("StaticText1", {32, 46, 79, 20}, "Sort by:", "");
        row("sortField", {123, 48, 135, 20}, "Class Code", "Sort list by this item");
        row("Separator1", {421, 67, 11, 239}, "", "");
        row("classCodeFld", {502, 70, 32, 22}, "", "Class code or fare basis");
        row("StaticText2", {435, 71, 62, 20}, "Class Code", "");
        row("classNameFld", {502, 101, 118, 42}, "", "Name or description of the class or fare basis");
        row("StaticText3", {432, 101, 65, 20}, "Class Name", ""); // widened to the left for its caption
        row("classRemarksfld", {502, 153, 118, 84}, "", "Your comments");
        row("StaticText4", {435, 153, 62, 20}, "Remarks", "");
        row("AddRec", {445, 254, 51, 20}, "Add", "Add a new class to the database");
        row("DeleteRec", {569, 254, 51, 20}, "Delete", "Delete the record");
        row("SaveRec", {505, 254, 55, 20}, "Save", "Save the record");
    }

    void form()
    {
        // Only a database is opened here, with no flight window and no fixture.
        startWithDatabase();
        checkFormRow(WindowRegistry::instance<classesWindow>());
    }

    // From the menu: every class by code, "Class Name" chosen, Save and Delete disabled.
    void fromTheMenu()
    {
        openClasses();
        // Closing the window and then reopening it from the menu action, fetched with `existing`,
        // shows that the action itself creates the window.
        c->close();
        t->app->CodesReferencesClassCodes_Action();
        c = WindowRegistry::existing<classesWindow>();
        QVERIFY(c);
        QCOMPARE(c->windowTitle(), QString("Classes of Service"));
        QCOMPARE(c->menuBar()->objectName(), QString("MenuBar1"));
        QCOMPARE(c->centralWidget()->size(), QSize(640, 320));
        // The list is sorted by code, so the fixture's duplicate C shows as two rows.
        QCOMPARE(codes(), QStringList({"C", "C", "F", "Q", "Y"}));
        QCOMPARE(c->lookupItem->currentText(), QString("Class Name"));
        QVERIFY(buttons(true, false, false));
        // The 80 extra pixels of height go to the list (206 to 286) and the separator (239 to
        // 319). The central widget keeps its width of 640 although the window is 900 wide. `QTRY`
        // waits for the layout to apply.
        c->resize(900, c->height() + 80);
        QTRY_COMPARE(c->classListbox->geometry(), QRect(20, 100, 398, 286));
        QCOMPARE(c->Separator1->geometry(), QRect(421, 67, 11, 319));
        QCOMPARE(c->centralWidget()->width(), 640);
    }

    void lookups_data()
    {
        // Each row gives the item looked up, the condition, the value and the codes expected.
        lookupColumns();
        // clang-format off
        QTest::newRow("is") << "Class Code" << "is" << "Y" << QStringList{"Y"};
        // These rows show that matching ignores case, that an empty value matches every row with
        // "begins with" but only empty remarks with "is", and that an apostrophe, "%" and "_" are
        // matched as plain characters.
        QTest::newRow("is ignores case") << "Class Code" << "is" << "y" << QStringList{"Y"};
        QTest::newRow("contains ignores case") << "Class Code" << "contains" << "y" << QStringList{"Y"};
        QTest::newRow("begins with") << "Class Name" << "begins with" << "c" << QStringList{"C"};
        QTest::newRow("ends with") << "Class Name" << "ends with" << "SS" << QStringList{"C"};
        QTest::newRow("empty value") << "Class Code" << "begins with" << "" << QStringList{"C", "C", "F", "Q", "Y"};
        QTest::newRow("empty value, is") << "Remarks" << "is" << "" << QStringList{"F"};
        QTest::newRow("apostrophe") << "Class Name" << "contains" << "Tom's" << QStringList{"Q"};
        QTest::newRow("percent") << "Remarks" << "contains" << "50%" << QStringList{"Q"};
        QTest::newRow("underscore") << "Class Name" << "begins with" << "_c" << QStringList{"Y"};
        // clang-format on
    }

    void lookups()
    {
        openClasses();
        checkLookupRow(c);
    }

    // After each look-up the buttons follow the code field.
    void buttonsFollowTheCode()
    {
        openClasses();
        select("F");
        // Selecting F loads a stored record, so all three buttons are enabled.
        QVERIFY(buttons(true, true, true));
        c->pushLookup();
        QVERIFY(buttons(true, true, true));
        QTest::mouseClick(c->AddRec, Qt::LeftButton);
        // Add leaves an empty record: only Save is enabled.
        QVERIFY(buttons(false, true, false));
        c->pushLookup();
        // A look-up while the code field is still empty disables all three buttons.
        QVERIFY(buttons(false, false, false));
        c->classCodeFld->setText("W");
        c->pushLookup();
        // Once a code has been typed, the next look-up enables all three again.
        QVERIFY(buttons(true, true, true));
    }

    void addAClass()
    {
        openClasses();
        // The flight's class field is given text that is not a stored class, to show that the
        // refill on Add keeps what the field shows.
        w->fltClass->setEditText("J");
        QTest::mouseClick(c->AddRec, Qt::LeftButton);
        checkRefilled("J");
        QVERIFY(buttons(false, true, false));
        // The first Save, with every field empty, reports only the missing code. The second, with
        // "W", reports only the missing name, so exactly two messages arise.
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        c->classCodeFld->setText("W");
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList({"Class code (fare basis code) must have a value in order to save the record.",
                                                    "Class Name must have a value in order to save the record."}));
        c->classNameFld->setPlainText("Premium's");
        // Cancelling the add question stores nothing and keeps the typed name in the field.
        t->prompts->answer("Cancel");
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Do you wish to add class \n\n'W' to the database? "));
        QCOMPARE(q.explanation, QString("Cancel this action if you are not trying to add a new class."));
        QCOMPARE(q.alternateCaption, QString("Add it"));
        QCOMPARE(c->classNameFld->toPlainText(), QString("Premium's"));
        QVERIFY(stored("class = 'W'").isEmpty());

        t->prompts->answer("Add it");
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        // The apostrophe is stored as typed, and the untouched remarks are stored empty.
        QCOMPARE(stored("class = 'W'"), QStringList{"W|Premium's|"});
        QVERIFY(codes().contains("W"));
        // After the add, the saved record stays loaded, so every button is enabled.
        QVERIFY(buttons(true, true, true));
        checkRefilled("J");
    }

    // A change or a delete acts on every row with the code.
    void changeAndDeleteByCode()
    {
        openClasses();
        select("C");
        c->classNameFld->setPlainText("Club Class");
        t->prompts->answer("Change it");
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        const Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Change an existing class\n\n'C' - 'Club Class' is already in the database. Do you "
                                    "want to change its entry?"));
        QCOMPARE(q.explanation, QString("Cancel if you are NOT trying to update an already existing class."));
        // Both C rows take the new name, and each keeps its own remarks, "Old".
        QCOMPARE(stored("class = 'C'"), QStringList({"C|Club Class|Old", "C|Club Class|Old"}));
        QCOMPARE(c->classNameFld->toPlainText(), QString("Club Class"));
        QVERIFY(buttons(true, true, true));

        // The flight field is changed before the delete so that the later refill checks expect "F"
        // to stay shown.
        w->fltClass->setEditText("F");
        t->prompts->answer("Cancel");
        QTest::mouseClick(c->DeleteRec, Qt::LeftButton);
        QCOMPARE(t->prompts->questions.last().message,
                 QString("Are you sure you want to delete class 'C' from the database? This action is permanent."));
        // A cancelled delete leaves both C rows in place.
        QCOMPARE(stored("class = 'C'").size(), 2);
        checkRefilled("F");
        t->prompts->answer("Delete it");
        QTest::mouseClick(c->DeleteRec, Qt::LeftButton);
        QVERIFY(stored("class = 'C'").isEmpty());
        QCOMPARE(codes(), QStringList({"F", "Q", "Y"}));
        // After the delete the editor is cleared, and with no code loaded only Add stays enabled.
        QCOMPARE(c->classCodeFld->text(), QString());
        QVERIFY(buttons(true, false, false));
        checkRefilled("F");
        QVERIFY(!classRows().contains("C"));
    }

    void codeField()
    {
        openClasses();
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c));
        c->classCodeFld->setFocus();
        // The code limit of 2 stops the "x". The apostrophe survives typing but is dropped once
        // the field loses focus, leaving "W".
        QTest::keyClicks(c->classCodeFld, "'Wx");
        QCOMPARE(c->classCodeFld->text(), QString("'W"));
        c->lookupValue->setFocus();
        QCOMPARE(c->classCodeFld->text(), QString("W"));
        // A three-letter code stored directly, longer than the field's typing limit, still loads
        // into the field whole.
        alter(t->databasePath(), {"insert into classes values ('PEY','Premium','')"});
        c->pushLookup();
        select("PEY");
        QCOMPARE(c->classCodeFld->text(), QString("PEY"));
    }

    void pickBack()
    {
        openClasses();
        // The field is cleared first so that the look-up opens with no filter. The second
        // right-press further down finds a filled field.
        w->clearFields();
        t->prompts->choosePopup(0);
        // The right-press shows a popup whose first item is chosen. That opens the classes window
        // with the flight field named as its caller.
        QTest::mousePress(w->fltClass->lineEdit(), Qt::RightButton);
        QCOMPARE(t->prompts->shown.last(), QString("Lookup Class..."));
        QCOMPARE(c->caller, QString("fltClass"));
        // Z9 is inserted after the window opened, so a new look-up is needed before its row can be
        // double-clicked.
        alter(t->databasePath(), {"insert into classes values ('Z9','Not in the list','')"});
        c->pushLookup();
        c->resultDoubleClick(rowOf(c->classListbox, "Z9"));
        // Double-clicking Z9 writes it into the field and selects it there, switches to the Cabin
        // tab, focuses the field and closes the classes window.
        QCOMPARE(w->fltClass->currentText(), QString("Z9"));
        QCOMPARE(w->fltClass->lineEdit()->selectedText(), QString("Z9"));
        QCOMPARE(w->TabPanel1->tabText(w->TabPanel1->currentIndex()), QString("Cabin"));
        QCOMPARE(w->focusWidget(), w->fltClass);
        QVERIFY(!WindowRegistry::existing<classesWindow>());

        // A filled field is looked up as a class code; "reportTitle" is served by nobody.
        t->prompts->choosePopup(0);
        QTest::mousePress(w->fltClass->lineEdit(), Qt::RightButton);
        c = WindowRegistry::existing<classesWindow>();
        QCOMPARE(c->lookupItem->currentText(), QString("Class Code"));
        QCOMPARE(codes(), QStringList{"Z9"});
        QCOMPARE(c->lookupValue->selectedText(), QString("Z9"));
        c->caller = "reportTitle";
        c->resultDoubleClick(0);
        QVERIFY(WindowRegistry::existing<classesWindow>());
    }

    // A refill keeps the flight list, its selection and the flight shown; saving it keeps its class.
    void refillKeepsTheFlight()
    {
        openClasses();
        // Selects a flight by the first column of the flight list. The next line confirms that its
        // category is Personal.
        list->setListIndex(int(listColumn(list, 0).indexOf("2022-12-24")));
        QCOMPARE(w->Category->currentText(), QString("Personal"));
        const qint64 flight = shownFlightRowid(w);
        const QString shownClass = w->fltClass->currentText();
        const QString shownCategory = w->Category->currentText();
        const int rows = list->listCount();
        const int selected = list->listIndex();
        // Add in the classes window and Add in the category window each refill a list on the
        // flight form. Afterwards the flight list, its selection, and the shown class and category
        // must all be unchanged.
        QTest::mouseClick(c->AddRec, Qt::LeftButton);
        t->app->UtilityFlightCategories_Action();
        QTest::mouseClick(WindowRegistry::existing<categoryWindow>()->AddRec, Qt::LeftButton);
        QCOMPARE(list->listCount(), rows);
        QCOMPARE(list->listIndex(), selected);
        QCOMPARE(w->fltClass->currentText(), shownClass);
        QCOMPARE(w->Category->currentText(), shownCategory);
        // Saving the flight after the refills must not write a combo's reselected item, such as Y,
        // into its record.
        const QStringList before =
            committedRows(t->databasePath(), QString("select fltClass,fltCategory from flightlog where rowid = %1").arg(flight));
        QTest::mouseClick(w->SaveRec, Qt::LeftButton);
        QCOMPARE(
            committedRows(t->databasePath(), QString("select fltClass,fltCategory from flightlog where rowid = %1").arg(flight)),
            before);
    }
};

QTEST_MAIN(TestClassesWindow)
#include "tst_classeswindow.moc"
