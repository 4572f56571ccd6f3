// The category window: its form, look-up, editor (a category that flights use stays), the refill
// of the flight window's category lists, and the "Edit..." row of the flight form's popup.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/codes/categorywindow.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

class TestCategoryWindow : public FlightWindowTest
{
    Q_OBJECT

    QPointer<categoryWindow> c;

    // The flight window over the code fixture, a flight with the category Business shown, and the
    // category window opened from the menu.
    void openCategories()
    {
        openWindow();
        loadTypeFixture(t->databasePath());
        // The fixture is loaded before the popup is refilled, so the popup lists Business,
        // Personal and Tom's, then a blank row and "Edit...". That order is what makes index 2
        // Tom's in openFromTheEditRow.
        w->FillCatPoplist();
        t->app->UtilityFlightCategories_Action();
        // c is a QPointer, so it turns null once the window is destroyed. Tests therefore ask the
        // registry again, through existing, after a close or a pick.
        c = WindowRegistry::existing<categoryWindow>();
        QVERIFY(c);
    }

    QStringList codes() const { return listColumn(c->catListbox, 0); }

    // rowOf finds the list row holding the code, and setListIndex loads that row into the editor.
    // With a stored category loaded, Save and Delete become enabled.
    void select(const QString &code) { c->catListbox->setListIndex(rowOf(c->catListbox, code)); }

    QStringList stored()
    {
        // Each row comes back as "category|categoryName". Ordering by rowid keeps insertion order,
        // so on the fixture at(1) is Personal.
        return committedRows(t->databasePath(), "select category, categoryName from categories order by rowid");
    }

    QStringList popupRows() const
    {
        QStringList rows;
        // Every item of the flight form's popup is read, including the blank separator and the
        // trailing "Edit..." row.
        for (int i = 0; i < w->Category->count(); ++i)
            rows << w->Category->itemText(i);
        return rows;
    }

    bool buttons(bool add, bool save, bool del) const
    {
        // Each button must match its flag exactly. For example, buttons(true, false, false) means
        // only Add is enabled.
        return c->AddRec->isEnabled() == add && c->SaveRec->isEnabled() == save && c->DeleteRec->isEnabled() == del;
    }

    // Chooses the popup's last row, as the user does.
    void chooseEdit() { w->Category->setCurrentIndex(w->Category->count() - 1); }

    // The flight form's popup on Tom's, and the category window opened anew from its "Edit..." row.
    void openFromTheEditRow()
    {
        openCategories();
        // The menu-opened window is closed first, so the window found below must be the one opened
        // by the "Edit..." row.
        c->close();
        // Tom's is shown before "Edit..." is chosen, so the tests can check that the popup still
        // holds Tom's afterwards.
        w->Category->setCurrentIndex(2); // Tom's
        chooseEdit();
        c = WindowRegistry::existing<categoryWindow>();
        QVERIFY(c && c->isVisible());
    }

private slots:
    void form_data()
    {
        formColumns();
        auto row = formRow;
        // Each row gives a widget's object name, four geometry numbers, a text and a tool tip.
        // checkFormRow compares them against the window's widget of that name.
        row("catListbox", {20, 100, 365, 206}, "", "");
        row("doLookup", {430, 15, 74, 20}, "Lookup", "");
        row("lookupItem", {20, 14, 135, 20}, "Category", "Lookup this item");
        row("lookupValue", {288, 14, 130, 22}, "", "What to lookup");
        row("lookupCondition", {164, 14, 115, 20}, "contains", "Lookup condition");
        row("StaticText1", {32, 46, 79, 20}, "Sort by:", "");
        row("sortField", {123, 48, 135, 20}, "Category", "Sort the list by this item");
        row("Separator1", {399, 67, 11, 239}, "", "");
        row("categoryFld", {509, 74, 93, 22}, "", "Category");
        row("StaticText2", {435, 75, 65, 20}, "Category", "");
        row("categoryNameFld", {509, 106, 110, 22}, "", "Category description");
        row("StaticText3", {411, 107, 89, 20}, "Category Name", "");
        row("AddRec", {438, 139, 55, 20}, "Add", "Add a new category");
        row("DeleteRec", {568, 139, 55, 20}, "Delete", "Delete the category");
        row("SaveRec", {503, 139, 55, 20}, "Save", "Save the category");
        // The expected text ends with a carriage return, so the comparison covers that character
        // too.
        row("StaticText4", {438, 184, 182, 122},
            "Categories in this program are used so you can classify your flights in a way meaningful to you. For "
            "instance, business and personal. You can define categories that are useful to you.\r",
            "");
    }

