// The fields of the code windows as a user fills them: typing limits that hold key by key and for
// every other way in, stored values of any length written back whole, and codes stored in
// capitals.

#include "apptest.h"
#include "codefixture.h"
#include "controls/windowregistry.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

class TestCodeFields : public AppTest
{
    Q_OBJECT

    // Opens the window with that objectName over the code and type fixtures.
    CodeWindow *open(const QString &name)
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        loadTypeFixture(t->databasePath());
        CodeWindow *w = nullptr;
        if (name == "aircraftWindow")
            w = WindowRegistry::instance<aircraftWindow>();
        else if (name == "classesWindow")
            w = WindowRegistry::instance<classesWindow>();
        else if (name == "airlineWindow")
            w = WindowRegistry::instance<airlineWindow>();
        else if (name == "airportWindow")
            w = WindowRegistry::instance<airportWindow>();
        else
            w = WindowRegistry::instance<categoryWindow>();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the window did not become active");
        return w;
    }

    // The field with that objectName of the window with that objectName, opened, with the focus.
    QLineEdit *openField(const QString &window, const QString &field)
    {
        auto *edit = open(window)->findChild<QLineEdit *>(field);
        if (edit)
            edit->setFocus();
        else
            qWarning("no field %s", qPrintable(field));
        return edit;
    }

    // Chooses the item of the field's own menu, opened as a right-click opens it.
    static void chooseFromMenu(QLineEdit *edit, const QString &item)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(edit, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> items = menu->actions();
        const auto found = std::find_if(items.begin(), items.end(), [&item](QAction *a) { return a->text().startsWith(item); });
        QVERIFY(found != items.end());
        (*found)->trigger();
        menu->close();
    }

    QStringList stored(const QString &sql) { return committedRows(t->databasePath(), sql); }

    // Every limited field of every code window, with its limit.
    static void limitedFields()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        // clang-format off
        QTest::newRow("airport code") << "airportWindow" << "airportCodeFld" << 3;
        QTest::newRow("airline IATA code") << "airlineWindow" << "iataCodeFld" << 2;
        QTest::newRow("airline ICAO code") << "airlineWindow" << "icaoCodeFld" << 3;
        QTest::newRow("airline Boeing code") << "airlineWindow" << "boeingCodeFld" << 2;
        QTest::newRow("airline ticketing code") << "airlineWindow" << "ticketCodeFld" << 3;
        QTest::newRow("airline former IATA code") << "airlineWindow" << "formerIataCodeFld" << 2;
        QTest::newRow("aircraft IATA code") << "aircraftWindow" << "iataAircraftCodeFld" << 3;
        QTest::newRow("aircraft ICAO code") << "aircraftWindow" << "icaoAircraftCodeFld" << 4;
        QTest::newRow("class code") << "classesWindow" << "classCodeFld" << 2;
        QTest::newRow("category") << "categoryWindow" << "categoryFld" << 20;
        // clang-format on
    }

