// The Database Utilities window: creation, the table buttons, Compress Database and the GMT
// offset update.

#include "windows/utilities/dbutilswindow.h"

#include "base/workapart.h"
#include "controls/listbox.h"
#include "controls/waitcursor.h"
#include "data/backup/backuptables.h"
#include "data/import/flightlogimport.h"
#include "data/import/gmtoffsets.h"
#include "data/import/importdates.h"
#include "data/utilities/compressdatabase.h"
#include "windows/backup/tablebackup.h"
#include "windows/backup/tablereload.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/appservices.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/buttonbusy.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

// Order matters here: the menu bar is set before the fixed size, which counts its height, and the
// handlers are connected after the layout, since the control pointers start as nullptr.
DBUtilsWindow::DBUtilsWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("DBUtilsWindow"));
    setWindowTitle(QStringLiteral("Database Utilities"));
    // A document window with a close box only; it does not resize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMenuBar(MenuBar1::shared()->createFor(this));
    buildLayout();
    // The window keeps a 620 by 470 area below the menu bar; a menu bar whose hint is 24 pixels
    // tall gives a fixed height of 494.
    setFixedSize(620, 470 + menuBar()->sizeHint().height());
    connectHandlers();
    // Run after the connections: it sets the shared bar's range to the longer list's row count and
    // its value to where userColumns stands.
    ScrollBar1_Open();
}

DBUtilsWindow::~DBUtilsWindow() = default;

void DBUtilsWindow::connectHandlers()
{
    connect(TabPanel1, &QTabWidget::currentChanged, this, &DBUtilsWindow::showTabPage);
    // Each pair binds one button's clicked signal to its slot in the loop below; a new button
    // needs only a pair here.
    const std::pair<QPushButton *, void (DBUtilsWindow::*)()> actions[] = {
        {PushButton1, &DBUtilsWindow::PushButton1_Action},         {PushButton2, &DBUtilsWindow::PushButton2_Action},
        {PushButton3, &DBUtilsWindow::PushButton3_Action},         {PushButton4, &DBUtilsWindow::PushButton4_Action},
        {PushButton5, &DBUtilsWindow::PushButton5_Action},         {PushButton6, &DBUtilsWindow::PushButton6_Action},
        {PushButton7, &DBUtilsWindow::PushButton7_Action},         {PushButton8, &DBUtilsWindow::PushButton8_Action},
        {PushButton9, &DBUtilsWindow::PushButton9_Action},         {PushButton10, &DBUtilsWindow::PushButton10_Action},
        {PushButton12, &DBUtilsWindow::PushButton12_Action},       {PushButton13, &DBUtilsWindow::PushButton13_Action},
        {PushButton14, &DBUtilsWindow::PushButton14_Action},       {selectDatafile, &DBUtilsWindow::selectDatafile_Action},
        {ImportFlightlog, &DBUtilsWindow::ImportFlightlog_Action},
    };
    for (const auto &[button, action] : actions)
        connect(button, &QPushButton::clicked, this, action);
    connect(userColumns, &ListBox::cellAction, this, &DBUtilsWindow::userColumns_CellAction);
    connect(userColumns, &ListBox::change, this, &DBUtilsWindow::userColumns_Change);
    connect(flightLogColumns, &ListBox::change, this, &DBUtilsWindow::flightLogColumns_Change);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &DBUtilsWindow::ScrollBar1_ValueChanged);
    // A list scrolled by itself (the mouse wheel, a row dragged past its edge) takes the other list
    // and the scroll bar along, so that row i of one list keeps standing beside row i of the other.
    auto follow = [this](ListBox *other) {
        // One closure per list: it moves the other list to the same value and brings the shared
        // bar along.
        return [this, other](int value) {
            other->setScrollPosition(value);
            // Left alone while the user drags the slider, so the drag is not fought, and when the
            // bar already shows the value.
            if (ScrollBar1->value() != value && !ScrollBar1->isSliderDown()) {
                // Blocked so that ScrollBar1_ValueChanged does not fire and set both lists a
                // second time; a wheel turn that moves userColumns to row 7 sets flightLogColumns
                // to 7 and the bar to 7 quietly.
                const QSignalBlocker quiet(ScrollBar1);
                ScrollBar1->setValue(value);
            }
        };
    };
    connect(userColumns->verticalScrollBar(), &QScrollBar::valueChanged, this, follow(flightLogColumns));
    connect(flightLogColumns->verticalScrollBar(), &QScrollBar::valueChanged, this, follow(userColumns));
}

