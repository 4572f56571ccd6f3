// Typing over a code window's record survives the operations that replace the rows behind it (a
// reload of its table, the GMT update, re-creation): the record is found again and Save changes
// it, or, when it was changed meanwhile, the user is told, the typing stays and Save stores it as
// a new record.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "testfiles.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One code window and its table as the test drives them.
struct Table
{
    void (Vexa::*reload)() = nullptr; // none for categories, which nothing reloads
    int recreationStep = -1;          // its place among the tables that re-creation reloads
    QByteArray lines;                 // the table's rows as a backup holds them
    QByteArray reordered;             // the same rows in another order: every rowid changes
    QByteArray changed;               // reordered, with the record's row changed
    QString code;                     // the record selected, by the list's first column
    QString field;                    // the field typed over, and what is typed
    QString typed;
    QString where;            // the rows of the record's code
    QString storedAs;         // the column the typing is stored in
    bool savedByCode = false; // Save changes the rows of the code typed, whatever was loaded
};

Table tableOf(const QString &window)
{
    if (window == "airportWindow")
        return {&Vexa::loadAirports,
                2,
                "LHR\tHeathrow\tLondon\t51.4775\t-0.461389\t0\nJFK\tKennedy\tNew York\t40.6\t-73.8\t-5\n",
                "JFK\tKennedy\tNew York\t40.6\t-73.8\t-5\nLHR\tHeathrow\tLondon\t51.4775\t-0.461389\t0\n",
                "JFK\tKennedy\tNew York\t40.6\t-73.8\t-5\nLHR\tHeathrow\tLondon\t51.4775\t-0.461389\t1\n",
                "LHR",
                "airportNameFld",
                "Heathrow Airport",
                "airports where airportCode = 'LHR'",
                "airportName"};
    if (window == "airlineWindow")
        return {&Vexa::loadAirlines,
                3,
                "Qantas\tQANTAS\tQF\tQFA\t081\t\t\tRoo\nAer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\t\n",
                "Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\t\nQantas\tQANTAS\tQF\tQFA\t081\t\t\tRoo\n",
                "Aer Lingus\tSHAMROCK\tEI\tEIN\t053\t\t\t\nQantas\tQANTAS\tQF\tQFA\t081\t\t\tKangaroo\n",
                "Qantas",
                "callSignFld",
                "SKIPPY",
                "airlines where iataCode = 'QF'",
                "callSign"};
    if (window == "aircraftWindow")
        return {&Vexa::loadAircraft,
                4,
                "320\tA320\tAirbus A320\t\n77W\tB77W\tBoeing 777\t\n",
                "77W\tB77W\tBoeing 777\t\n320\tA320\tAirbus A320\t\n",
                "77W\tB77W\tBoeing 777\t\n320\tA320\tAirbus A320\tneo\n",
                "320",
                "aircraftTypeFld",
                "Airbus A320-200",
                "aircraft where iataAircraftCode = '320'",
                "aircraftType"};
    if (window == "classesWindow")
        return {&Vexa::loadClasses,
                1,
                "F\tFirst\t\nY\tEconomy\t\n",
                "Y\tEconomy\t\nF\tFirst\t\n",
                "Y\tEconomy\t\nF\tFirst\tRare\n",
                "F",
                "classNameFld",
                "First Class",
                "classes where class = 'F'",
                "className",
                true};
    return {nullptr,       -1, {}, {}, {}, "Personal", "categoryNameFld", "Leisure", "categories where category = 'Personal'",
            "categoryName"};
}

} // namespace

class TestCodeTyping : public AppTest
{
    Q_OBJECT

    QString backup(const QByteArray &lines)
    {
        const QString path = t->path("backup.txt");
        writeFile(path, lines);
        return path;
    }

    static void setText(QWidget *field, const QString &text)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setText(text);
        else
            qobject_cast<MultiLineField *>(field)->setText(text);
    }

    static QString textOf(QWidget *field)
    {
        auto *line = qobject_cast<QLineEdit *>(field);
        return line ? line->text() : qobject_cast<MultiLineField *>(field)->text();
    }

    // Re-creation with only this table reloaded, from the file; the others keep their rows.
    void recreate(int step, const QString &file)
    {
        t->prompts->answer("Yes");
        for (int i = 0; i < 5; ++i) {
            t->prompts->answer(i == step ? "Yes" : "No");
            if (i == step)
                t->prompts->chooseFile(file);
        }
        t->app->recreateTables();
    }

    // The GMT update of Database Utilities, from a file of "code<tab>offset" lines.
    void updateOffsets(const QByteArray &lines)
    {
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        t->prompts->answer("Yes");
        t->prompts->chooseFile(backup(lines));
        WindowRegistry::existing<DBUtilsWindow>()->PushButton12_Action();
    }

