// The code fields of the code windows as a user fills them: typing limits that hold for pasted
// text, and codes stored in capitals.

#include "apptest.h"
#include "codefixture.h"
#include "codes/aircraftwindow.h"
#include "codes/airportwindow.h"
#include "codes/categorywindow.h"
#include "codes/classeswindow.h"
#include "platform/windowregistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// GUI tests that drive the code windows through typed keys, clipboard pastes and button clicks.
// Answers to each window's questions are set before the click that asks them, and each test then
// checks the rows committed to the database file.
class TestCodeFields : public AppTest
{
    Q_OBJECT

    // Opens the window with that objectName over the type fixture.
    CodeWindow *open(const QString &name)
    {
        startWithDatabase();
        loadTypeFixture(t->databasePath());
        // Any name other than the three tested opens the category window, so a misspelt window
        // name in a data row opens that window instead of failing.
        CodeWindow *w = nullptr;
        if (name == "aircraftWindow")
            w = WindowRegistry::instance<aircraftWindow>();
        else if (name == "classesWindow")
            w = WindowRegistry::instance<classesWindow>();
        else if (name == "airportWindow")
            w = WindowRegistry::instance<airportWindow>();
        else
            w = WindowRegistry::instance<categoryWindow>();
        // Keys and focus changes sent later must reach the window's fields, so the window is
        // activated and waited for. If it never becomes active, the test only warns and goes on.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the window did not become active");
        return w;
    }

