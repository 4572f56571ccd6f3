/*
 * Builds one set of shared actions from the entries() table, and gives every top-level window its
 * own QMenuBar whose menus and separators are new but whose items are those same actions, so
 * enabling an item changes it in every window. The constructor must run before any createFor,
 * since it publishes the object as shared() until its destructor clears it. A chosen item goes by
 * route(): application items were connected to the application's slots at construction, while the
 * other items pass through trigger() by name to the focused field, the active window or
 * quitChosen. refresh() recomputes the enabled states on each focus change, clipboard change and
 * menu opening.
 */
#include "windows/general/menubar1.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Items served by the active window's "<Name>_Action" slot; refresh() enables each one only while
// that window has the slot.
const QStringList windowItems = {QStringLiteral("FileNewFlight"), QStringLiteral("EditDeleteFlight"),
                                 QStringLiteral("FlightNextFlight"), QStringLiteral("FlightPreviousFlight")};
const QStringList editItems = {QStringLiteral("EditUndo"),  QStringLiteral("EditCut"),   QStringLiteral("EditCopy"),
                               QStringLiteral("EditPaste"), QStringLiteral("EditClear"), QStringLiteral("EditSelectAll")};

// Matches only a method that takes no arguments: "FileNewFlight_Action" is looked up as
// "FileNewFlight_Action()". A null object gives false.
bool hasSlot(QObject *object, const QString &name)
{
    return object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature((name + "()").toLatin1())) >= 0;
}

// The field that the editing items act on: a line edit (also inside a combo box or spin box) or a
// text editor, and only the visible focus field of the active window (never one of a window that is
// closing or already hidden).
QWidget *editableFocus()
{
    QWidget *window = QApplication::activeWindow();
    QWidget *focus = window ? window->focusWidget() : nullptr;
    // The focus widget of the active window can still belong to another window (a child window),
    // so that case is refused as well.
    if (!focus || !focus->isVisible() || !focus->isEnabled() || focus->window() != window)
        return nullptr;
    // A combo box that is not editable has no line edit, so this returns null and the editing
    // items stay disabled.
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        return combo->lineEdit();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
        return focus;
    return nullptr;
}

bool isReadOnly(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(field))
        return text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        return plain->isReadOnly();
    // Any other widget never reaches this point, because editableFocus() returns only these three
    // kinds.
    return false;
}

// Paste has something to put in the field only when the clipboard holds text: pasting a picture,
// another program's data or empty text would replace the selection with nothing. Enabling the item
// looks at the formats the clipboard offers only (its text may have to be fetched from another
// program); choosing it reads the text.
bool clipboardOffersText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool clipboardHoldsText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && !data->text().isEmpty();
}

// The editing items that leave the field's text as it is.
bool readsOnly(const QString &item)
{
    return item == QLatin1String("EditCopy") || item == QLatin1String("EditSelectAll");
}

} // namespace