private slots:
    // A window, the operation run while its record is typed over, and whether that operation
    // changes the record (kept: it only renumbers the rows).
    void typingStays_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("changed");
        for (const char *window : {"airportWindow", "airlineWindow", "aircraftWindow", "classesWindow"})
            for (const char *operation : {"reload", "re-creation"})
                for (const bool changed : {false, true})
                    QTest::addRow("%s, %s, %s", window, operation, changed ? "changed" : "kept")
                        << window << operation << changed;
        QTest::newRow("airportWindow, GMT update, kept") << "airportWindow"
                                                         << "GMT update" << false;
        QTest::newRow("airportWindow, GMT update, changed") << "airportWindow"
                                                            << "GMT update" << true;
        QTest::newRow("categoryWindow, re-creation, kept") << "categoryWindow"
                                                           << "re-creation" << false;
    }

    void typingStays()
    {
        QFETCH(QString, window);
        QFETCH(QString, operation);
        QFETCH(bool, changed);
        const Table table = tableOf(window);
        startWithDatabase();
        if (table.reload) {
            t->prompts->answer("Yes");
            t->prompts->chooseFile(backup(table.lines));
            (t->app.get()->*table.reload)();
        }
        CodeWindow *w = openCodeWindow(window);
        const int row = int(listColumn(w->resultList, 0).indexOf(table.code));
        QVERIFY(row >= 0);
        w->resultList->setListIndex(row);
        QVERIFY(w->hasRecord());
        QWidget *field = w->findChild<QWidget *>(table.field);
        setText(field, table.typed);
        t->prompts->clear();

        const QByteArray lines = changed ? table.changed : table.reordered;
        if (operation == "reload") {
            t->prompts->answer("Yes");
            t->prompts->chooseFile(backup(lines));
            (t->app.get()->*table.reload)();
        } else if (operation == "re-creation") {
            recreate(table.recreationStep, backup(lines));
        } else {
            updateOffsets(changed ? "LHR\t1\n" : "JFK\t-4\n");
        }
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->messages.count(w->typedRecordGoneMessage()), changed ? 1 : 0);
        QCOMPARE(textOf(field), table.typed);
        QCOMPARE(w->hasRecord(), !changed);
        QVERIFY(w->saveButton->isEnabled());

        // Save changes the record found again, or adds the typing as a new record; the class
        // window goes by the code typed, which is still stored.
        const bool adds = changed && !table.savedByCode;
        t->prompts->clear();
        t->prompts->answer(adds ? "Add it" : "Change it");
        w->saveButton->click();
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from " + table.where), QStringList(adds ? "2" : "1"));
        QCOMPARE(committedRows(t->databasePath(),
                               "select count(*) from " + table.where + " and " + table.storedAs + " = '" + table.typed + "'"),
                 QStringList("1"));
    }

    // An editor that shows the record as loaded, with nothing typed, lets a changed record go
    // without a word.
    void untypedRecordIsLetGo()
    {
        const Table table = tableOf("aircraftWindow");
        startWithDatabase();
        t->prompts->answer("Yes");
        t->prompts->chooseFile(backup(table.lines));
        t->app->loadAircraft();
        CodeWindow *w = openCodeWindow("aircraftWindow");
        w->resultList->setListIndex(int(listColumn(w->resultList, 0).indexOf(table.code)));
        t->prompts->clear();
        t->prompts->answer("Yes");
        t->prompts->chooseFile(backup(table.changed));
        t->app->loadAircraft();
        QCOMPARE(t->prompts->messages, QStringList("Aircraft\n\nTable load complete."));
        QVERIFY(!w->hasRecord());
        QCOMPARE(textOf(w->findChild<QWidget *>(table.field)), QString());
        QVERIFY(!w->saveButton->isEnabled());
    }
};

QTEST_MAIN(TestCodeTyping)
#include "tst_codetyping.moc"