    // Each committed row comes back as one string with its cells joined by "|", as the expected
    // values such as "TJ1|TJX1" show.
    QStringList stored(const QString &sql) { return committedRows(t->databasePath(), sql); }

private slots:
    // Pasted text is cut so that it fits after what is already typed. The IATA code takes three
    // characters, so "7" followed by a paste of "ABCDEFG" gives "7AB". The ICAO code takes four,
    // the class code two and the category twenty. A class code that is already full, "PE", takes
    // nothing more.
    void pasteKeepsTheLimit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before"); // the field's text, the cursor at its end
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("aircraft IATA code") << "aircraftWindow"
                                            << "iataAircraftCodeFld"
                                            << ""
                                            << "ABCDEFG"
                                            << "ABC";
        QTest::newRow("aircraft, after a letter") << "aircraftWindow"
                                                  << "iataAircraftCodeFld"
                                                  << "7"
                                                  << "ABCDEFG"
                                                  << "7AB";
        QTest::newRow("aircraft ICAO code") << "aircraftWindow"
                                            << "icaoAircraftCodeFld"
                                            << ""
                                            << "B77W-ER"
                                            << "B77W";
        QTest::newRow("class code") << "classesWindow"
                                    << "classCodeFld"
                                    << ""
                                    << "ABCDEFG"
                                    << "AB";
        QTest::newRow("class code, full") << "classesWindow"
                                          << "classCodeFld"
                                          << "PE"
                                          << "X"
                                          << "PE";
        QTest::newRow("category") << "categoryWindow"
                                  << "categoryFld"
                                  << ""
                                  << "A category of twenty-five"
                                  << "A category of twenty";
        QTest::newRow("category, fits") << "categoryWindow"
                                        << "categoryFld"
                                        << "Work"
                                        << " trips"
                                        << "Work trips";
        // clang-format on
    }

    // After the paste, the cursor must sit at the end of the kept text, and one Backspace must
    // remove exactly its last character, so the field still edits normally when full.
    void pasteKeepsTheLimit()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        CodeWindow *w = open(window);
        auto *edit = w->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        // keyClicks types the starting text one character at a time, so it passes through the same
        // limit, and it leaves the cursor at the end.
        QTest::keyClicks(edit, before);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), after);
        QCOMPARE(edit->cursorPosition(), int(after.size()));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), after.chopped(1));
    }

    // A stored value longer than the limit loads whole; the user can shorten it or replace its
    // letters, but not make it longer.
    void longStoredValue()
    {
        CodeWindow *w = open("aircraftWindow");
        auto *a = static_cast<aircraftWindow *>(w);
        // This row loads the ICAO code "XLONG", five characters, one more than the field lets a
        // user type.
        a->aircraftListbox->setListIndex(rowOf(a->aircraftListbox, "XXX"));
        QLineEdit *icao = a->icaoAircraftCodeFld;
        QCOMPARE(icao->text(), QString("XLONG"));
        icao->setFocus();
        // With "L" selected, pasting "AB" may not make the text longer than its five characters,
        // so only "A" replaces it, giving "XAONG".
        icao->setSelection(1, 1);
        QGuiApplication::clipboard()->setText("AB");
        QTest::keyClick(icao, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(icao->text(), QString("XAONG"));
        // When all five characters are selected, the paste replaces them with "AB", so a paste may
        // shorten the stored value.
        icao->setSelection(0, 5);
        QTest::keyClick(icao, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(icao->text(), QString("AB"));
    }

    // Codes typed in lower case are stored in capitals, added or changed, so that the flight
    // form's look-up (in capitals) finds them.
    void aircraftCodesInCapitals()
    {
        auto *w = static_cast<aircraftWindow *>(open("aircraftWindow"));
        QTest::mouseClick(w->addRec, Qt::LeftButton);
        w->aircraftTypeFld->setText("Tiny jet");
        w->iataAircraftCodeFld->setText("tj1");
        w->icaoAircraftCodeFld->setText("tjx1");
        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        // The question already shows the code in capitals, so the code is capitalised before the
        // add is offered, not only when the row is written.
        QCOMPARE(t->prompts->questions.last().message,
                 QString("Do you wish to add the aircraft with IATA code\n\n'TJ1' to the database? "));
        QCOMPARE(stored("select iataAircraftCode, icaoAircraftCode from aircraft where aircraftType = 'Tiny jet'"),
                 QStringList("TJ1|TJX1"));

        // This is the change path: an existing record's ICAO code, typed in lower case, must also
        // be stored in capitals.
        w->aircraftListbox->setListIndex(rowOf(w->aircraftListbox, "320"));
        w->icaoAircraftCodeFld->setText("a20n");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(stored("select icaoAircraftCode from aircraft where iataAircraftCode = '320'"), QStringList("A20N"));

        // Leaving a code field puts it in capitals at once.
        w->iataAircraftCodeFld->setFocus();
        w->iataAircraftCodeFld->setText("b'7");
        w->aircraftTypeFld->setFocus();
        // Leaving the field also drops the apostrophe, so "b'7" becomes "B7" rather than "B'7".
        QCOMPARE(w->iataAircraftCodeFld->text(), QString("B7"));
    }

    // A class code typed in lower case is the stored class in capitals: Save offers to change it.
    void classCodesInCapitals()
    {
        auto *w = static_cast<classesWindow *>(open("classesWindow"));
        QTest::mouseClick(w->AddRec, Qt::LeftButton);
        w->classCodeFld->setText("y");
        w->classNameFld->setPlainText("Coach");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->SaveRec, Qt::LeftButton);
        // "Change it" is offered as the alternate answer, which shows that "y" is matched to the
        // stored class "Y". Changing it leaves a single Y row carrying the new name.
        QCOMPARE(t->prompts->questions.last().alternateCaption, QString("Change it"));
        QCOMPARE(stored("select class, className from classes where className = 'Coach'"), QStringList("Y|Coach"));

        w->classCodeFld->setText("pe");
        // Answering "Add it" for "PE" adds a second row, so two classes now carry the name Coach,
        // in rowid order Y then PE.
        t->prompts->answer("Add it");
        QTest::mouseClick(w->SaveRec, Qt::LeftButton);
        QCOMPARE(stored("select class from classes where className = 'Coach' order by rowid"), QStringList({"Y", "PE"}));
    }

    // A code stored in small letters (a reload and the import keep case) stays as stored when its
    // loaded record's field is left and the record saved: a save never renames it away from the
    // flights that carry it.
    void loadedCodeKeepsItsCase_data()
    {
        QTest::addColumn<QString>("window");
        // Each row inserts a record whose codes are in small letters. The record is loaded by
        // "ab3", its name is changed and it is saved. The expected result keeps "ab3" and "b73x"
        // as stored while the name changes.
        QTest::addColumn<QString>("row"); // the stored row, loaded by its first cell "ab3"
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("saved");
        // clang-format off
        QTest::newRow("airport code") << "airportWindow" << "insert into airports values ('ab3','Lower','Town',1,2,0)" << "airportCodeFld" << "select airportCode, airportName from airports where cityName = 'Town'" << "ab3|Lower field";
        QTest::newRow("aircraft ICAO code") << "aircraftWindow" << "insert into aircraft values ('ab3','b73x','Lower','')" << "icaoAircraftCodeFld" << "select iataAircraftCode, icaoAircraftCode, aircraftType from aircraft where iataAircraftCode in ('ab3', 'AB3')" << "ab3|b73x|Lower field";
        // clang-format on
    }

    void loadedCodeKeepsItsCase()
    {
        QFETCH(QString, window);
        QFETCH(QString, row);
        QFETCH(QString, field);
        QFETCH(QString, query);
        QFETCH(QString, saved);
        CodeWindow *w = open(window);
        // The row is inserted after the window is already open, and pushLookup is called before
        // the list is searched for "ab3".
        alter(t->databasePath(), {row});
        w->pushLookup();
        w->resultList->setListIndex(rowOf(w->resultList, "ab3"));
        auto *code = w->findChild<QLineEdit *>(field);
        // Focus moves into the code field and out again, the moment at which a typed code is put
        // in capitals; the check that follows shows that a loaded code is left as stored.
        code->setFocus();
        auto *name = w->findChild<QLineEdit *>(window == "airportWindow" ? "airportNameFld" : "aircraftTypeFld");
        name->setFocus();
        QCOMPARE(code->text(), code->text().toLower());
        name->setText("Lower field");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QCOMPARE(stored(query), QStringList(saved));
        // The save must go through without showing any message.
        QVERIFY(t->prompts->messages.isEmpty());
    }

    // A class stored in lower case (a reload or the import keeps case) is the class that Save
    // changes and Delete deletes, however its code reached the code field.
    void lowerCaseClass_data()
    {
        // The code reaches the field in three ways: selected from the list; selected, then the
        // field entered and left; or typed as "j" after Add.
        QTest::addColumn<QString>("how");
        QTest::newRow("loaded") << "loaded";
        QTest::newRow("loaded, code field left") << "left";
        QTest::newRow("typed after Add") << "typed";
    }

    void lowerCaseClass()
    {
        QFETCH(QString, how);
        auto *w = static_cast<classesWindow *>(open("classesWindow"));
        // Class "j" is inserted in small letters. With "typed", the typed "j" must still match
        // this stored row instead of making a new "J".
        alter(t->databasePath(), {"insert into classes values ('j','Club','imported')"});
        w->pushLookup();
        if (how == "typed") {
            QTest::mouseClick(w->AddRec, Qt::LeftButton);
            w->classCodeFld->setFocus();
            QTest::keyClicks(w->classCodeFld, "j");
        } else {
            w->classListbox->setListIndex(rowOf(w->classListbox, "j"));
            if (how == "left")
                w->classCodeFld->setFocus();
        }
        w->classNameFld->setFocus();
        w->classNameFld->setPlainText("Club World");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->SaveRec, Qt::LeftButton);
        // The question quotes 'j' exactly as stored. The saved row keeps the lower-case code with
        // the new name, and the field still shows "j".
        QCOMPARE(t->prompts->questions.last().message,
                 QString("Change an existing class\n\n'j' - 'Club World' is already in the database. Do you want to "
                         "change its entry?"));
        QCOMPARE(stored("select class, className from classes where class in ('j', 'J')"), QStringList("j|Club World"));
        QCOMPARE(w->classCodeFld->text(), QString("j"));

        t->prompts->answer("Delete it");
        // Delete must remove that same row, and the query over both cases then finds nothing.
        QTest::mouseClick(w->DeleteRec, Qt::LeftButton);
        QCOMPARE(t->prompts->questions.last().message,
                 QString("Are you sure you want to delete class 'j' from the database? This action is permanent."));
        QVERIFY(stored("select class from classes where class in ('j', 'J')").isEmpty());
        QVERIFY(t->prompts->messages.isEmpty());
    }
};

QTEST_MAIN(TestCodeFields)
#include "tst_codefields.moc"
