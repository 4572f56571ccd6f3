// The refills of the category popup, the category filter and the class list: what they hold, what
// they select, and that they leave the flight on display and the flight list alone.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "dbfixtures.h"
#include "shownflight.h"
#include "windows/flights/vexawindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// Each test opens the window on the fixture database and changes the categories or classes tables
// through alter where it needs to. It then calls FillCatPoplist or FillClassPoplist on the window
// directly and checks the popup rows, the filter rows and what stays selected.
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

private slots:
    // The setup gives the refills something to disturb: a shown flight, a class typed into the
    // field that no class row holds, and the status text. A category and a class are then added
    // behind the window's back, so both refills load a new row.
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

        // The spies start after the setup, so they count only what the two refills emit; a change
        // signal from the flight list or the filter would mean the listing was run again.
        QSignalSpy listChanges(list.data(), &ListBox::change);
        QSignalSpy filterChanges(catList, &ListBox::change);
        QSignalSpy popupChanges(category, &QComboBox::currentIndexChanged);
        w->FillCatPoplist();
        w->FillClassPoplist();

        // Family, inserted last, follows the fixture's four categories, and the popup ends with an
        // empty row and an Edit... row.
        QCOMPARE(comboRows(category), (QStringList{"Business", "Personal", "O'Hare Trips", "Border", "Family", "", "Edit..."}));
        QCOMPARE(listColumn(catList, 0), (QStringList{"All", "Business", "Personal", "O'Hare Trips", "Border", "Family"}));
        // W, inserted last, lands between J and Y, so the class rows do not come in insertion
        // order.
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
    void chosenCategory_data()
    {
        QTest::addColumn<QString>("flight"); // "" for an emptied form
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("expected");
        // How often Border appears in the popup after the refill: a chosen category added again,
        // or a duplicate stored row listed twice, would raise it above one.
        QTest::addColumn<int>("borderRows");
        // clang-format off
        QTest::newRow("chosen and still listed") << "2023-04-01" << QStringList{} << "Border" << 1;
        QTest::newRow("none chosen takes Business") << "" << QStringList{} << "Business" << 1;
        // Business stored in small letters is taken and shown as stored, not in its usual case.
        QTest::newRow("business in small letters") << ""
                                                   << QStringList{"update categories set category = 'business' "
                                                                  "where category = 'Business'"}
                                                   << "business" << 1;
        // Deleting the chosen category leaves the popup with no text and no Border row, rather
        // than putting the flight's value back in.
        QTest::newRow("chosen and deleted") << "2023-04-01"
                                            << QStringList{"delete from categories where category = 'Border'"} << ""
                                            << 0;
        QTest::newRow("stored twice, listed once") << "2023-04-01"
                                                   << QStringList{"insert into categories values ('Border','')"}
                                                   << "Border" << 1;
        // A stored category that is not listed: the refill keeps it unlisted, or chooses it once listed.
        QTest::newRow("stored, not listed") << "2023-05-01" << QStringList{"insert into categories values ('Family','')"} << ""
                                            << 1;
        // The 2023-05-01 flight holds a category the table lacks; inserting a row with that name
        // lets the refill choose it, while inserting an unrelated one leaves the popup empty.
        QTest::newRow("stored, listed now") << "2023-05-01" << QStringList{"insert into categories values ('gone','')"} << "gone"
                                            << 1;
        // clang-format on
    }

    void chosenCategory()
    {
        QFETCH(QString, flight);
        QFETCH(QStringList, statements);
        QFETCH(QString, expected);
        QFETCH(int, borderRows);
        openWindow();
        if (flight.isEmpty())
            w->clearFields();
        else
            showFlight(flight);
        if (!statements.isEmpty())
            alter(t->databasePath(), statements);
        w->FillCatPoplist();
        auto *category = control<QComboBox>("Category");
        QCOMPARE(category->currentText(), expected);
        QCOMPARE(comboRows(category).count("Border"), borderRows);
    }

    // Choosing Personal in the filter narrows the flight list to one flight; the refill must keep
    // Personal selected by its text and leave the filtered list as it was.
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

    // With both tables empty, the popup keeps only its empty and Edit... rows with none selected,
    // and the filter keeps All. The class combo has no rows, while its edit text still shows Y.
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