private slots:
    // Typed key by key, a field stops at its limit, and those who listen to its changes are told
    // only the text it holds. Deleting a character makes room for exactly one more.
    void typingStopsAtTheLimit_data() { limitedFields(); }

    void typingStopsAtTheLimit()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(int, limit);
        QLineEdit *edit = openField(window, field);
        QVERIFY(edit);
        QSignalSpy changes(edit, &QLineEdit::textChanged);
        const QString typed = QStringLiteral("1234567890123456789012345");
        for (QChar c : typed) {
            QTest::keyClicks(edit, QString(c));
            QVERIFY2(edit->text().size() <= limit, qPrintable(edit->text()));
            QCOMPARE(changes.last().at(0).toString(), edit->text());
        }
        QCOMPARE(edit->text(), typed.left(limit));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "ab");
        QCOMPARE(edit->text(), typed.left(limit - 1) + "a");
        QCOMPARE(changes.last().at(0).toString(), edit->text());
    }

    // Pasting by key, by the Edit menu or the field's own menu, dropping, and undoing and redoing
    // what was cut: none of them gets past the limit.
    void everyWayInKeepsTheLimit_data()
    {
        QTest::addColumn<QString>("way");
        // clang-format off
        for (const char *way : {"Ctrl+V", "Edit menu", "context menu", "drop", "undo and redo"})
            QTest::newRow(way) << way;
        // clang-format on
    }

    void everyWayInKeepsTheLimit()
    {
        QFETCH(QString, way);
        auto *w = static_cast<classesWindow *>(open("classesWindow"));
        QLineEdit *edit = w->classCodeFld;
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "P");
        QGuiApplication::clipboard()->setText("ABCD");
        if (way == "Ctrl+V") {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "Edit menu") {
            MenuBar1 &menus = t->app->menuBar();
            menus.refresh();
            menus.item("EditPaste")->trigger();
        } else if (way == "context menu") {
            chooseFromMenu(edit, "&Paste");
        } else if (way == "drop") {
            QMimeData data;
            data.setText("ABCD");
            const QPoint end(edit->width() - 2, edit->height() / 2);
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &enter);
            QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &drop);
        } else {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(edit->text(), QString("P"));
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(edit->text(), QString("PA"));
    }

    // Typing and pasting past the limit leave the field's undo history as a maximum length does: Ctrl+Z,
    // the Edit menu's Undo and the field's own menu take back the typing or the paste, Ctrl+Shift+Z and
    // Ctrl+Y redo it.
    void undoPastTheLimit_data() { limitedFields(); }

    void undoPastTheLimit()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(int, limit);
        QLineEdit *edit = openField(window, field);
        QVERIFY(edit);
        QTRY_VERIFY(edit->hasFocus());
        const QString typed = QStringLiteral("1234567890123456789012345").left(limit + 2);
        const QString full = typed.left(limit);
        const QString pasted = full.chopped(1) + "A";
        QGuiApplication::clipboard()->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        for (const QString way : {"Ctrl+Z", "Edit menu", "context menu"}) {
            auto undo = [&] {
                if (way == "Ctrl+Z") {
                    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
                } else if (way == "Edit menu") {
                    t->app->menuBar().refresh();
                    t->app->menuBar().item("EditUndo")->trigger();
                } else {
                    chooseFromMenu(edit, "&Undo");
                }
            };
            edit->clear();
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), full);
            undo();
            QCOMPARE(edit->text(), QString());
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(edit->text(), full);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->text(), pasted);
            undo();
            QCOMPARE(edit->text(), full.chopped(1));
            QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(edit->text(), pasted);
        }
    }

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

    void pasteKeepsTheLimit()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QLineEdit *edit = openField(window, field);
        QVERIFY(edit);
        QTest::keyClicks(edit, before);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), after);
        QCOMPARE(edit->cursorPosition(), int(after.size()));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), after.chopped(1));
    }

    // Values longer than a plain line edit holds (32,767 characters), stored by a reload or the
    // import, survive a Save of their row untouched.
    void longValuesSavedWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("code"); // a cell of the row in the list
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns"); // two columns: the first gets 40,000 capitals, the second 40,001
        QTest::addColumn<QString>("where");
        // clang-format off
        QTest::newRow("airport") << "airportWindow" << "LHR" << "airports" << "airportName,cityName" << "airportCode = 'LHR'";
        QTest::newRow("airline") << "airlineWindow" << "QF" << "airlines" << "airlineName,callSign" << "iataCode = 'QF'";
        QTest::newRow("aircraft") << "aircraftWindow" << "320" << "aircraft" << "aircraftType,icaoAircraftCode" << "iataAircraftCode = '320'";
        QTest::newRow("class") << "classesWindow" << "F" << "classes" << "className,classRemarks" << "class = 'F'";
        QTest::newRow("category") << "categoryWindow" << "Personal" << "categories" << "categoryName,categoryName" << "category = 'Personal'";
        // clang-format on
    }

    void longValuesSavedWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, code);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QFETCH(QString, where);
        CodeWindow *w = open(window);
        const QStringList names = columns.split(',');
        alter(t->databasePath(), {QString("update %1 set %2 = replace(hex(zeroblob(20000)), '0', 'N'), "
                                          "%3 = replace(hex(zeroblob(20000)), '0', 'M') || 'Z' where %4")
                                      .arg(table, names[0], names[1], where)});
        const QString sql =
            QString("select %1, length(%2), length(%3) from %4 order by rowid").arg(columns, names[0], names[1], table);
        const QStringList before = stored(sql);
        QTest::mouseClick(w->lookupButton, Qt::LeftButton);
        int row = -1;
        for (int r = 0; r < w->resultList->listCount() && row < 0; ++r)
            for (int c = 0; c < w->resultList->columnCount(); ++c)
                if (w->resultList->cell(r, c) == code)
                    row = r;
        QVERIFY(row >= 0);
        w->resultList->setListIndex(row);
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QCOMPARE(t->prompts->questions.size(), 1);
        QCOMPARE(stored(sql), before);
    }

    // A stored value longer than the limit loads whole; the user can shorten it or replace its
    // letters, but not make it longer.
    void longStoredValue()
    {
        CodeWindow *w = open("aircraftWindow");
        auto *a = static_cast<aircraftWindow *>(w);
        a->aircraftListbox->setListIndex(rowOf(a->aircraftListbox, "XXX"));
        QLineEdit *icao = a->icaoAircraftCodeFld;
        QCOMPARE(icao->text(), QString("XLONG"));
        icao->setFocus();
        icao->setSelection(1, 1);
        QGuiApplication::clipboard()->setText("AB");
        QTest::keyClick(icao, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(icao->text(), QString("XAONG"));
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
        QCOMPARE(t->prompts->questions.last().message,
                 QString("Do you wish to add the aircraft with IATA code\n\n'TJ1' to the database? "));
        QCOMPARE(stored("select iataAircraftCode, icaoAircraftCode from aircraft where aircraftType = 'Tiny jet'"),
                 QStringList("TJ1|TJX1"));

        w->aircraftListbox->setListIndex(rowOf(w->aircraftListbox, "320"));
        w->icaoAircraftCodeFld->setText("a20n");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveRec, Qt::LeftButton);
        QCOMPARE(stored("select icaoAircraftCode from aircraft where iataAircraftCode = '320'"), QStringList("A20N"));

        // Leaving a code field puts it in capitals at once.
        w->iataAircraftCodeFld->setFocus();
        w->iataAircraftCodeFld->setText("b'7");
        w->aircraftTypeFld->setFocus();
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
        QCOMPARE(t->prompts->questions.last().alternateCaption, QString("Change it"));
        QCOMPARE(stored("select class, className from classes where className = 'Coach'"), QStringList("Y|Coach"));

        w->classCodeFld->setText("pe");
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
        alter(t->databasePath(), {row});
        w->pushLookup();
        w->resultList->setListIndex(rowOf(w->resultList, "ab3"));
        auto *code = w->findChild<QLineEdit *>(field);
        code->setFocus();
        auto *name = w->findChild<QLineEdit *>(window == "airportWindow" ? "airportNameFld" : "aircraftTypeFld");
        name->setFocus();
        QCOMPARE(code->text(), code->text().toLower());
        name->setText("Lower field");
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QCOMPARE(stored(query), QStringList(saved));
        QVERIFY(t->prompts->messages.isEmpty());
    }

    // A class stored in lower case (a reload or the import keeps case) is the class that Save
    // changes and Delete deletes, however its code reached the code field.
    void lowerCaseClass_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("loaded") << "loaded";
        QTest::newRow("loaded, code field left") << "left";
        QTest::newRow("typed after Add") << "typed";
    }

    void lowerCaseClass()
    {
        QFETCH(QString, how);
        auto *w = static_cast<classesWindow *>(open("classesWindow"));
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
        QCOMPARE(t->prompts->questions.last().message,
                 QString("Change an existing class\n\n'j' - 'Club World' is already in the database. Do you want to "
                         "change its entry?"));
        QCOMPARE(stored("select class, className from classes where class in ('j', 'J')"), QStringList("j|Club World"));
        QCOMPARE(w->classCodeFld->text(), QString("j"));

        t->prompts->answer("Delete it");
        QTest::mouseClick(w->DeleteRec, Qt::LeftButton);
        QCOMPARE(t->prompts->questions.last().message,
                 QString("Are you sure you want to delete class 'j' from the database? This action is permanent."));
        QVERIFY(stored("select class from classes where class in ('j', 'J')").isEmpty());
        QVERIFY(t->prompts->messages.isEmpty());
    }
};

QTEST_MAIN(TestCodeFields)
#include "tst_codefields.moc"
