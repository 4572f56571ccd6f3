/*
 * Tests MenuBar1 through a fresh TestApp in each test. The tests check that every item has a
 * handler, that the menu tree built for a window has exactly the expected items, captions and
 * shortcuts in order, and that the flight items follow the active window. Others check that the
 * edit items act on the focused field, that Paste leaves a selection alone when the clipboard has
 * no text, and that Close, Quit and startup behave as expected. FlightItemsWindow offers the
 * flight slots and counts calls of Next Flight, and menuTree flattens a menu into rows for
 * comparison. Enabled states are read only after refresh(), once focus or activation has changed.
 */
#include "controls.h"
#include "testapp.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>

namespace {

// A window that serves the flight items, as the main window does.
class FlightItemsWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Counts calls of FlightNextFlight_Action, showing whether Ctrl+] reached this window.
    int next = 0;
public slots:
    // Named as the entry name plus "_Action", the form the handler check looks up; only Next
    // Flight records its calls.
    void FlightNextFlight_Action() { ++next; }
    void FlightPreviousFlight_Action() {}
    void FileNewFlight_Action() {}
    void EditDeleteFlight_Action() {}
};

// Flattens a menu depth-first into rows "menu>item|text|shortcut". A submenu gives a bare
// "menu>item" row, followed by its own rows. A separator shows "-" and an empty shortcut.
// PortableText gives "Ctrl+" rather than a platform symbol.
QStringList menuTree(QMenu *menu)
{
    QStringList rows;
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            rows << QString("%1>%2").arg(menu->objectName(), action->objectName());
            rows << menuTree(action->menu());
        } else {
            rows << QString("%1>%2|%3|%4")
                        .arg(menu->objectName(), action->objectName(), action->isSeparator() ? "-" : action->text(),
                             action->shortcut().toString(QKeySequence::PortableText));
        }
    }
    return rows;
}

// Key clicks and focus changes need an active window, and the wait fails the test if activation
// never arrives.
void showAndActivate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT

