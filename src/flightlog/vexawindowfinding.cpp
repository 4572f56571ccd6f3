// Finding flights by the values typed into the form. The buttons stand in the layout; their
// actions are not in place yet.

#include "flightlog/vexawindow.h"

void VexaWindow::findRecs_Action() {}

void VexaWindow::doFind_Action() {}
