// Contextual look-ups: a contextual press on a code field of the flight form offers a one-item
// menu that opens the matching code window, prepared to pick a code back into the field.

#include "windows/flights/vexawindow.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/classeswindow.h"
#include "windows/general/appservices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace {

// Hands mouse presses on the code fields to their handlers; a handled press goes no further.
class ContextualPresses : public QObject
{
public:
    using Handler = std::function<bool(const QPoint &, bool)>;

    ContextualPresses(QObject *parent) : QObject(parent) {}

    void watch(QWidget *field, Handler handler)
    {
        // The field's own edit menu would hide the look-up menu.
        field->setContextMenuPolicy(Qt::PreventContextMenu);
        field->installEventFilter(this);
        m_handlers.insert(field, std::move(handler));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !m_handlers.contains(watched))
            return false;
        auto *press = static_cast<QMouseEvent *>(event);
        // The secondary button, or a click with Control held.
        const bool contextual = press->button() == Qt::RightButton
                                || (press->button() == Qt::LeftButton && (press->modifiers() & Qt::ControlModifier));
        return m_handlers.value(watched)(press->globalPosition().toPoint(), contextual);
    }

private:
    QHash<QObject *, Handler> m_handlers;
};

// The steps every look-up shares: a contextual press shows the menu; the chosen item runs the
// handler's steps and gives its result, a plain press or a dismissed menu gives false.
bool offerLookup(const QPoint &globalPos, bool contextual, const QString &item, const std::function<void()> &steps, bool result)
{
    if (!contextual)
        return false;
    if (App()->prompts().popupMenu({item}, globalPos) != 0)
        return false;
    steps();
    return result;
}

} // namespace

void VexaWindow::connectLookups()
{
    auto *presses = new ContextualPresses(this);
    presses->watch(fltAirline, [this](const QPoint &pos, bool contextual) { return fltAirline_MouseDown(pos, contextual); });
    presses->watch(FromCity, [this](const QPoint &pos, bool contextual) { return FromCity_MouseDown(pos, contextual); });
    presses->watch(ToCity, [this](const QPoint &pos, bool contextual) { return ToCity_MouseDown(pos, contextual); });
    presses->watch(AircraftType, [this](const QPoint &pos, bool contextual) { return AircraftType_MouseDown(pos, contextual); });
    // The class box's text is its line edit, which gets the presses.
    presses->watch(fltClass->lineEdit(),
                   [this](const QPoint &pos, bool contextual) { return fltClass_MouseDown(pos, contextual); });
}

bool VexaWindow::fltAirline_MouseDown(const QPoint &globalPos, bool contextual)
{
    return offerLookup(
        globalPos, contextual, QStringLiteral("Lookup Airline Code..."),
        [this] {
            airlineWindow *window = WindowRegistry::instance<airlineWindow>();
            if (!fltAirline->text().isEmpty()) {
                // The code is looked up as an IATA code and the first airline found selected.
                window->lookupValue->setText(fltAirline->text());
                window->lookupItem->setCurrentIndex(1);
                window->pushLookup();
                window->lookupValue->setSelection(0, 2);
                if (window->AirlineListbox->listCount() > 0)
                    window->AirlineListbox->setListIndex(0);
            } else {
                window->lookupItem->setCurrentIndex(0);
            }
            window->askFor(PickKey::FltAirline);
            window->Show();
            window->lookupValue->setFocus();
        },
        true);
}

bool VexaWindow::FromCity_MouseDown(const QPoint &globalPos, bool contextual)
{
    return offerLookup(
        globalPos, contextual, QStringLiteral("Lookup Airport Code..."), [this] { airportLookup(FromCity); }, true);
}

bool VexaWindow::ToCity_MouseDown(const QPoint &globalPos, bool contextual)
{
    return offerLookup(
        globalPos, contextual, QStringLiteral("Lookup Airport Code..."), [this] { airportLookup(ToCity); }, true);
}

void VexaWindow::airportLookup(QLineEdit *field)
{
    airportWindow *window = WindowRegistry::instance<airportWindow>();
    window->askFor(field == FromCity ? PickKey::FromCity : PickKey::ToCity);
    if (field->text().isEmpty()) {
        window->lookupItem->setCurrentIndex(1);
    } else {
        // A code in the field is looked up as an airport code.
        window->lookupItem->setCurrentIndex(0);
        window->lookupValue->setText(field->text());
        window->pushLookup();
        window->lookupValue->setSelection(0, 3);
    }
    window->Show();
    window->lookupValue->setFocus();
}

bool VexaWindow::AircraftType_MouseDown(const QPoint &globalPos, bool contextual)
{
    return offerLookup(
        globalPos, contextual, QStringLiteral("Lookup Aircraft..."),
        [this] {
            aircraftWindow *window = WindowRegistry::instance<aircraftWindow>();
            if (!AircraftType->text().isEmpty()) {
                window->lookupValue->setText(AircraftType->text());
                window->lookupItem->setCurrentIndex(0);
                window->pushLookup();
                window->lookupValue->setSelection(0, 4);
                window->lookupValue->setFocus();
            }
            window->askFor(PickKey::AircraftType);
            window->Show();
        },
        false);
}

bool VexaWindow::fltClass_MouseDown(const QPoint &globalPos, bool contextual)
{
    return offerLookup(
        globalPos, contextual, QStringLiteral("Lookup Class..."),
        [this] {
            classesWindow *window = WindowRegistry::instance<classesWindow>();
            const QString code = fltClass->currentText();
            if (!code.isEmpty()) {
                window->lookupValue->setText(code);
                window->lookupItem->setCurrentIndex(0);
                window->pushLookup();
                window->lookupValue->selectAll();
                window->lookupValue->setFocus();
            }
            window->askFor(PickKey::FltClass);
            window->Show();
        },
        false);
}
