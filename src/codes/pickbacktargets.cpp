// Where a picked code goes: the one place that knows every field a code window serves. The flight
// window's fields are written here; the route map and the reports window add theirs below.

#include "codes/codewindow.h"

#include "flightlog/vexawindow.h"
#include "map/mapwindow.h"
#include "platform/windowregistry.h"
#include "reports/reportswindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

bool is(const QString &servedCaller, const char *name)
{
    return servedCaller.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The code replaces the field's text (which runs the field's own change handling), and the first
// length characters stand selected.
PickTarget replaceText(QLineEdit *field, const QString &code, int length)
{
    field->setText(code);
    field->setSelection(0, length);
    return {true, field};
}

// Brings the flight window's tab page that holds a field to the front, so that it can take the focus.
void showPage(VexaWindow *window, const char *page)
{
    for (int i = 0; i < window->TabPanel1->count(); ++i)
        if (window->TabPanel1->tabText(i) == QLatin1String(page))
            window->TabPanel1->setCurrentIndex(i);
}

} // namespace

PickTarget deliverPickedCode(const QString &servedCaller, const QString &code)
{
    // The flight window: referring to it opens it again when it was closed meanwhile.
    auto flightWindow = [] { return WindowRegistry::instance<VexaWindow>(); };
    if (is(servedCaller, "fltAirline"))
        return replaceText(flightWindow()->fltAirline, code, 2);
    if (is(servedCaller, "FromCity"))
        return replaceText(flightWindow()->FromCity, code, 3);
    if (is(servedCaller, "ToCity"))
        return replaceText(flightWindow()->ToCity, code, 3);
    if (is(servedCaller, "aircraftType")) {
        showPage(flightWindow(), "Aircraft");
        return replaceText(flightWindow()->AircraftType, code, 3);
    }
    if (is(servedCaller, "fltClass")) {
        showPage(flightWindow(), "Cabin");
        QComboBox *field = flightWindow()->fltClass;
        field->setEditText(code);
        if (field->lineEdit())
            field->lineEdit()->selectAll();
        return {true, field};
    }
    if (is(servedCaller, "Category")) {
        VexaWindow *window = flightWindow();
        window->Category->setCurrentIndex(window->setCategory(code));
        return {true, nullptr};
    }

    if (PickTarget target = pickIntoMap(servedCaller, code); target.delivered)
        return target;
    return pickIntoReports(servedCaller, code);
}

// The route map's fields ("FromCity mapWindow", "ToCity mapWindow"): the code replaces the text,
// its three characters selected.
PickTarget pickIntoMap(const QString &servedCaller, const QString &code)
{
    // Referring to the map opens it again when it was closed meanwhile; it comes to the front.
    auto map = [] {
        mapWindow *window = WindowRegistry::instance<mapWindow>();
        window->Show();
        return window;
    };
    if (is(servedCaller, "FromCity mapWindow"))
        return replaceText(map()->FromCity, code, 3);
    if (is(servedCaller, "ToCity mapWindow"))
        return replaceText(map()->ToCity, code, 3);
    return {};
}

// The reports window's code-list filters (airlinesQ, fromCitiesQ, toCitiesQ, classesQ,
// aircraftQ): the code is appended with CodeLookup::appendCode and the insertion point put at the
// end. "reportTitle" is served by no window.
PickTarget pickIntoReports(const QString &servedCaller, const QString &code)
{
    if (!reportsWindow::isCodeField(servedCaller))
        return {};
    // Referring to the reports window opens it again, in its design state, when it was closed meanwhile.
    QLineEdit *field = WindowRegistry::instance<reportsWindow>()->codeField(servedCaller);
    field->setText(CodeLookup::appendCode(field->text(), code));
    field->setCursorPosition(int(field->text().size()));
    return {true, field};
}