    void form()
    {
        startWithDatabase();
        // instance is used here rather than existing, since no menu action has opened the window.
        checkFormRow(WindowRegistry::instance<categoryWindow>());
    }

    // From the menu on a new database: Business and Personal, Save and Delete disabled, and a
    // double-click does nothing.
    void fromTheMenu()
    {
        startWithDatabase();
        t->app->UtilityFlightCategories_Action();
        c = WindowRegistry::existing<categoryWindow>();
        QCOMPARE(c->windowTitle(), QString("Flight Categories"));
        QCOMPARE(c->menuBar()->objectName(), QString("MenuBar1"));
        // The size is checked on the central widget, not on the whole window with its menu bar.
        QCOMPARE(c->centralWidget()->size(), QSize(640, 320));
        QCOMPARE(codes(), QStringList({"Business", "Personal"}));
        // On a new database each category's name equals its code, so column 1 repeats column 0.
        QCOMPARE(listColumn(c->catListbox, 1), QStringList({"Business", "Personal"}));
        QVERIFY(c->catListbox->isColumnHidden(2));
        QVERIFY(buttons(true, false, false));
        // Opened from the menu, the window has no caller. A double-click on a row keeps the window
        // open and opens no other window.
        c->resultDoubleClick(1);
        QVERIFY(WindowRegistry::existing<categoryWindow>());
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
    }

    void lookups_data()
    {
        lookupColumns();
        // clang-format off
        QTest::newRow("is") << "Category" << "is" << "Business" << QStringList{"Business"};
        // "is" compares case, so lower-case "business" matches nothing.
        QTest::newRow("is compares case") << "Category" << "is" << "business" << QStringList{};
        QTest::newRow("contains") << "Category" << "contains" << "bus" << QStringList{"Business"};
        QTest::newRow("begins with") << "Category Name" << "begins with" << "tom" << QStringList{"Tom's"};
        // "ends with" matches "AL" against Personal, so this condition ignores case.
        QTest::newRow("ends with") << "Category" << "ends with" << "AL" << QStringList{"Personal"};
        QTest::newRow("empty value") << "Category" << "begins with" << "" << QStringList{"Business", "Personal", "Tom's"};
        QTest::newRow("apostrophe") << "Category" << "is" << "Tom's" << QStringList{"Tom's"};
        // None of the three codes contains an underscore, yet all three are expected.
        QTest::newRow("underscore") << "Category" << "contains" << "_" << QStringList{"Business", "Personal", "Tom's"};
        QTest::newRow("percent") << "Category Name" << "contains" << "%" << QStringList{"Business", "Personal", "Tom's"};
        // clang-format on
    }

    void lookups()
    {
        openCategories();
        // checkLookupRow applies this row's item, condition and value through c, then compares the
        // listed codes.
        checkLookupRow(c);
        // The buttons follow the code field after each look-up.
        QVERIFY(buttons(true, false, false));
    }