const QList<MenuBar1::Entry> &MenuBar1::entries()
{
    // Order matters: createFor() finds each entry's menu by looking up earlier entries, so a menu,
    // including the submenu UtilityCodesReferences, must come before its items. Separator names
    // may repeat because separators never become shared actions.
    static const QList<Entry> table = {
        {"", "FileMenu", "&File", ""},
        {"FileMenu", "FileNewFlight", "New Flight", "Ctrl+N"},
        {"FileMenu", "FileOpenVexaWindow", "Open Vexa Window", "Ctrl+O"},
        {"FileMenu", "FileClose", "Close", "Ctrl+W"},
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q"},
        {"", "EditMenu", "&Edit", ""},
        {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
        {"EditMenu", "UntitledMenu1", "-", ""},
        {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
        {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
        {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
        {"EditMenu", "EditClear", "Clear All", "Ctrl+B"},
        {"EditMenu", "EditDeleteFlight", "Delete Flight...", ""},
        {"EditMenu", "UntitledMenu0", "-", ""},
        {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
        {"", "FlightMenu", "Flight", ""},
        {"FlightMenu", "FlightNextFlight", "Next Flight", "Ctrl+]"},
        {"FlightMenu", "FlightPreviousFlight", "Previous Flight", "Ctrl+["},
        {"", "UtilityMenu", "Utility", ""},
        {"UtilityMenu", "UtilityCodesReferences", "Code References", ""},
        {"UtilityCodesReferences", "CodesReferencesAirportCodes", "Airport Codes...", ""},
        {"UtilityCodesReferences", "CodesReferencesAirlineCodes", "Airline Codes...", ""},
        {"UtilityCodesReferences", "CodesReferencesAircraftCodes", "Aircraft Codes...", ""},
        {"UtilityCodesReferences", "CodesReferencesClassCodes", "Class Codes...", ""},
        {"UtilityMenu", "UtilityFlightCategories", "Flight Categories...", ""},
        {"UtilityMenu", "UntitledItem", "-", ""},
        {"UtilityMenu", "UtilityReports", "Reports...", "Ctrl+R"},
        {"UtilityMenu", "UtilityRouteMaps", "Route Maps...", "Ctrl+M"},
        {"UtilityMenu", "UntitledItem", "-", ""},
        {"UtilityMenu", "UtilityDatabaseUtilities", "Database Utilities", ""},
        {"UtilityMenu", "UtilityAboutVexa", "About Vexa...", ""},
        {"UtilityMenu", "UtilityPreferences", "Preferences...", ""},
        {"", "HelpMenu", "Help", ""},
        {"HelpMenu", "HelpVexaHelp", "Vexa Help...", "Ctrl+?"},
    };
    return table;
}

namespace {
MenuBar1 *theMenuBar = nullptr;
}

MenuBar1 *MenuBar1::shared()
{
    return theMenuBar;
}

MenuBar1::MenuBar1(QObject *app) : m_app(app)
{
    // Only one instance may exist at a time, since shared() has a single pointer.
    Q_ASSERT(!theMenuBar);
    theMenuBar = this;
    // Menu titles, separators and the submenu title are built per window; items are shared actions.
    QStringList menuNames;
    for (const Entry &entry : entries())
        if (entry.in[0] == '\0')
            menuNames << QString::fromLatin1(entry.name);
    // The submenu sits inside UtilityMenu, so the top-level scan above misses it; it is still a
    // menu and not an action.
    menuNames << QStringLiteral("UtilityCodesReferences");
    for (const Entry &entry : entries()) {
        const QString name = QString::fromLatin1(entry.name);
        if (menuNames.contains(name) || QLatin1String(entry.caption) == QLatin1String("-"))
            continue;
        // The actions are children of this object and outlive every window's bar.
        auto *action = new QAction(QString::fromUtf8(entry.caption), this);
        action->setObjectName(name);
        if (entry.shortcut[0] != '\0')
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // Lets the platform move Quit to where it puts that item, such as the application menu on
        // macOS.
        if (name == QLatin1String("FileQuit"))
            action->setMenuRole(QAction::QuitRole);
        // Application items are bound once here; all other items go through trigger(), which
        // decides by name when the item is chosen.
        if (route(name) == Route::Application)
            connectToApplication(action, name);
        else
            connect(action, &QAction::triggered, this, [this, name] { trigger(name); });
        m_actions.insert(name, action);
    }
    connect(qApp, &QApplication::focusChanged, this, &MenuBar1::refresh);
    // Paste follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MenuBar1::refresh);
}

MenuBar1::~MenuBar1()
{
    theMenuBar = nullptr;
    // Menus still alive are deleted here, before the base destructor deletes the actions. A menu
    // that went away with its window is null in its QPointer and is skipped.
    for (const QPointer<QMenu> &menu : std::as_const(m_menus))
        delete menu.data();
}

QMenuBar *MenuBar1::createFor(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    QHash<QString, QMenu *> menus;
    for (const Entry &entry : entries()) {
        const QString name = QString::fromLatin1(entry.name);
        const QString in = QString::fromLatin1(entry.in);
        // A new menu goes onto the bar, or for the submenu into its parent menu, which is found in
        // the hash filled by earlier entries.
        if (in.isEmpty() || name == QLatin1String("UtilityCodesReferences")) {
            QMenu *menu = in.isEmpty() ? bar->addMenu(QString::fromUtf8(entry.caption))
                                       : menus.value(in)->addMenu(QString::fromUtf8(entry.caption));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            // A menu disabled earlier by setMenusEnabled() also starts disabled in a window
            // created later.
            menu->setEnabled(!m_disabledMenus.contains(name));
            connect(menu, &QMenu::aboutToShow, this, &MenuBar1::refresh);
            menus.insert(name, menu);
            m_menus << menu;
        } else if (QLatin1String(entry.caption) == QLatin1String("-")) {
            menus.value(in)->addSeparator()->setObjectName(name);
        } else {
            // The same QAction goes into every window's menu, not a copy.
            menus.value(in)->addAction(m_actions.value(name));
        }
    }
    return bar;
}

void MenuBar1::setMenusEnabled(const QStringList &menuNames, bool enabled)
{
    for (const QString &name : menuNames) {
        // removeAll before re-adding keeps at most one copy: disabling "EditMenu" twice leaves one
        // entry, and enabling it leaves none.
        m_disabledMenus.removeAll(name);
        if (!enabled)
            m_disabledMenus << name;
    }
    for (const QPointer<QMenu> &menu : std::as_const(m_menus))
        if (menu && menuNames.contains(menu->objectName()))
            menu->setEnabled(enabled);
}

void MenuBar1::refresh()
{
    QWidget *window = QApplication::activeWindow();
    for (const QString &name : windowItems)
        m_actions.value(name)->setEnabled(hasSlot(window, name + QStringLiteral("_Action")));
    QWidget *field = editableFocus();
    const bool readOnly = field && isReadOnly(field);
    // Example: in a read-only line edit only Copy and Select All are enabled, and Paste also needs
    // text on offer from the clipboard. Without an editable focus field, every item here is
    // disabled.
    for (const QString &name : editItems)
        m_actions.value(name)->setEnabled(field && (!readOnly || readsOnly(name))
                                          && (name != QLatin1String("EditPaste") || clipboardOffersText()));
    // Runs after the defaults above, so the application's handlers and then the window's
    // Event_EnableMenuItems can override them; the window is last and has the final say.
    emit refreshing();
    if (hasSlot(window, QStringLiteral("Event_EnableMenuItems")))
        QMetaObject::invokeMethod(window, "Event_EnableMenuItems");
}

MenuBar1::Route MenuBar1::route(const QString &name)
{
    // Checked in this order: an editing name is never treated as a window or application item.
    if (editItems.contains(name))
        return Route::Edit;
    if (windowItems.contains(name))
        return Route::Window;
    if (name == QLatin1String("FileQuit"))
        return Route::Quit;
    return Route::Application;
}

// A checked connection to the application's handler "<Name>_Action": an item whose handler does
// not exist is kept in unconnectedItems() (and does nothing) instead of failing unseen.
void MenuBar1::connectToApplication(QAction *action, const QString &name)
{
    // For example, "FileClose" looks for the slot "FileClose_Action()" on the application object.
    const QByteArray signature = QMetaObject::normalizedSignature((name + QStringLiteral("_Action()")).toLatin1());
    const int index = m_app->metaObject()->indexOfSlot(signature.constData());
    const QMetaObject::Connection connection =
        index < 0 ? QMetaObject::Connection()
                  : connect(action, QMetaMethod::fromSignal(&QAction::triggered), m_app, m_app->metaObject()->method(index));
    // The connection is invalid both when the slot is missing and when connect fails.
    if (!connection) {
        qWarning("menu item %s has no handler", qPrintable(name));
        m_unconnected << name;
    }
}

void MenuBar1::trigger(const QString &name)
{
    if (editItems.contains(name)) {
        edit(name);
        return;
    }
    if (name == QLatin1String("FileQuit")) {
        emit quitChosen();
        return;
    }
    const QByteArray slot = (name + QStringLiteral("_Action")).toLatin1();
    // The window is looked up again when the item is chosen, because the active window may have
    // changed since refresh(). With no such slot, the choice does nothing.
    QWidget *window = QApplication::activeWindow();
    if (hasSlot(window, name + QStringLiteral("_Action")))
        QMetaObject::invokeMethod(window, slot.constData());
}

void MenuBar1::edit(const QString &name)
{
    QWidget *field = editableFocus();
    if (!field)
        return;
    // A read-only field can be copied from and selected in; nothing else may change it.
    if (isReadOnly(field) && !readsOnly(name))
        return;
    if (name == QLatin1String("EditClear")) {
        // "Clear All" deletes the selected text.
        if (auto *line = qobject_cast<QLineEdit *>(field)) {
            // QLineEdit::del() without a selection would delete the character after the cursor,
            // which Clear All must not do.
            if (line->hasSelectedText())
                line->del();
        } else if (auto *text = qobject_cast<QTextEdit *>(field))
            text->textCursor().removeSelectedText();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            plain->textCursor().removeSelectedText();
        return;
    }
    // Enabling Paste looked only at the formats; here the text itself is read, and empty text
    // pastes nothing.
    if (name == QLatin1String("EditPaste") && !clipboardHoldsText())
        return;
    static const QHash<QString, const char *> editSlots = {{QStringLiteral("EditUndo"), "undo"},
                                                           {QStringLiteral("EditCut"), "cut"},
                                                           {QStringLiteral("EditCopy"), "copy"},
                                                           {QStringLiteral("EditPaste"), "paste"},
                                                           {QStringLiteral("EditSelectAll"), "selectAll"}};
    // Every name left (Undo, Cut, Copy, Paste and Select All) is a slot with the same name on all
    // three field types. Clear has already returned above.
    QMetaObject::invokeMethod(field, editSlots.value(name));
}
