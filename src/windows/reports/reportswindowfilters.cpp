// The reports window's filters: the two period dates, the period switch and the contextual menus
// that open a code window for a code-list field.

#include "windows/reports/reportswindow.h"

#include "base/dateforms.h"
#include "controls/windowregistry.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/classeswindow.h"
#include "windows/general/appservices.h"
#include "windows/general/datefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

bool reportsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TableListLabel && event->type() == QEvent::MouseButtonPress)
        TableListLabel_MouseDown();
    if (watched == startDate || watched == endDate) {
        const bool start = watched == startDate;
        switch (event->type()) {
        case QEvent::FocusIn:
            start ? startDate_GotFocus() : endDate_GotFocus();
            break;
        case QEvent::FocusOut:
            start ? startDate_LostFocus() : endDate_LostFocus();
            break;
        case QEvent::KeyPress: {
            // The key goes on to the field afterwards (Tab still moves the focus, Return views the report).
            const int key = static_cast<QKeyEvent *>(event)->key();
            start ? startDate_KeyDown(key) : endDate_KeyDown(key);
            break;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The dates show the short form once their entry ends.

void reportsWindow::startDate_GotFocus()
{
    DateField::gotFocus(startDate);
}

void reportsWindow::startDate_KeyDown(int key)
{
    DateField::keyDown(startDate, key, DateForms::shortDate);
}

void reportsWindow::startDate_LostFocus()
{
    DateField::lostFocus(startDate, DateForms::shortDate);
}

void reportsWindow::endDate_GotFocus()
{
    DateField::gotFocus(endDate);
}

void reportsWindow::endDate_KeyDown(int key)
{
    DateField::keyDown(endDate, key, DateForms::shortDate);
}

void reportsWindow::endDate_LostFocus()
{
    DateField::lostFocus(endDate, DateForms::shortDate);
}

// The frame greys with the switch; the date fields stand beside it, not in it, and stay editable.
void reportsWindow::specificPeriod_Action()
{
    periodBox->setEnabled(specificPeriod->isChecked());
}

// Contextual menus: one item each, which opens the code window that serves the field.

namespace {

// The code window for a field: referring to it opens it (its own opening runs first); then its
// caller is the field's key, and the steps follow in the order given: l the look-up column,
// s show, f the focus in its look-up field.
template <class W>
void openCodeWindow(PickKey key, int lookupRow, const char *steps)
{
    W *window = WindowRegistry::instance<W>();
    window->askFor(key);
    for (const char *step = steps; *step; ++step) {
        if (*step == 'l')
            window->lookupItem->setCurrentIndex(lookupRow);
        else if (*step == 's')
            window->Show();
        else if (*step == 'f')
            window->lookupValue->setFocus();
    }
}

} // namespace

bool reportsWindow::fieldMenu(const QPoint &globalPos, const QString &item)
{
    return App()->prompts().popupMenu({item}, globalPos) == 0;
}

bool reportsWindow::airlinesQ_MouseDown(const QPoint &globalPos)
{
    if (!fieldMenu(globalPos, QStringLiteral("Add Airline Code...")))
        return false;
    openCodeWindow<airlineWindow>(PickKey::AirlinesQ, 0, "lsf");
    return true;
}

bool reportsWindow::fromCitiesQ_MouseDown(const QPoint &globalPos)
{
    if (!fieldMenu(globalPos, QStringLiteral("Add City Code...")))
        return false;
    openCodeWindow<airportWindow>(PickKey::FromCitiesQ, 1, "slf");
    return true;
}

bool reportsWindow::toCitiesQ_MouseDown(const QPoint &globalPos)
{
    if (!fieldMenu(globalPos, QStringLiteral("Add City Code...")))
        return false;
    openCodeWindow<airportWindow>(PickKey::ToCitiesQ, 1, "slf");
    return true;
}

bool reportsWindow::classesQ_MouseDown(const QPoint &globalPos)
{
    if (!fieldMenu(globalPos, QStringLiteral("Add Class Code...")))
        return false;
    openCodeWindow<classesWindow>(PickKey::ClassesQ, 0, "lsf");
    return true;
}

bool reportsWindow::aircraftQ_MouseDown(const QPoint &globalPos)
{
    if (!fieldMenu(globalPos, QStringLiteral("Add Aircraft Code...")))
        return false;
    openCodeWindow<aircraftWindow>(PickKey::AircraftQ, 2, "lfs");
    return true;
}

// The class window serves no title: a pick there writes nothing and leaves it open.
bool reportsWindow::reportTitle_MouseDown(const QPoint &globalPos)
{
    if (!fieldMenu(globalPos, QStringLiteral("Add Class Code...")))
        return false;
    openCodeWindow<classesWindow>(PickKey::ReportTitle, 0, "lsf");
    return true;
}
