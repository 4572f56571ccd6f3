// The flight window's answers to the change notice, and what follows a Save or Delete that found
// the shown flight changed or removed elsewhere.

#include "flightlog/vexawindow.h"

#include "flightlog/flightstatements.h"
#include "helpers/appservices.h"
#include "platform/database.h"
#include "platform/listbox.h"
#include "platform/prompts.h"

#include <QLineEdit>
#include <QPushButton>

void VexaWindow::flightsReplaced(bool bringForward)
{
    if (bringForward) {
        show();
        raise();
    }
    // A new flight or search values being typed stay in the form; only the list is new.
    if (adding() || finding()) {
        relistQuietly();
        return;
    }
    if (m_shown.isEmpty()) {
        // Nothing shown: the list as Find All leaves it, at the position selected before.
        const int position = queryListing->listIndex();
        queryListing->deleteAllRows();
        findAllAt(position);
        return;
    }
    // The rowid may now name another flight: the shown one is found again by what it holds.
    listAllShowing(findShownAgain());
}

void VexaWindow::codesReplaced(CodeTable table, QObject *)
{
    if (table == CodeTable::Categories)
        FillCatPoplist();
    else if (table == CodeTable::Classes)
        FillClassPoplist();
}

qint64 VexaWindow::findShownAgain() const
{
    if (m_shown.isEmpty())
        return 0;
    const FlightStatements::Statement same = FlightStatements::sameFlightStatement(m_shown.values(), m_shown.rowid());
    const auto found = App()->VexaDB->select(same.sql, same.values);
    return found && !found->eof() ? found->idxField(1).value().toLongLong() : 0;
}

void VexaWindow::shownFlightGone()
{
    App()->prompts().msgBox(LoadedRecord::goneMessage());
    listAllShowing(findShownAgain());
}

void VexaWindow::showBrowsingButtons()
{
    const bool shown = !m_shown.isEmpty() && !fltDate->text().isEmpty();
    AddRec->setEnabled(true);
    SaveRec->setEnabled(shown);
    SaveRec->setDefault(false);
    DeleteRec->setEnabled(shown);
    Cancel->hide();
    doFind->hide();
    doFind->setEnabled(false);
    findRecs->show();
    findRecs->setEnabled(true);
    findRecs->setDefault(!shown);
    FindAll->setEnabled(true);
    queryListing->setEnabled(true);
    CatList->setEnabled(true);
    Event_EnableMenuItems();
}