    void addAndRename()
    {
        openCategories();
        // Personal is shown so the test can check later that refilling the popup keeps the shown
        // category.
        w->Category->setCurrentIndex(1); // Personal shown
        QTest::mouseClick(c->AddRec, Qt::LeftButton);
        // Add empties the editor: Add turns off and Save turns on, while Delete stays off with no
        // stored row loaded.
        QVERIFY(buttons(false, true, false));
        QCOMPARE(w->Category->currentText(), QString("Personal"));
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList{"Category must have a value in order to save the record."});
        c->categoryFld->setText("Family");
        c->categoryNameFld->setText("Mum's visits");
        // The answer is queued before the click, so the confirmation raised by Save receives it.
        t->prompts->answer("Cancel");
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        Question q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Do you wish to add category \n\n'Family' to the database? "));
        QCOMPARE(q.explanation, QString("Cancel this action if you are not trying to add a new category."));
        QCOMPARE(q.alternateCaption, QString("Add it"));
        // A cancelled add leaves the typed code in the field.
        QCOMPARE(c->categoryFld->text(), QString("Family"));
        t->prompts->answer("Add it");
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        QVERIFY(stored().contains("Family|Mum's visits"));
        // The new category is placed after Tom's but before the blank row and "Edit...".
        QCOMPARE(popupRows(), QStringList({"Business", "Personal", "Tom's", "Family", "", "Edit..."}));
        // The flight window's category list starts with "All", followed by every code.
        QCOMPARE(listColumn(w->CatList, 0), QStringList({"All", "Business", "Personal", "Tom's", "Family"}));
        QCOMPARE(w->Category->currentText(), QString("Personal"));
        QVERIFY(codes().contains("Family"));
        // The editor holds the category it added.
        QVERIFY(buttons(true, true, true));

