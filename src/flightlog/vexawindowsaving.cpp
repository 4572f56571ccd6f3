// Adding, saving, cancelling and deleting flights. The buttons stand in the layout; their
// actions are not in place yet.

#include "flightlog/vexawindow.h"

void VexaWindow::AddRec_Action() {}

void VexaWindow::SaveRec_Action() {}

void VexaWindow::Cancel_Action() {}

void VexaWindow::DeleteRec_Action() {}