private slots:
    // Every item reaches a handler that exists: the application's, or the flight window's for
    // the flight items; a misspelt handler name fails here instead of doing nothing in use.
    void everyItemReachesAnExistingHandler()
    {
        TestApp t;
        // Names used as some entry's "in" are menus rather than items; these, and separators with
        // the caption "-", have no handler to check.
        QSet<QString> menus;
        for (const MenuBar1::Entry &entry : MenuBar1::entries())
            menus << entry.in;
        for (const MenuBar1::Entry &entry : MenuBar1::entries()) {
            const QString name = entry.name;
            if (menus.contains(name) || QString(entry.caption) == "-")
                continue;
            // e.g. "FlightNextFlight" → "FlightNextFlight_Action()", the signature form
            // indexOfSlot expects.
            const QByteArray slot = (name + "_Action()").toLatin1();
            switch (MenuBar1::route(name)) {
            case MenuBar1::Route::Application:
                QVERIFY2(Vexa::staticMetaObject.indexOfSlot(slot) >= 0, slot.constData());
                break;
            case MenuBar1::Route::Window:
                QVERIFY2(VexaWindow::staticMetaObject.indexOfSlot(slot) >= 0, slot.constData());
                break;
            // Edit and Quit items are not looked up as slots here; unconnectedItems covers the
            // menu bar as a whole.
            case MenuBar1::Route::Edit:
            case MenuBar1::Route::Quit:
                break;
            }
        }
        QCOMPARE(t.app->menuBar().unconnectedItems(), QStringList());
    }

    void everyItemWithItsCaptionAndShortcut()
    {
        TestApp t;
        QMainWindow window;
        // createFor builds a new QMenuBar for the given window from the same entries. The
        // comparison below checks order as well as content.
        QMenuBar *bar = t.app->menuBar().createFor(&window);
        QStringList rows;
        for (QAction *title : bar->actions()) {
            rows << QString(">%1|%2").arg(title->objectName(), title->text());
            rows << menuTree(title->menu());
        }
        // Two separators in Utility share the object name "UntitledItem", while those in Edit are
        // numbered.
        const QStringList expected = {
            ">FileMenu|&File",
            "FileMenu>FileNewFlight|New Flight|Ctrl+N",
            "FileMenu>FileOpenVexaWindow|Open Vexa Window|Ctrl+O",
            "FileMenu>FileClose|Close|Ctrl+W",
            "FileMenu>FileQuit|&Quit|Ctrl+Q",
            ">EditMenu|&Edit",
            "EditMenu>EditUndo|&Undo|Ctrl+Z",
            "EditMenu>UntitledMenu1|-|",
            "EditMenu>EditCut|Cu&t|Ctrl+X",
            "EditMenu>EditCopy|&Copy|Ctrl+C",
            "EditMenu>EditPaste|&Paste|Ctrl+V",
            "EditMenu>EditClear|Clear All|Ctrl+B",
            "EditMenu>EditDeleteFlight|Delete Flight...|",
            "EditMenu>UntitledMenu0|-|",
            "EditMenu>EditSelectAll|Select &All|Ctrl+A",
            ">FlightMenu|Flight",
            "FlightMenu>FlightNextFlight|Next Flight|Ctrl+]",
            "FlightMenu>FlightPreviousFlight|Previous Flight|Ctrl+[",
            ">UtilityMenu|Utility",
            "UtilityMenu>UtilityCodesReferences",
            "UtilityCodesReferences>CodesReferencesAirportCodes|Airport Codes...|",
            "UtilityCodesReferences>CodesReferencesAirlineCodes|Airline Codes...|",
            "UtilityCodesReferences>CodesReferencesAircraftCodes|Aircraft Codes...|",
            "UtilityCodesReferences>CodesReferencesClassCodes|Class Codes...|",
            "UtilityMenu>UtilityFlightCategories|Flight Categories...|",
            "UtilityMenu>UntitledItem|-|",
            "UtilityMenu>UtilityReports|Reports...|Ctrl+R",
            "UtilityMenu>UtilityRouteMaps|Route Maps...|Ctrl+M",
            "UtilityMenu>UntitledItem|-|",
            "UtilityMenu>UtilityDatabaseUtilities|Database Utilities|",
            "UtilityMenu>UtilityAboutVexa|About Vexa...|",
            "UtilityMenu>UtilityPreferences|Preferences...|",
            ">HelpMenu|Help",
            "HelpMenu>HelpVexaHelp|Vexa Help...|Ctrl+?",
        };
        QCOMPARE(rows, expected);
    }

    void flightItemsFollowTheActiveWindow()
    {
        TestApp t;
        FlightItemsWindow flights;
        flights.setMenuBar(t.app->menuBar().createFor(&flights));
        QMainWindow other;
        other.setMenuBar(t.app->menuBar().createFor(&other));
        // One action, looked up by name, whose enabled state is read after each activation.
        QAction *next = t.app->menuBar().item("FlightNextFlight");

        showAndActivate(&flights);
        t.app->menuBar().refresh();
        QVERIFY(next->isEnabled());
        // Ctrl+] is Next Flight's shortcut in the expected tree, so the count of 1 shows that the
        // key reached the flight window's slot.
        QTest::keyClick(&flights, Qt::Key_BracketRight, Qt::ControlModifier);
        QCOMPARE(flights.next, 1);

        showAndActivate(&other);
        t.app->menuBar().refresh();
        QVERIFY(!next->isEnabled());
        QTest::keyClick(&other, Qt::Key_BracketRight, Qt::ControlModifier);
        // Still 1: with another window active, the disabled item does not call the flight window.
        QCOMPARE(flights.next, 1);
    }

    void editItemsActOnTheFocusedField()
    {
        TestApp t;
        QMainWindow window;
        window.setMenuBar(t.app->menuBar().createFor(&window));
        auto *central = new QWidget(&window);
        auto *line = new QLineEdit("Heathrow", central);
        auto *notes = new QPlainTextEdit("window seat", central);
        // Moved down so that the two fields do not overlap.
        notes->move(0, 40);
        window.setCentralWidget(central);
        showAndActivate(&window);
        MenuBar1 &menus = t.app->menuBar();

        line->setFocus();
        // Focus arrives through events, so the test waits for it before refreshing.
        QVERIFY(QTest::qWaitFor([&] { return line->hasFocus(); }));
        menus.refresh();
        menus.item("EditSelectAll")->trigger();
        QCOMPARE(line->selectedText(), QString("Heathrow"));
        // Cut empties the field and Paste restores it, which shows that Cut put "Heathrow" on the
        // clipboard.
        menus.item("EditCut")->trigger();
        QCOMPARE(line->text(), QString());
        menus.item("EditPaste")->trigger();
        QCOMPARE(line->text(), QString("Heathrow"));
        // Selects "Heat", so Clear leaves "hrow".
        line->setSelection(0, 4);
        menus.item("EditClear")->trigger();
        QCOMPARE(line->text(), QString("hrow"));
        menus.item("EditClear")->trigger(); // nothing selected: nothing deleted
        QCOMPARE(line->text(), QString("hrow"));
        // One undo restores the text as it was before the first Clear, because the second Clear
        // changed nothing.
        menus.item("EditUndo")->trigger();
        QCOMPARE(line->text(), QString("Heathrow"));

        // The same items on a QPlainTextEdit, with no refresh() after the focus change.
        notes->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return notes->hasFocus(); }));
        menus.item("EditSelectAll")->trigger();
        menus.item("EditClear")->trigger();
        QCOMPARE(notes->toPlainText(), QString());
    }

    // Paste with no text on the clipboard (nothing, a picture, data of another program) is disabled,
    // and chosen all the same, or with empty text, it keeps the selection instead of replacing it
    // with nothing.
    void pasteWithoutTextOnTheClipboardKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("enabled"); // text is looked at only when Paste is chosen
        // clang-format off
        QTest::newRow("empty") << "nothing" << false;
        QTest::newRow("a picture") << "picture" << false;
        QTest::newRow("another program's data") << "other" << false;
        // Paste is enabled when the clipboard holds text at all, even empty text; choosing it
        // still keeps the selection.
        QTest::newRow("empty text") << "empty text" << true;
        // clang-format on
    }

    void pasteWithoutTextOnTheClipboardKeepsTheSelection()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, enabled);
        TestApp t;
        QMainWindow window;
        window.setMenuBar(t.app->menuBar().createFor(&window));
        auto *central = new QWidget(&window);
        auto *line = new QLineEdit("Heathrow", central);
        auto *notes = new QPlainTextEdit("window seat", central);
        notes->move(0, 40);
        window.setCentralWidget(central);
        showAndActivate(&window);
        MenuBar1 &menus = t.app->menuBar();
        // The row's name picks what putOnClipboard places: nothing, a picture, data of another
        // program or empty text.
        putOnClipboard(clipboard);

        for (QWidget *field : {static_cast<QWidget *>(line), static_cast<QWidget *>(notes)}) {
            field->setFocus();
            QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
            menus.refresh();
            QCOMPARE(menus.item("EditPaste")->isEnabled(), enabled);
            // Invoked by name because selectAll is a slot on both QLineEdit and QPlainTextEdit,
            // which share no such base method.
            QMetaObject::invokeMethod(field, "selectAll");
            // Chosen while enabled from before the clipboard changed.
            menus.item("EditPaste")->setEnabled(true);
            menus.item("EditPaste")->trigger();
            // Only the line edit's text and selection are checked inside the loop; the notes field
            // is checked once after it.
            if (field == line) {
                QCOMPARE(line->text(), QString("Heathrow"));
                QCOMPARE(line->selectedText(), QString("Heathrow"));
            }
        }
        QCOMPARE(notes->toPlainText(), QString("window seat"));

        // Text on the clipboard enables it again.
        putOnClipboard("Gatwick");
        // Focus is still on the notes field, the last one in the loop, and its whole text is still
        // selected, so Paste replaces it with "Gatwick".
        menus.refresh();
        QVERIFY(menus.item("EditPaste")->isEnabled());
        menus.item("EditPaste")->trigger();
        QCOMPARE(notes->toPlainText(), QString("Gatwick"));
    }

    void closeClosesTheActiveWindowAndQuitClosesTheDatabase()
    {
        TestApp t;
        // A database is opened so that Quit has one to close.
        t.createCurrentDatabase();
        QVERIFY(t.open());
        QMainWindow *other = new QMainWindow;
        // Closing deletes the window, and the QPointer becomes null once that happens.
        other->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMainWindow> guard(other);
        other->setMenuBar(t.app->menuBar().createFor(other));
        showAndActivate(other);
        t.app->menuBar().item("FileClose")->trigger();
        // QTRY_VERIFY polls because the deletion on close is deferred to the event loop.
        QTRY_VERIFY(guard.isNull());

        t.app->menuBar().item("FileQuit")->trigger();
        QVERIFY(!t.db().isOpen());
    }

    void startupEnablesTheFileUtilityAndHelpMenus()
    {
        TestApp t;
        MenuBar1 &menus = t.app->menuBar();
        // The three menus are disabled first, so the checks below show that opening the database
        // turns them on again.
        menus.setMenusEnabled({"FileMenu", "UtilityMenu", "HelpMenu"}, false);
        t.createCurrentDatabase();
        QVERIFY(t.open());
        for (const char *name : {"FileMenu", "UtilityMenu", "HelpMenu"})
            QVERIFY(menus.menuEnabled(name));
    }
};

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
