// The flight window's answers to the change notice.

#include "flightlog/vexawindow.h"

#include "platform/listbox.h"

void VexaWindow::flightsReplaced(bool bringForward)
{
    if (bringForward) {
        show();
        raise();
    }
    // The rows shown name flights that have just been replaced: they go before the new ones are
    // read, so that the two lists are never held at once. The position selected before is
    // selected again, as Find All does.
    const int position = queryListing->listIndex();
    queryListing->deleteAllRows();
    findAllAt(position);
}

void VexaWindow::codesReplaced(CodeTable table, QObject *)
{
    if (table == CodeTable::Categories)
        FillCatPoplist();
    else if (table == CodeTable::Classes)
        FillClassPoplist();
}
