// Showing the flight window from outside it, with every flight listed.

#include "flightlog/vexawindow.h"

#include "platform/windowregistry.h"

void VexaWindow::showAndFindAll()
{
    if (VexaWindow *window = WindowRegistry::existing<VexaWindow>()) {
        window->show();
        window->raise();
        window->FindAll_Action();
        return;
    }
    // Opening the window lists every flight.
    WindowRegistry::instance<VexaWindow>()->show();
}