// Passes the text unchanged to ImportDates::cvtDate; the window adds nothing to the reading.
std::optional<QDate> DBUtilsWindow::cvtDate(const QString &text)
{
    return ImportDates::cvtDate(text);
}

// Each table button starts its table's reload or backup, which asks and reports itself.
// clang-format off
void DBUtilsWindow::PushButton1_Action() { reloadTable(BackupTables::airports()); }
void DBUtilsWindow::PushButton2_Action() { reloadTable(BackupTables::airlines()); }
void DBUtilsWindow::PushButton3_Action() { reloadTable(BackupTables::aircraft()); }
void DBUtilsWindow::PushButton4_Action() { reloadTable(BackupTables::classes()); }
void DBUtilsWindow::PushButton5_Action() { backupTable(BackupTables::airports()); }
void DBUtilsWindow::PushButton6_Action() { backupTable(BackupTables::airlines()); }
void DBUtilsWindow::PushButton7_Action() { backupTable(BackupTables::aircraft()); }
void DBUtilsWindow::PushButton8_Action() { backupTable(BackupTables::classes()); }
void DBUtilsWindow::PushButton9_Action() { backupTable(BackupTables::flightlog()); }
// Only emits the application's signal; the tables are re-created wherever that signal is handled,
// not in this window.
void DBUtilsWindow::PushButton13_Action() { emit App()->recreateTablesRequested(); }
// clang-format on

// Flights just loaded are shown in the flight window, in front.
void DBUtilsWindow::PushButton10_Action()
{
    // The flight window comes forward only when reloadTable returns true.
    if (reloadTable(BackupTables::flightlog()))
        VexaWindow::bringForward();
}

void DBUtilsWindow::PushButton14_Action()
{
    Prompts &prompts = App()->prompts();
    // The windows keep painting while the file is rewritten; no input reaches them meanwhile.
    CompressOutcome outcome;
    {
        // Scoped so that the normal cursor is back before either message box shows.
        const WaitCursor wait;
        // The callback turns the event loop, so the windows repaint during the rewrite.
        outcome = compressDatabase(App()->database(), App()->changes(), [] { WorkApart::turnEventLoop(); });
    }
    if (!outcome.ok) {
        // compressFailure builds the text from the failed outcome.
        prompts.msgBox(compressFailure(outcome));
        return;
    }
    prompts.msgBox(QStringLiteral("Database compression complete."));
}

void DBUtilsWindow::PushButton12_Action()
{
    AppServices &app = *App();
    Prompts &prompts = app.prompts();
    if (!prompts.confirmDestructive(
            QStringLiteral("Update GMT offset\n\nUpdate GMT offsets from tab separated textfile (airport code,offset)"),
            QStringLiteral("It is recommended that you backup the Airports table first and verify the data after updating.")))
        return;
    const QString path =
        prompts.openFile(QStringLiteral("Load GMT offset"), QStringLiteral("GMT offset."), app.appDir(), kTextFileFilter);
    // An empty path is a cancelled choice: nothing is read or changed.
    if (path.isEmpty())
        return;
    QString message;
    {
        // The wait cursor shows over this button only, and goes when the block ends, before the
        // message.
        ButtonBusy busy(PushButton12);
        // busy.turn() is the callback that lets the windows repaint as the file is worked through.
        message = updateGmtOffsets(app.database(), app.changes(), path, [&busy] { busy.turn(); });
    }
    // The returned message is shown whatever the update's result, success or failure alike.
    prompts.msgBox(message);
}
