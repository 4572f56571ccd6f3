// The flight window: creation, opening, the menu items it serves, the status line and the
// window-level keys.

#include "windows/flights/vexawindow.h"

#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "windows/codes/codelistrequests.h"
#include "windows/flights/timefield.h"
#include "windows/general/appservices.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

VexaWindow::VexaWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("VexaWindow"));
    // The list's rows are read while the window is built: since the start-up opened the log, else
    // from now on.
    if (std::unique_ptr<FlightListing::ReadAhead> ahead = App()->takeListAhead())
        m_readAhead.emplace(std::move(*ahead));
    else
        m_readAhead.emplace(App()->database(), m_order);
    setMenuBar(MenuBar1::shared()->createFor(this));
    setWindowTitle(QStringLiteral("Vexa"));
    buildLayout();
    // The content area is 700 x 480, between 600 x 400 and 900 x 22000; the menu bar comes on top.
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(600, 400 + menuHeight);
    setMaximumSize(900, 22000 + menuHeight);
    resize(700, 480 + menuHeight);
    connectHandlers();
    // Shown before the list fills, so that a long list paints its first rows while the rest are read.
    show();
    Event_Open();
}

VexaWindow::~VexaWindow() = default;

void VexaWindow::connectHandlers()
{
    connect(TabPanel1, &QTabWidget::currentChanged, this, &VexaWindow::showTabPage);

    connect(CatList, &ListBox::change, this, &VexaWindow::CatList_Change);
    connect(CatList, &ListBox::headerPressed, this, [this](int column, bool) { CatList_HeaderPressed(column); });
    connect(queryListing, &ListBox::change, this, &VexaWindow::queryListing_Change);
    connect(queryListing, &ListBox::headerPressed, this, &VexaWindow::queryListing_HeaderPressed);

    connect(FindAll, &QPushButton::clicked, this, &VexaWindow::FindAll_Action);
    connect(AddRec, &QPushButton::clicked, this, &VexaWindow::AddRec_Action);
    connect(SaveRec, &QPushButton::clicked, this, &VexaWindow::SaveRec_Action);
    connect(DeleteRec, &QPushButton::clicked, this, &VexaWindow::DeleteRec_Action);
    connect(Cancel, &QPushButton::clicked, this, &VexaWindow::Cancel_Action);
    connect(findRecs, &QPushButton::clicked, this, &VexaWindow::findRecs_Action);
    connect(doFind, &QPushButton::clicked, this, &VexaWindow::doFind_Action);
    connect(showRoute, &QPushButton::clicked, this, &VexaWindow::showRoute_Action);

    connect(Category, &QComboBox::currentIndexChanged, this, &VexaWindow::Category_Change);
    connect(fltMiles, &QLineEdit::textChanged, this, &VexaWindow::fltMiles_TextChange);
    connect(fltAirline, &QLineEdit::textChanged, this, &VexaWindow::fltAirline_TextChange);
    connect(FromCity, &QLineEdit::textChanged, this, &VexaWindow::FromCity_TextChange);
    connect(ToCity, &QLineEdit::textChanged, this, &VexaWindow::ToCity_TextChange);
    connect(AircraftType, &QLineEdit::textChanged, this, &VexaWindow::AircraftType_TextChange);
    connect(statusMsg, &QLineEdit::textChanged, this, &VexaWindow::statusMsg_TextChange);
    connect(t, &QTimer::timeout, this, &VexaWindow::t_Action);

    // Focus, key and pointer events that the window handles for its controls.
    for (QObject *watched : std::initializer_list<QObject *>{CatList, queryListing, fltDate, toDate, fltClass})
        watched->installEventFilter(this);
    connectLookups();
    connect(&App()->changes(), &ChangeNotice::flightsReplaced, this, &VexaWindow::listFlightsAgain);
    connect(&App()->changes(), &ChangeNotice::codesReplaced, this, &VexaWindow::codesChanged);
    const CodeListRequests &requests = CodeListRequests::instance();
    connect(&requests, &CodeListRequests::refillRequested, this, &VexaWindow::refillCodeLists);
    connect(&requests, &CodeListRequests::defaultCategoryRequested, this, &VexaWindow::chooseDefaultCategory);
}

void VexaWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    disconnect(&App()->changes(), nullptr, this, nullptr);
    disconnect(&CodeListRequests::instance(), nullptr, this, nullptr);
    t->stop();
}

void VexaWindow::showTimesIn(const QString &format)
{
    for (TimeField *field : {fromActual, toActual, fromScheduled, toScheduled}) {
        // A time typed in part, or what is no time, has no value to redraw: it stays as typed,
        // for Save to name, instead of becoming no time.
        const bool typedNoTime = field->theTime() == QLatin1String("NULL") && field->entry() != TimeField::Entry::None;
        field->setTFormat(format);
        if (!typedNoTime)
            field->setTime(field->theTime());
    }
}

void VexaWindow::Event_Open()
{
    FillCatPoplist();
    FillClassPoplist();
    clearFields();
    SaveRec->setEnabled(false);
    DeleteRec->setEnabled(false);
    for (TimeField *field : {fromActual, toActual, fromScheduled, toScheduled})
        field->setTFormat(App()->timeFormat());
    FindAll_Action();
}

void VexaWindow::Event_EnableMenuItems()
{
    MenuBar1 &menus = *MenuBar1::shared();
    // Stepping would load a listed flight over the one being typed.
    menus.item(QStringLiteral("FlightNextFlight"))->setEnabled(!adding());
    menus.item(QStringLiteral("FlightPreviousFlight"))->setEnabled(!adding());
    menus.item(QStringLiteral("FileNewFlight"))->setEnabled(AddRec->isEnabled());
    menus.item(QStringLiteral("EditDeleteFlight"))->setEnabled(DeleteRec->isEnabled());
}

bool VexaWindow::adding() const
{
    return !queryListing->isEnabled();
}

bool VexaWindow::finding() const
{
    // Do Find is shown only while finding (isHidden holds before the window is shown too).
    return !doFind->isHidden();
}

// The two items follow their buttons; a shortcut pressed before the menu was brought up to date
// does nothing while the button is disabled.
void VexaWindow::FileNewFlight_Action()
{
    if (AddRec->isEnabled())
        AddRec_Action();
}

void VexaWindow::EditDeleteFlight_Action()
{
    if (DeleteRec->isEnabled())
        DeleteRec_Action();
}

void VexaWindow::statusMsg_TextChange()
{
    t->start(6000);
}

void VexaWindow::t_Action()
{
    statusMsg->clear();
}

bool VexaWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == queryListing && type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (queryListing_KeyDown(key->key(), key->modifiers()))
            return true;
    } else if (watched == CatList && type == QEvent::FocusOut) {
        CatList_LostFocus();
    } else if (watched == fltDate || watched == toDate) {
        const bool departure = watched == fltDate;
        if (type == QEvent::FocusIn)
            departure ? fltDate_GotFocus() : toDate_GotFocus();
        else if (type == QEvent::FocusOut)
            departure ? fltDate_LostFocus() : toDate_LostFocus();
        else if (type == QEvent::KeyPress) {
            // The key goes on to the field afterwards (Tab still moves the focus).
            const int key = static_cast<QKeyEvent *>(event)->key();
            departure ? fltDate_KeyDown(key) : toDate_KeyDown(key);
        }
    } else if (watched == fltClass && type == QEvent::Enter) {
        fltClass_MouseEnter();
    }
    return QMainWindow::eventFilter(watched, event);
}

void VexaWindow::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter that no field took pushes the visible, enabled default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton *button : {findRecs, doFind, SaveRec}) {
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}