        // A change sets the name of the loaded row only (a code typed over it: tst_codesaves).
        select("Personal");
        c->categoryNameFld->setText("Just me");
        t->prompts->answer("Change it");
        QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("Change an existing category\n\n'Personal' is already in the database. Do you want "
                                    "to change its entry?"));
        QCOMPARE(q.explanation, QString("Cancel if you are NOT trying to update an already existing category."));
        QCOMPARE(q.alternateCaption, QString("Change it"));
        // The renamed row keeps its rowid position and gets the new name.
        QCOMPARE(stored().at(1), QString("Personal|Just me"));
        QVERIFY(buttons(true, true, true));
    }

    void deleteRefusedWhileFlightsUseIt_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("typed");
        // clang-format off
        QTest::newRow("as loaded") << "Business" << "";
        // Personal is typed over Business, yet both the question and the refusal name Business.
        // Delete therefore acts on the loaded row, not on the field's text.
        QTest::newRow("another code typed over it") << "Business" << "Personal";
        QTest::newRow("apostrophe") << "Tom's" << "";
        // clang-format on
    }

    void deleteRefusedWhileFlightsUseIt()
    {
        QFETCH(QString, category);
        QFETCH(QString, typed);
        openCategories();
        select(category);
        // An empty typed value means the field keeps the loaded code.
        if (!typed.isEmpty())
            c->categoryFld->setText(typed);
        t->prompts->answer("Delete it");
        QTest::mouseClick(c->DeleteRec, Qt::LeftButton);
        // The confirmation is asked first, then the refusal is shown as a message.
        QCOMPARE(t->prompts->questions.last().message,
                 "Are you sure you want to delete category '" + category + "' from the database? This action is permanent.");
        QCOMPARE(t->prompts->messages, QStringList{"You cannot delete category '" + category
                                                   + "' from the categories table. It is being used in flightLog table."});
        // All three fixture categories remain after the refusal.
        QCOMPARE(stored().size(), 3);
        QVERIFY(popupRows().contains(category));
    }

    void deleteAnUnusedCategory()
    {
        openCategories();
        // Personal's flights are moved to Business, so no flight uses Personal and its delete can
        // go through.
        alter(t->databasePath(), {"update flightlog set fltCategory = 'Business' where fltCategory = 'Personal'"});
        select("Personal");
        t->prompts->answer("Cancel");
        QTest::mouseClick(c->DeleteRec, Qt::LeftButton);
        // Answering Cancel deletes nothing, and the row stays loaded with all buttons enabled.
        QCOMPARE(stored().size(), 3);
        QVERIFY(buttons(true, true, true));
        t->prompts->answer("Delete it");
        QTest::mouseClick(c->DeleteRec, Qt::LeftButton);
        // A delete that succeeds shows no message.
        QVERIFY(t->prompts->messages.isEmpty());
        QCOMPARE(stored(), QStringList({"Business|Business", "Tom's|Tom's trips"}));
        QCOMPARE(codes(), QStringList({"Business", "Tom's"}));
        // After the delete the editor holds no record and is emptied, leaving only Add enabled.
        QVERIFY(!c->hasRecord());
        QCOMPARE(c->categoryFld->text(), QString());
        QVERIFY(buttons(true, false, false));
        QCOMPARE(popupRows(), QStringList({"Business", "Tom's", "", "Edit..."}));
        QCOMPARE(listColumn(w->CatList, 0), QStringList({"All", "Business", "Tom's"}));
        // With no stored category loaded Delete runs nothing.
        c->categoryFld->setText("Business");
        c->DeleteRec_Action();
        // Only the two earlier confirmations were asked. The direct call after the delete added
        // none.
        QCOMPARE(t->prompts->questions.size(), 2);
    }

    void failedDeleteIsReported()
    {
        openCategories();
        alter(t->databasePath(), {"update flightlog set fltCategory = 'Business' where fltCategory = 'Personal'"});
        // The trigger aborts every delete on categories, so the delete fails inside the database.
        alter(t->databasePath(), {"create trigger keep before delete on categories begin select raise(abort, 'no'); end"});
        select("Personal");
        t->prompts->answer("Delete it");
        QTest::mouseClick(c->DeleteRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList{"Category could not be deleted from the database."});
        // After the failure no transaction is left open.
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(c->categoryFld->text(), QString("Personal"));
        QCOMPARE(stored().size(), 3);
    }

    // "Edit..." opens the window; the popup keeps its category until a pick chooses another.
    void editRowAndPickBack()
    {
        openFromTheEditRow();
        // Opening from the "Edit..." row records "Category" as the window's caller.
        QCOMPARE(c->caller, QString("Category"));
        QCOMPARE(w->Category->currentText(), QString("Tom's"));
        // The focused widget is kept so the test can check that a pick gives focus back to it.
        QWidget *focus = w->focusWidget();
        c->resultDoubleClick(rowOf(c->catListbox, "Personal"));
        QCOMPARE(w->Category->currentText(), QString("Personal"));
        // A pick closes the window.
        QVERIFY(!WindowRegistry::existing<categoryWindow>());
        QCOMPARE(w->focusWidget(), focus);

        // Closing without a pick leaves the popup as it was.
        chooseEdit();
        WindowRegistry::existing<categoryWindow>()->close();
        QCOMPARE(w->Category->currentText(), QString("Personal"));
    }

    // A category that another program added after the popup was filled is listed by the look-up;
    // picked back, it has no row in the popup, which keeps the category it held.
    void pickBackOfACategoryThePopupLacks()
    {
        openFromTheEditRow();
        // Zeta is inserted straight into the table, so the already-filled popup does not list it.
        alter(t->databasePath(), {"insert into categories values ('Zeta','Added elsewhere')"});
        // A new look-up reads the table again, so Zeta is listed.
        c->doLookup->click();
        QVERIFY(codes().contains("Zeta"));
        // The double-click here goes through the list box itself, not through resultDoubleClick.
        doubleClickRow(c->catListbox, rowOf(c->catListbox, "Zeta"));
        QVERIFY(!WindowRegistry::existing<categoryWindow>());
        // Index 2 is Tom's, so the failed pick leaves the popup's selection unchanged.
        QCOMPARE(w->Category->currentIndex(), 2);
        QCOMPARE(w->Category->currentText(), QString("Tom's"));
        QVERIFY(!popupRows().contains("Zeta"));
    }

    // A category named "Edit..." is an ordinary category.
    void categoryNamedEdit()
    {
        openCategories();
        // The lower-case code differs from the popup's own "Edit..." row, which stays last.
        alter(t->databasePath(), {"insert into categories values ('edit...','')"});
        // The popup is refilled so the new category gets a row of its own.
        w->FillCatPoplist();
        // The window is closed so the test can show that choosing this row opens none.
        c->close();
        w->Category->setCurrentIndex(popupRows().indexOf("edit..."));
        QVERIFY(!WindowRegistry::existing<categoryWindow>());
        QCOMPARE(w->Category->currentText(), QString("edit..."));
    }
};

// QTEST_MAIN builds the application and runs every private slot. Each _data slot feeds its rows to
// the test slot of the same name.
QTEST_MAIN(TestCategoryWindow)
#include "tst_categorywindow.moc"
