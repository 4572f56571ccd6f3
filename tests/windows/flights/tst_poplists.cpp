// The refills of the category popup, the category filter and the class list: what they hold, what
// they select, and that they leave the flight on display and the flight list alone.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "shownflight.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestPoplists : public FlightWindowTest
{
    Q_OBJECT

    // Shows the listed flight of that date in the form.
    void showFlight(const QString &date)
    {
        const int row = listColumn(list, 0).indexOf(date);
        QVERIFY(row >= 0);
        list->setListIndex(row);
    }

    // Add pressed and a flight typed, flight number 555, with no category chosen.
    void startNewFlight()
    {
        w->AddRec->click();
        control<QLineEdit>("fltAirline")->setText("BA");
        control<QLineEdit>("fltNum")->setText("555");
        control<QLineEdit>("FromCity")->setText("LHR");
        control<QLineEdit>("ToCity")->setText("FRA");
    }

private slots:
    void refillsLeaveTheFlightAndTheListAlone()
    {
        openWindow();
        showFlight("2023-04-01"); // category Border, class Y
        auto *category = control<QComboBox>("Category");
        auto *fltClass = control<QComboBox>("fltClass");
        auto *catList = control<ListBox>("CatList");
        QCOMPARE(category->currentText(), QString("Border"));
        fltClass->setEditText("F");
        const qint64 shown = shownFlightRowid(w);
        const QString status = control<QLineEdit>("statusMsg")->text();
        alter(t->databasePath(), {"insert into categories values ('Family','')", "insert into classes values ('W','','')"});

        QSignalSpy listChanges(list.data(), &ListBox::change);
        QSignalSpy filterChanges(catList, &ListBox::change);
        QSignalSpy popupChanges(category, &QComboBox::currentIndexChanged);
        w->FillCatPoplist();
        w->FillClassPoplist();

        QCOMPARE(comboRows(category), (QStringList{"Business", "Personal", "O'Hare Trips", "Border", "Family", "", "Edit..."}));
        QCOMPARE(listColumn(catList, 0), (QStringList{"All", "Business", "Personal", "O'Hare Trips", "Border", "Family"}));
        QCOMPARE(comboRows(fltClass), (QStringList{"J", "W", "Y"}));
        // The "Y" row is chosen in the list, the field keeps the flight's class.
        QCOMPARE(fltClass->currentIndex(), 2);
        QCOMPARE(fltClass->currentText(), QString("F"));
        QCOMPARE(category->currentText(), QString("Border"));
        QCOMPARE(listChanges.count(), 0);
        QCOMPARE(filterChanges.count(), 0);
        QCOMPARE(popupChanges.count(), 0);
        QCOMPARE(shownFlightRowid(w), shown);
        QCOMPARE(list->listCount(), 6);
        QCOMPARE(control<QLineEdit>("statusMsg")->text(), status);
    }

    // Which category the popup holds after a refill.
    // chooseDefault: the refill that follows a change in the category window.
    void chosenCategory_data()
    {
        QTest::addColumn<QString>("flight"); // "" for an emptied form
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("chooseDefault");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("borderRows");
        // clang-format off
        QTest::newRow("chosen and still listed") << "2023-04-01" << QStringList{} << true << "Border" << 1;
        QTest::newRow("none chosen takes Business") << "" << QStringList{} << true << "Business" << 1;
        QTest::newRow("none chosen keeps none") << "" << QStringList{} << false << "" << 1;
        QTest::newRow("business in small letters") << ""
                                                   << QStringList{"update categories set category = 'business' "
                                                                  "where category = 'Business'"}
                                                   << true << "business" << 1;
        QTest::newRow("chosen and deleted") << "2023-04-01"
                                            << QStringList{"delete from categories where category = 'Border'"} << true << ""
                                            << 0;
        QTest::newRow("stored twice, listed once") << "2023-04-01"
                                                   << QStringList{"insert into categories values ('Border','')"}
                                                   << false << "Border" << 1;
        // A stored category that is not listed: the refill keeps it unlisted, or chooses it once listed.
        QTest::newRow("stored, not listed") << "2023-05-01" << QStringList{"insert into categories values ('Family','')"}
                                            << true << "" << 1;
        QTest::newRow("stored, listed now") << "2023-05-01" << QStringList{"insert into categories values ('gone','')"}
                                            << true << "gone" << 1;
        // clang-format on
    }

    void chosenCategory()
    {
        QFETCH(QString, flight);
        QFETCH(QStringList, statements);
        QFETCH(bool, chooseDefault);
        QFETCH(QString, expected);
        QFETCH(int, borderRows);
        openWindow();
        if (flight.isEmpty())
            w->clearFields();
        else
            showFlight(flight);
        if (!statements.isEmpty())
            alter(t->databasePath(), statements);
        w->FillCatPoplist(chooseDefault);
        auto *category = control<QComboBox>("Category");
        QCOMPARE(category->currentText(), expected);
        QCOMPARE(comboRows(category).count("Border"), borderRows);
    }

    // A category chosen in a new flight or a search that is no longer listed gives way to
    // "Business" whatever refilled the lists: the form never turns a chosen category into none.
    void chosenCategoryGoneTakesBusiness()
    {
        openWindow();
        w->clearFields();
        auto *category = control<QComboBox>("Category");
        category->setCurrentIndex(comboRows(category).indexOf("Border"));
        alter(t->databasePath(), {"delete from categories where category = 'Border'"});
        w->FillCatPoplist(false);
        QCOMPARE(category->currentText(), QString("Business"));
    }

    // A new flight typed without a category keeps having none through the operations that refill
    // the lists behind it, and Save stores it so; only the category window's Add, a category
    // saved or deleted there and a deletion cancelled there choose the default category.
    void newFlightKeepsItsCategory_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("Compress") << "compress" << "";
        QTest::newRow("re-creation") << "recreate" << "";
        QTest::newRow("import") << "import" << "";
        QTest::newRow("category window") << "categories" << "Business";
        QTest::newRow("category saved") << "category save" << "Business";
        QTest::newRow("category deleted") << "category delete" << "Business";
        QTest::newRow("category deletion cancelled") << "category cancel" << "Business";
        QTest::newRow("category in use") << "category refused" << "";
        QTest::newRow("class window") << "class add" << "";
        // clang-format on
    }

    void newFlightKeepsItsCategory()
    {
        QFETCH(QString, operation);
        QFETCH(QString, stored);
        openWindow();
        startNewFlight();
        auto *category = control<QComboBox>("Category");
        QCOMPARE(category->currentIndex(), -1);
        if (operation == "compress") {
            t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
            WindowRegistry::existing<DBUtilsWindow>()->PushButton14->click();
            QCOMPARE(t->prompts->messages.takeLast(), QString("Database compression complete."));
        } else if (operation == "recreate") {
            t->prompts->answer("Yes");
            for (int i = 0; i < 5; ++i)
                t->prompts->answer("No");
            t->app->recreateTables();
            t->prompts->messages.clear();
        } else if (operation == "import") {
            // What a finished import announces: categories it may have added, then the flights.
            t->app->changes().replaceCodes(CodeTable::Categories);
            t->app->changes().replaceFlights();
        } else if (operation == "class add") {
            t->app->CodesReferencesClassCodes_Action();
            WindowRegistry::existing<classesWindow>()->AddRec->click();
        } else {
            alter(t->databasePath(), {"insert into categories values ('Holiday','Time off')"});
            t->app->UtilityFlightCategories_Action();
            auto *categories = WindowRegistry::existing<categoryWindow>();
            if (operation == "categories") {
                categories->AddRec->click();
            } else if (operation == "category save") {
                categories->AddRec->click();
                categories->categoryFld->setText("Work");
                t->prompts->answer("Add it");
                categories->SaveRec->click();
            } else {
                const QString row = operation == "category refused" ? "Border" : "Holiday";
                categories->catListbox->setListIndex(listColumn(categories->catListbox, 0).indexOf(row));
                t->prompts->answer(operation == "category cancel" ? "Cancel" : "Delete it");
                categories->DeleteRec->click();
            }
            QVERIFY(t->prompts->allAnswersUsed());
            categories->close();
            t->prompts->messages.clear();
        }
        QCOMPARE(category->currentText(), stored);
        w->SaveRec->click();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select ifnull(fltCategory, '') from flightlog where fltNum = '555'"), QStringList(stored));
    }

    // The class and category windows refill the flight form's lists also where they store nothing:
    // on Add and when a deletion is cancelled; not when a category in use is kept. The rows added
    // behind the program's back show whether a refill ran.
    void codeWindowsRefillTheFormLists_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("action"); // "add", or the answer to the deletion of the row
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("refilled");
        // clang-format off
        QTest::newRow("class add") << "classes" << "add" << "" << true;
        QTest::newRow("class deletion cancelled") << "classes" << "Cancel" << "J" << true;
        QTest::newRow("category add") << "categories" << "add" << "" << true;
        QTest::newRow("category deletion cancelled") << "categories" << "Cancel" << "Personal" << true;
        QTest::newRow("category in use") << "categories" << "Delete it" << "Border" << false;
        // clang-format on
    }

    void codeWindowsRefillTheFormLists()
    {
        QFETCH(QString, window);
        QFETCH(QString, action);
        QFETCH(QString, row);
        QFETCH(bool, refilled);
        openWindow();
        showFlight("2023-04-01"); // category Border, class Y
        alter(t->databasePath(), {"insert into classes values ('W','','')", "insert into categories values ('Family','')"});
        CodeWindow *codes = nullptr;
        if (window == "classes") {
            t->app->CodesReferencesClassCodes_Action();
            codes = WindowRegistry::existing<classesWindow>();
        } else {
            t->app->UtilityFlightCategories_Action();
            codes = WindowRegistry::existing<categoryWindow>();
        }
        QVERIFY(codes);
        if (action == "add") {
            codes->addButton->click();
        } else {
            codes->resultList->setListIndex(listColumn(codes->resultList, 0).indexOf(row));
            t->prompts->answer(action);
            codes->deleteButton->click();
        }
        QVERIFY(t->prompts->allAnswersUsed());
        auto *category = control<QComboBox>("Category");
        auto *fltClass = control<QComboBox>("fltClass");
        if (window == "classes")
            QCOMPARE(comboRows(fltClass).contains("W"), refilled);
        else
            QCOMPARE(comboRows(category).contains("Family"), refilled);
        // The flight shown keeps its category and class.
        QCOMPARE(category->currentText(), QString("Border"));
        QCOMPARE(fltClass->currentText(), QString("Y"));
    }

    // A category deleted (or its code typed over) in the category window, driven through its
    // controls, while the flight form has it chosen: a new flight takes "Business", a stored flight
    // goes back to its stored category, and Save stores what the popup shows, or keeps the stored
    // category when the popup shows none.
    void categoryWindowRemovesTheChosenCategory_data()
    {
        QTest::addColumn<QString>("flight"); // "" for a new flight
        QTest::addColumn<QString>("stored"); // the shown flight's category in the database
        QTest::addColumn<QString>("action"); // "delete", "cancel" (the deletion) or "retype" (the code)
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        // clang-format off
        QTest::newRow("new flight") << "" << "" << "delete" << "Business" << "Business";
        QTest::newRow("new flight, deletion cancelled") << "" << "" << "cancel" << "Holiday" << "Holiday";
        QTest::newRow("new flight, code typed over") << "" << "" << "retype" << "Holiday" << "Holiday";
        QTest::newRow("stored flight changed to it") << "2023-04-01" << "Border" << "delete" << "Border" << "Border";
        // The flight stores the code in other letters: the category window lets it go.
        QTest::newRow("stored flight's own category") << "2023-04-01" << "holiday" << "delete" << "" << "holiday";
        // clang-format on
    }

    void categoryWindowRemovesTheChosenCategory()
    {
        QFETCH(QString, flight);
        QFETCH(QString, stored);
        QFETCH(QString, action);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        openWindow();
        QStringList statements{"insert into categories values ('Holiday','Time off')"};
        if (!stored.isEmpty())
            statements << "update flightlog set fltCategory = '" + stored + "' where fltDate = '" + flight + "'";
        alter(t->databasePath(), statements);
        w->FillCatPoplist();
        auto *category = control<QComboBox>("Category");
        QString savedFlight;
        if (flight.isEmpty()) {
            startNewFlight();
            savedFlight = "select fltCategory from flightlog where fltNum = '555'";
        } else {
            showFlight(flight);
            savedFlight = "select fltCategory from flightlog where fltDate = '" + flight + "'";
        }
        category->setCurrentIndex(comboRows(category).indexOf("Holiday"));

        t->app->menuBar().item("UtilityFlightCategories")->trigger();
        auto *categories = WindowRegistry::existing<categoryWindow>();
        QVERIFY(categories);
        categories->catListbox->setListIndex(listColumn(categories->catListbox, 0).indexOf("Holiday"));
        QCOMPARE(categories->categoryFld->text(), QString("Holiday"));
        if (action == "retype") {
            categories->categoryFld->setText("Vacation");
            t->prompts->answer("Add it");
            QTest::mouseClick(categories->SaveRec, Qt::LeftButton);
        } else {
            t->prompts->answer(action == "delete" ? "Delete it" : "Cancel");
            QTest::mouseClick(categories->DeleteRec, Qt::LeftButton);
        }
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(comboRows(category).contains("Holiday"), action != "delete");
        categories->close();

        QCOMPARE(category->currentText(), shown);
        w->SaveRec->click();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), savedFlight), QStringList{saved});
    }

    // The filter's category deleted in the category window: the filter shows no row and the flight
    // list stays as it was (no flight stores that code letter for letter) until it is listed again.
    void filterLosesItsDeletedCategory()
    {
        openWindow();
        alter(t->databasePath(), {"insert into categories values ('Holiday','Time off')",
                                  "update flightlog set fltCategory = 'holiday' where fltDate = '2023-04-01'"});
        w->FillCatPoplist();
        auto *catList = control<ListBox>("CatList");
        catList->setListIndex(listColumn(catList, 0).indexOf("Holiday"));
        QCOMPARE(list->listCount(), 0);

        t->app->menuBar().item("UtilityFlightCategories")->trigger();
        auto *categories = WindowRegistry::existing<categoryWindow>();
        categories->catListbox->setListIndex(listColumn(categories->catListbox, 0).indexOf("Holiday"));
        t->prompts->answer("Delete it");
        QTest::mouseClick(categories->DeleteRec, Qt::LeftButton);
        categories->close();
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(listColumn(catList, 0), (QStringList{"All", "Business", "Personal", "O'Hare Trips", "Border"}));
        QCOMPARE(catList->listIndex(), -1);
        QCOMPARE(list->listCount(), 0);
        w->FindAll->click();
        QCOMPARE(list->listCount(), 6);
    }

    void filterKeepsItsRow()
    {
        openWindow();
        auto *catList = control<ListBox>("CatList");
        catList->setListIndex(2); // Personal: one flight listed
        QCOMPARE(list->listCount(), 1);
        w->FillCatPoplist();
        QCOMPARE(catList->text(), QString("Personal"));
        QCOMPARE(list->listCount(), 1);
    }

    void emptyTablesLeaveOnlyTheFixedRows()
    {
        openWindow();
        alter(t->databasePath(), {"delete from categories", "delete from classes"});
        w->FillCatPoplist();
        w->FillClassPoplist();
        QCOMPARE(comboRows(control<QComboBox>("Category")), (QStringList{"", "Edit..."}));
        QCOMPARE(control<QComboBox>("Category")->currentIndex(), -1);
        QCOMPARE(listColumn(control<ListBox>("CatList"), 0), QStringList{"All"});
        QCOMPARE(control<QComboBox>("fltClass")->count(), 0);
        // The flight shown keeps its class on screen.
        QCOMPARE(control<QComboBox>("fltClass")->currentText(), QString("Y"));
    }
};

QTEST_MAIN(TestPoplists)
#include "tst_poplists.moc"
