// Showing the flight window from outside it, with every flight listed.

#include "flightlog/vexawindow.h"

#include "platform/listbox.h"
#include "platform/windowregistry.h"

void VexaWindow::showAndFindAll()
{
    if (VexaWindow *window = WindowRegistry::existing<VexaWindow>()) {
        window->show();
        window->raise();
        // The rows shown name flights that the caller has just replaced: they go before the new
        // ones are read, so that the two lists are never held at once. The position selected
        // before is selected again, as Find All does.
        const int position = window->queryListing->listIndex();
        window->queryListing->deleteAllRows();
        window->findAllAt(position);
        return;
    }
    // Opening the window lists every flight.
    WindowRegistry::instance<VexaWindow>()->show();
}
