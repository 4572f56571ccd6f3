// The route map's fields that take an airport code picked in the airport window.

#include "windows/map/mapwindow.h"

#include "controls/windowregistry.h"
#include "windows/codes/picktargets.h"

#include <QLineEdit>

namespace {

// Referring to the map opens it again when it was closed meanwhile; it comes to the front.
mapWindow *shownMap()
{
    mapWindow *window = WindowRegistry::instance<mapWindow>();
    window->Show();
    return window;
}

} // namespace

void mapWindow::registerPickTargets()
{
    using PickTargets::replaceText;
    PickTargets::add(PickKey::MapFromCity, [](const QString &code) { return replaceText(shownMap()->FromCity, code, 3); });
    PickTargets::add(PickKey::MapToCity, [](const QString &code) { return replaceText(shownMap()->ToCity, code, 3); });
}
