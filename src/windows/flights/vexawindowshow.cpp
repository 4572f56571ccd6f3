// The flight window's answers to the change notice, and what follows a Save or Delete that found
// the shown flight changed or removed elsewhere.

#include "windows/flights/vexawindow.h"

#include "controls/listbox.h"
#include "controls/prompts.h"
#include "controls/windowregistry.h"
#include "data/flights/flightstore.h"
#include "windows/general/appservices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

void VexaWindow::bringForward()
{
    VexaWindow *window = WindowRegistry::instance<VexaWindow>();
    window->show();
    window->raise();
    window->activateWindow();
}

void VexaWindow::listFlightsAgain()
{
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
    if (shownFlightEdited()) {
        keepTypedFlight();
        return;
    }
    // The rowid may now name another flight: the shown one is found again by what it holds.
    if (const qint64 rowid = findShownAgain()) {
        listAllShowing(rowid);
        return;
    }
    // Gone (a reload or an import of other flights): the list shows the newest flight, as when it
    // was first filled, ready to be changed or deleted.
    clearFields();
    queryListing->deleteAllRows();
    findAllAt(0);
    showBrowsingButtons();
}

void VexaWindow::keepTypedFlight()
{
    const std::optional<LoadedRecord> again = FlightStore::findFlightAgain(App()->database(), m_shown);
    relistQuietly();
    if (!again) {
        m_shown.clear();
        App()->prompts().msgBox(typedFlightGoneMessage());
        enterAdding();
        return;
    }
    // The form stays as typed; the flight's row stands selected again without loading it.
    m_shown = *again;
    for (int row = 0; row < queryListing->listCount(); ++row) {
        if (queryListing->rowKey(row) == m_shown.rowid()) {
            const QSignalBlocker quiet(queryListing);
            queryListing->setListIndex(row);
            break;
        }
    }
    showBrowsingButtons();
}

QString VexaWindow::typedFlightGoneMessage()
{
    return QStringLiteral("The flight you were changing was changed or removed elsewhere (by a reload, the import or "
                          "another window).\n\nThe form keeps what you typed: click Save to add it as a new record, or "
                          "Cancel to drop it.");
}

qint64 VexaWindow::findShownAgain() const
{
    const std::optional<LoadedRecord> again = FlightStore::findFlightAgain(App()->database(), m_shown);
    return again ? again->rowid() : 0;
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
