// The flight window's fields that take a code picked in a code window.

#include "windows/flights/vexawindow.h"

#include "controls/windowregistry.h"
#include "windows/codes/picktargets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Referring to the flight window opens it again when it was closed meanwhile.
VexaWindow *flightWindow()
{
    return WindowRegistry::instance<VexaWindow>();
}

// Brings the tab page that holds a field to the front, so that the field can take the focus.
void showPage(VexaWindow *window, const char *page)
{
    for (int i = 0; i < window->TabPanel1->count(); ++i)
        if (window->TabPanel1->tabText(i) == QLatin1String(page))
            window->TabPanel1->setCurrentIndex(i);
}

} // namespace

void VexaWindow::registerPickTargets()
{
    using PickTargets::replaceText;
    PickTargets::add(PickKey::FltAirline, [](const QString &code) { return replaceText(flightWindow()->fltAirline, code, 2); });
    PickTargets::add(PickKey::FromCity, [](const QString &code) { return replaceText(flightWindow()->FromCity, code, 3); });
    PickTargets::add(PickKey::ToCity, [](const QString &code) { return replaceText(flightWindow()->ToCity, code, 3); });
    PickTargets::add(PickKey::AircraftType, [](const QString &code) {
        showPage(flightWindow(), "Aircraft");
        return replaceText(flightWindow()->AircraftType, code, 3);
    });
    PickTargets::add(PickKey::FltClass, [](const QString &code) -> QWidget * {
        showPage(flightWindow(), "Cabin");
        QComboBox *field = flightWindow()->fltClass;
        field->setEditText(code);
        if (field->lineEdit())
            field->lineEdit()->selectAll();
        return field;
    });
    // The category popup takes the code as its chosen item when it has a row of that name, and
    // otherwise keeps the one it had (a category added since the popup was filled); nothing takes
    // the focus.
    PickTargets::add(PickKey::Category, [](const QString &code) -> QWidget * {
        VexaWindow *window = flightWindow();
        if (const int row = window->setCategory(code); row >= 0)
            window->Category->setCurrentIndex(row);
        return nullptr;
    });
}
