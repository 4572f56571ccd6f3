// The code windows while their rows are replaced or renumbered elsewhere (a reload, another
// window, a change behind the program's back): the editor's record is found again by what it
// holds or let go, and no write ever reaches another row.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/loadedrecord.h"
#include "testfiles.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestCodesReplaced : public AppTest
{
    Q_OBJECT

    // Answers the reload's question and file dialog with a file of these lines and runs it; a file
    // of fewer rows than the table holds is asked for once more, and replaces them on Yes.
    void reload(void (Vexa::*load)(), const QByteArray &lines, bool fewerRows = false)
    {
        const QString path = t->path("backup.txt");
        writeFile(path, lines);
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        if (fewerRows)
            t->prompts->answer("Yes");
        (t->app.get()->*load)();
        QCOMPARE(t->prompts->messages.takeLast().right(20), QString("Table load complete."));
        if (fewerRows)
            QVERIFY(t->prompts->questions.last().message.endsWith(" Replace them?"));
    }

    static void select(CodeWindow *w, const QString &code, int column = 0)
    {
        const int row = int(listColumn(w->resultList, column).indexOf(code));
        QVERIFY2(row >= 0, qPrintable(code));
        w->resultList->setListIndex(row);
    }

    QStringList stored(const QString &sql) { return committedRows(t->databasePath(), sql); }

    static bool editable(CodeWindow *w) { return w->saveButton->isEnabled() || w->deleteButton->isEnabled(); }

private slots:
    // The reload renumbers the rows: the old rowid of 744 now names 74E. The window finds 744
    // again by what it holds, and Delete deletes 744 alone.
    void aircraftReloadThenDelete()
    {
        startWithDatabase();
        alter(t->databasePath(), {"delete from aircraft", "insert into aircraft values ('74E','B748','Boeing 747-8','')",
                                  "insert into aircraft values ('744','B744','Boeing 747-400','')"});
        auto *w = WindowRegistry::instance<aircraftWindow>();
        select(w, "744");
        reload(&Vexa::loadAircraft, "744\tB744\tBoeing 747-400\n74E\tB748\tBoeing 747-8\n");
        QCOMPARE(listColumn(w->aircraftListbox, 0), QStringList({"744", "74E"}));
        QCOMPARE(w->iataAircraftCodeFld->text(), QString("744"));
        QCOMPARE(w->aircraftListbox->listIndex(), 0);
        t->prompts->answer("Delete it");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        QCOMPARE(stored("select iataAircraftCode from aircraft"), QStringList("74E"));
        QVERIFY(t->prompts->messages.isEmpty());
    }

    // A reload that changed the loaded record lets it go: the editor is emptied, and nothing
    // can be saved over another row.
    void aircraftReloadDropsAChangedRecord()
    {
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        auto *w = WindowRegistry::instance<aircraftWindow>();
        select(w, "320");
        reload(&Vexa::loadAircraft, "320\tA320\tAirbus A320-200\n77W\tB77W\tBoeing 777-300ER\n", true);
        QCOMPARE(listColumn(w->aircraftListbox, 0), QStringList({"320", "77W"}));
        QVERIFY(!w->hasRecord());
        QCOMPARE(w->aircraftTypeFld->text(), QString());
        QVERIFY(!editable(w));
        QCOMPARE(w->aircraftListbox->listIndex(), -1);
    }

    void airportReloadThenDelete()
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        alter(t->databasePath(), {"insert into airports values ('LHS','Las Heras','Las Heras',-46.538,-68.965,-3)"});
        auto *w = WindowRegistry::instance<airportWindow>();
        w->activated();
        select(w, "LHR");
        // LHS comes first and takes the rowid that LHR had.
        reload(&Vexa::loadAirports,
               "LHS\tLas Heras\tLas Heras\t-46.538\t-68.965\t-3\n"
               "LHR\tHeathrow\tLondon\t51.4775\t-0.461389\t0\n",
               true);
        QCOMPARE(w->recCount->text(), QString("2 records found"));
        QCOMPARE(w->airportCodeFld->text(), QString("LHR"));
        t->prompts->answer("Delete it");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        QCOMPARE(stored("select airportCode, airportName from airports"), QStringList("LHS|Las Heras"));
        QVERIFY(t->prompts->messages.isEmpty());
    }

    // A row deleted or changed behind the window's back: the write changes nothing, says so, and
    // the window shows the rows as stored.
    void aircraftDeletedBehindTheWindow()
    {
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        auto *w = WindowRegistry::instance<aircraftWindow>();
        select(w, "DH8");
        alter(t->databasePath(), {"delete from aircraft where iataAircraftCode = 'DH8'"});
        t->prompts->answer("Delete it");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList(LoadedRecord::goneMessage()));
        QCOMPARE(stored("select iataAircraftCode from aircraft order by 1"), QStringList({"320", "77W", "XXX"}));
        QCOMPARE(listColumn(w->aircraftListbox, 0), QStringList({"320", "77W", "XXX"}));
        QCOMPARE(w->iataAircraftCodeFld->text(), QString());
        QVERIFY(!editable(w));
        QVERIFY(!t->db().inTransaction());
    }

    void airlineChangedBehindTheWindow()
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        auto *w = WindowRegistry::instance<airlineWindow>();
        select(w, "Qantas");
        alter(t->databasePath(), {"update airlines set airlineRemarks = 'changed' where iataCode = 'QF'"});
        w->callSignFld->setText("ROO");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList(LoadedRecord::goneMessage()));
        QCOMPARE(stored("select callSign, airlineRemarks from airlines where iataCode = 'QF'"), QStringList("QANTAS|changed"));
        QVERIFY(!w->hasRecord());
        QCOMPARE(w->airlineNameFld->text(), QString());

        // Loaded anew, it saves.
        select(w, "Qantas");
        w->callSignFld->setText("ROO");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(stored("select callSign from airlines where iataCode = 'QF'"), QStringList("ROO"));
        QCOMPARE(t->prompts->messages.size(), 1);
    }

    // Saving a record twice: the second write compares with what the first one stored.
    void airportSavedTwice()
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        auto *w = WindowRegistry::instance<airportWindow>();
        w->activated();
        select(w, "ORD");
        for (const QString name : {"O'Hare", "O'Hare Intl"}) {
            w->airportNameFld->setText(name);
            t->prompts->answer("Change it");
            QTest::mouseClick(w->saveRec, Qt::LeftButton);
            QCOMPARE(stored("select airportName from airports where airportCode = 'ORD'"), QStringList(name));
        }
        QVERIFY(t->prompts->messages.isEmpty());
        QVERIFY(w->hasRecord());
    }

    void categoryDeletedBehindTheWindow()
    {
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        alter(t->databasePath(), {"insert into categories values ('Spare','')"});
        auto *w = WindowRegistry::instance<categoryWindow>();
        select(w, "Spare");
        alter(t->databasePath(), {"update categories set categoryName = 'used' where category = 'Spare'"});
        t->prompts->answer("Delete it");
        QTest::mouseClick(w->DeleteRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList(LoadedRecord::goneMessage()));
        QCOMPARE(stored("select categoryName from categories where category = 'Spare'"), QStringList("used"));
        QCOMPARE(w->categoryFld->text(), QString());
    }

    // A reload under the classes window: a class it left as it was is found again by what it
    // holds and saves on its own row; a class it changed is let go, so the name shown before can
    // never be written over the reloaded one.
    void classesReload_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << "Y" << true;
        QTest::newRow("changed") << "F" << false;
    }

    void classesReload()
    {
        QFETCH(QString, code);
        QFETCH(bool, kept);
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        auto *w = WindowRegistry::instance<classesWindow>();
        select(w, code);
        // Y comes first and takes the rowid that F had.
        reload(&Vexa::loadClasses, "Y\tEconomy\tBack of the plane\nF\tPremier\t\n", true);
        QCOMPARE(listColumn(w->classListbox, 1), QStringList({"Premier", "Economy"}));
        QCOMPARE(w->hasRecord(), kept);
        QCOMPARE(w->classCodeFld->text(), kept ? code : QString());
        QCOMPARE(editable(w), kept);
        if (kept) {
            w->classNameFld->setPlainText("Coach");
            t->prompts->answer("Change it");
            QTest::mouseClick(w->SaveRec, Qt::LeftButton);
        }
        QCOMPARE(stored("select class, className from classes order by class"),
                 QStringList({"F|Premier", kept ? "Y|Coach" : "Y|Economy"}));
        QVERIFY(t->prompts->messages.isEmpty());
    }

    // A class changed behind the window's back: neither Save nor Delete touches it; the user is
    // told and the editor let go.
    void classChangedBehindTheWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::newRow("save") << "SaveRec"
                              << "Change it";
        QTest::newRow("delete") << "DeleteRec"
                                << "Delete it";
    }

    void classChangedBehindTheWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        auto *w = WindowRegistry::instance<classesWindow>();
        select(w, "F");
        alter(t->databasePath(), {"update classes set className = 'Premier' where class = 'F'"});
        t->prompts->answer(answer);
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList(LoadedRecord::goneMessage()));
        QCOMPARE(stored("select className from classes where class = 'F'"), QStringList("Premier"));
        QVERIFY(listColumn(w->classListbox, 1).contains("Premier"));
        QCOMPARE(w->classNameFld->toPlainText(), QString());
        QVERIFY(!w->hasRecord());
        QVERIFY(!t->db().inTransaction());
    }

    // A record whose text is not UTF-8 (written by another program) is found again after another
    // window's change, and can still be deleted.
    void recordNotUtf8KeptAfterANotice()
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        alter(t->databasePath(),
              {"insert into airlines values ('Iberia','IB','IBE','075','IBERIA','','',cast(x'5175e9' as text))"});
        auto *w = WindowRegistry::instance<airlineWindow>();
        select(w, "Iberia");
        alter(t->databasePath(), {"delete from airlines where iataCode = 'QF'"});
        t->app->changes().replaceCodes(CodeTable::Airlines);
        QVERIFY(w->hasRecord());
        QCOMPARE(w->airlineNameFld->text(), QString("Iberia"));
        t->prompts->answer("Delete it");
        QTest::mouseClick(w->deleteRec, Qt::LeftButton);
        QVERIFY(t->prompts->messages.isEmpty());
        QCOMPARE(stored("select count(*) from airlines where iataCode = 'IB'"), QStringList("0"));
    }

    // Only a committed write is announced, once, naming the window that made it. Add, a question
    // declined and a deletion cancelled, refused (a category in use) or failed store nothing and
    // announce nothing. The window lists what is stored.
    void announcesCommittedWritesOnly_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code"); // the code saved, or the listed row deleted
        QTest::addColumn<int>("notices");
        // clang-format off
        QTest::newRow("class add") << "classesWindow" << "add" << "" << 0;
        QTest::newRow("class saved") << "classesWindow" << "save" << "W" << 1;
        QTest::newRow("class save declined") << "classesWindow" << "decline" << "W" << 0;
        QTest::newRow("class deleted") << "classesWindow" << "delete" << "F" << 1;
        QTest::newRow("class deletion cancelled") << "classesWindow" << "cancel" << "F" << 0;
        QTest::newRow("class deletion fails") << "classesWindow" << "fail" << "F" << 0;
        QTest::newRow("category add") << "categoryWindow" << "add" << "" << 0;
        QTest::newRow("category saved") << "categoryWindow" << "save" << "Work" << 1;
        QTest::newRow("category save declined") << "categoryWindow" << "decline" << "Work" << 0;
        QTest::newRow("category deleted") << "categoryWindow" << "delete" << "Personal" << 1;
        QTest::newRow("category deletion cancelled") << "categoryWindow" << "cancel" << "Personal" << 0;
        QTest::newRow("category in use") << "categoryWindow" << "delete" << "Business" << 0;
        QTest::newRow("category deletion fails") << "categoryWindow" << "fail" << "Personal" << 0;
        // clang-format on
    }

    void announcesCommittedWritesOnly()
    {
        QFETCH(QString, window);
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(int, notices);
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        const QString table = window == "classesWindow" ? "classes" : "categories";
        if (action == "fail")
            alter(t->databasePath(),
                  {"create trigger refuse before delete on " + table + " begin select raise(abort, 'refused'); end"});
        CodeWindow *w = openCodeWindow(window);
        QList<QObject *> sources;
        connect(&t->app->changes(), &ChangeNotice::codesReplaced, this,
                [&sources](CodeTable, QObject *source) { sources << source; });

        if (action == "add" || action == "save" || action == "decline") {
            QTest::mouseClick(w->addButton, Qt::LeftButton);
            if (action != "add") {
                qobject_cast<QLineEdit *>(w->fieldFor(w->tableInfo().codeColumn))->setText(code);
                if (auto *classes = qobject_cast<classesWindow *>(w))
                    classes->classNameFld->setPlainText("Premium");
                t->prompts->answer(action == "save" ? "Add it" : "Cancel");
                QTest::mouseClick(w->saveButton, Qt::LeftButton);
            }
        } else {
            select(w, code);
            t->prompts->answer(action == "cancel" ? "Cancel" : "Delete it");
            QTest::mouseClick(w->deleteButton, Qt::LeftButton);
        }
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(sources.size(), notices);
        for (QObject *source : std::as_const(sources))
            QCOMPARE(source, static_cast<QObject *>(w));
        if (!code.isEmpty()) {
            const QString storedCode =
                QString("select count(*) > 0 from %1 where %2 = '%3'").arg(table, w->tableInfo().codeColumn, code);
            QCOMPARE(listColumn(w->resultList, 0).contains(code), stored(storedCode) == QStringList("1"));
        }
    }

    // Save with "Change it" on a loaded record announces the change only when a stored value
    // changed: a record saved as it was loaded, in any window, writes nothing and tells no other
    // window anything. Empty remarks are stored as empty text, so saving remarks loaded as NULL
    // changes them; a class changes every row stored with its code, so saving one of two rows of C
    // as it stands still changes the other.
    void savedUnchangedAnnouncesNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("row");    // the listed row loaded, by its first cell
        QTest::addColumn<QString>("column"); // the column typed into, or "" to save as loaded
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("notices");
        // clang-format off
        QTest::newRow("airport as loaded") << "airportWindow" << "ORD" << "" << "" << "airports" << 0;
        QTest::newRow("airport without position") << "airportWindow" << "XYZ" << "" << "" << "airports" << 0;
        QTest::newRow("airport renamed") << "airportWindow" << "ORD" << "airportName" << "O'Hare" << "airports" << 1;
        QTest::newRow("airline as loaded") << "airlineWindow" << "Qantas" << "" << "" << "airlines" << 0;
        QTest::newRow("airline remarks") << "airlineWindow" << "Qantas" << "airlineRemarks" << "Roo" << "airlines" << 1;
        QTest::newRow("aircraft as loaded") << "aircraftWindow" << "320" << "" << "" << "aircraft" << 0;
        QTest::newRow("aircraft remarks NULL, saved empty") << "aircraftWindow" << "DH8" << "" << "" << "aircraft" << 1;
        QTest::newRow("aircraft ICAO code") << "aircraftWindow" << "320" << "icaoAircraftCode" << "A321" << "aircraft" << 1;
        QTest::newRow("class as loaded") << "classesWindow" << "Q" << "" << "" << "classes" << 0;
        QTest::newRow("class name") << "classesWindow" << "Q" << "className" << "Tom's" << "classes" << 1;
        QTest::newRow("class stored twice") << "classesWindow" << "C" << "" << "" << "classes" << 1;
        QTest::newRow("category as loaded") << "categoryWindow" << "Tom's" << "" << "" << "categories" << 0;
        QTest::newRow("category name") << "categoryWindow" << "Tom's" << "categoryName" << "Trips" << "categories" << 1;
        // clang-format on
    }

    void savedUnchangedAnnouncesNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, row);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, table);
        QFETCH(int, notices);
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        loadTypeFixture(t->databasePath());
        CodeWindow *w = openCodeWindow(window);
        select(w, row);
        QVERIFY(w->hasRecord());
        if (!column.isEmpty()) {
            if (auto *line = qobject_cast<QLineEdit *>(w->fieldFor(column)))
                line->setText(text);
            else
                qobject_cast<QPlainTextEdit *>(w->fieldFor(column))->setPlainText(text);
        }
        const QStringList before = stored("select * from " + table + " order by rowid");
        int heard = 0;
        connect(&t->app->changes(), &ChangeNotice::codesReplaced, this, [&heard] { ++heard; });
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        // (The airport without a position is saved after the warning that says so.)
        QCOMPARE(t->prompts->messages.filter("rror"), QStringList());
        QCOMPARE(heard, notices);
        QCOMPARE(stored("select * from " + table + " order by rowid") != before, notices > 0);
    }

    // Another window's notice lists the rows again.
    void othersNoticeListsAgain()
    {
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        auto *w = WindowRegistry::instance<classesWindow>();
        alter(t->databasePath(), {"insert into classes values ('Z','Zed','')"});
        t->app->changes().replaceCodes(CodeTable::Classes);
        QVERIFY(listColumn(w->classListbox, 0).contains("Z"));
    }
};

QTEST_MAIN(TestCodesReplaced)
#include "tst_codesreplaced.moc"
