// The flight list and the category filter: filling the list, sorting by a heading, choosing a
// category and stepping through the flights.

#include "windows/flights/vexawindow.h"

#include "base/workapart.h"
#include "controls/listbox.h"
#include "controls/waitcursor.h"
#include "data/flights/flightlisting.h"
#include "windows/general/appservices.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// How a fill ended. Kept: the listing failed before its first rows, and the list still shows what
// it showed. Failed: it failed later, and the list is empty. Superseded: a later listing, started
// while this one let the windows paint, has filled the list; this one touched nothing after it.
enum class Fill { Filled, Kept, Failed, Superseded };

// The time after which a fill lets the windows paint: within 50 ms of the last time.
constexpr qint64 kPauseAfterMs = 40;

// Fills the list with the listing's rows, with no change signal. The old rows stay shown until the
// listing's first rows replace them all at once, so that the list never shows an empty list in
// between nor old rows mixed with new ones. The rows are read apart (SQLite gives the first one
// only once it has sorted them all, and a sparse listing steps over many rows for each) while the
// windows paint every few tens of milliseconds; the first rows are painted as soon as they are
// read. Meanwhile the wait cursor shows and no user input reaches the windows, so that no other
// operation starts; a window closed meanwhile is deleted once the fill has ended. `latest` counts the listings started: one
// started meanwhile supersedes this one, whose reading stops. With selectFirst, the first row is
// selected, with the change signal, once the first rows have been painted, so that the form loads
// its flight while the rest are read; firstSelected tells whether it was.
Fill fillQuietly(ListBox &list, FlightListing::Rows &listing, const int &latest, bool selectFirst = false,
                 bool *firstSelected = nullptr)
{
    using FlightListing::Rows;
    const QSignalBlocker quiet(&list);
    const int mine = latest;
    std::optional<WaitCursor> wait;
    const WorkApart::Underway underway;
    QElapsedTimer sincePause;
    bool firstShown = false;
    const auto turn = [&] {
        if (sincePause.isValid() && sincePause.elapsed() < kPauseAfterMs)
            return true;
        if (!wait)
            wait.emplace();
        // A listing started meanwhile (by a change notice, say) tells the window of its rows.
        const bool blocked = list.blockSignals(false);
        WorkApart::turnEventLoop();
        list.blockSignals(blocked);
        sincePause.start();
        if (selectFirst && firstShown && latest == mine) {
            selectFirst = false;
            list.blockSignals(false);
            list.setListIndex(0);
            list.blockSignals(blocked);
            if (firstSelected)
                *firstSelected = true;
            // The form is painted at the next turn.
            sincePause.invalidate();
        }
        return latest == mine;
    };
    const auto showFirst = [&](ListRows first) {
        list.beginFill(std::move(first));
        firstShown = true;
        // The first rows are painted at once.
        sincePause.invalidate();
    };
    ListRows rows;
    const Rows::Part part = listing.read(rows, showFirst, turn);
    if (latest != mine)
        return Fill::Superseded;
    if (part == Rows::Done) {
        if (firstShown)
            list.endFill(std::move(rows));
        else
            list.setRows(std::move(rows));
        return Fill::Filled;
    }
    if (!firstShown)
        return Fill::Kept;
    list.endFill();
    list.deleteAllRows(); // no part of a listing is shown as if it were all of it
    return Fill::Failed;
}

} // namespace

void VexaWindow::listFlights(const FlightListing::Request &request)
{
    const int mine = ++m_listings;
    // The rows read ahead, when they are the ones asked for; the reading ahead ends here anyway.
    std::unique_ptr<FlightListing::Rows> ahead;
    if (m_readAhead) {
        ahead = m_readAhead->take(App()->database(), request);
        m_readAhead.reset();
    }
    if (!ahead)
        ahead = FlightListing::Rows::apart(App()->database(), request);
    FlightListing::Rows &listing = *ahead;
    if (listing.isValid()) {
        const int selected = queryListing->listIndex();
        const int scrolled = queryListing->scrollPosition();
        // A quiet listing (its caller blocks the list's signals) loads no flight.
        bool firstSelected = false;
        const Fill fill = fillQuietly(*queryListing, listing, m_listings, !queryListing->signalsBlocked(), &firstSelected);
        if (fill == Fill::Superseded)
            return;
        if (fill == Fill::Filled) {
            m_listed = request;
            // The listing holds every matching flight, so its size is their count: no second query.
            const int count = queryListing->listCount();
            statusMsg->setText(QString::number(count) + QStringLiteral(" records found"));
            if (count > 0)
                queryListing->setListIndex(0);
            else if (selected >= 0)
                emit queryListing->change(); // the selected row went with the old rows
            return;
        }
        if (fill == Fill::Failed) {
            restoreListing(selected, scrolled);
            if (m_listings != mine)
                return;
            // The form took the failed listing's first flight: it takes the selected one again.
            if (firstSelected)
                emit queryListing->change();
        }
    }
    if (const std::optional<QString> counted = FlightListing::countFlights(App()->database(), request)) {
        // A refused listing keeps its rows; the count of the matching flights still shows.
        statusMsg->setText(*counted + QStringLiteral(" records found"));
        if (queryListing->listCount() > 0)
            queryListing->setListIndex(0);
    }
    // Both refused: the list, its selection and the status line stay as they were.
}

void VexaWindow::restoreListing(int selected, int scrolled)
{
    // Part of the listing that failed: a later one started meanwhile supersedes both.
    Fill fill = Fill::Kept;
    if (m_listed) {
        const std::unique_ptr<FlightListing::Rows> again = FlightListing::Rows::apart(App()->database(), *m_listed);
        if (again->isValid())
            fill = fillQuietly(*queryListing, *again, m_listings);
    }
    if (fill == Fill::Superseded)
        return;
    if (fill == Fill::Filled) {
        const QSignalBlocker quiet(queryListing);
        queryListing->setListIndex(selected);
        queryListing->setScrollPosition(scrolled);
    } else if (selected >= 0) {
        emit queryListing->change(); // the selected row went with the old rows
    }
}

void VexaWindow::FindAll_Action()
{
    findAllAt(queryListing->listIndex());
}

void VexaWindow::findAllAt(int position)
{
    const int noted = qMax(0, position);
    listFlights(FlightListing::everyFlight(m_order));
    if (noted > 0 && noted < queryListing->listCount())
        queryListing->setListIndex(noted);
    AddRec->setEnabled(true);
    // A shown flight can be changed and saved at once.
    SaveRec->setEnabled(!m_shown.isEmpty() && !fltDate->text().isEmpty());
    findRecs->setEnabled(true);
    queryListing->setEnabled(true);
}

void VexaWindow::relistQuietly()
{
    // The list's change handler would load a flight into the form: it does not run here.
    const QSignalBlocker quiet(queryListing);
    listFlights(FlightListing::everyFlight(m_order));
    queryListing->setListIndex(-1);
}

void VexaWindow::listAllShowing(qint64 rowid)
{
    relistQuietly();
    int row = -1;
    for (int r = 0; rowid != 0 && r < queryListing->listCount(); ++r) {
        if (queryListing->rowKey(r) == rowid) {
            row = r;
            break;
        }
    }
    // Selecting the row loads the flight into the form over what it shows: a field given the text
    // it holds already (remarks that Save left unchanged) does not take it in again.
    if (row >= 0)
        queryListing->setListIndex(row);
    else
        clearFields();
    showBrowsingButtons();
}

int VexaWindow::setCategory(const QString &name) const
{
    for (int i = 0; i <= Category->count() - 3; ++i)
        if (!name.isEmpty() && Category->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void VexaWindow::CatList_Change()
{
    const QString category = CatList->text();
    Category->setCurrentIndex(-1);
    listFlights(FlightListing::categoryFlights(category, m_order));
}

void VexaWindow::CatList_HeaderPressed(int)
{
    // "All" lists every flight, also when it is selected already (no change of row then).
    if (CatList->listIndex() == 0)
        CatList_Change();
    else
        CatList->setListIndex(0);
}

void VexaWindow::CatList_LostFocus()
{
    showDistance();
}

void VexaWindow::queryListing_HeaderPressed(int column, bool shift)
{
    // The hidden rowid column has no sort column.
    const std::optional<FlightListing::Order> order = FlightListing::headingOrder(column, shift);
    if (!order)
        return;
    m_order = *order;
    listFlights(FlightListing::categoryFlights(CatList->text(), m_order));
}

void VexaWindow::queryListing_Change()
{
    getSelectedFlight();
    AddRec->setEnabled(true);
    SaveRec->setEnabled(true);
    // Delete needs a stored flight in the form (none after emptying the list).
    DeleteRec->setEnabled(!m_shown.isEmpty());
    findRecs->setEnabled(true);
}

bool VexaWindow::queryListing_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier))
        return false;
    if (key == Qt::Key_BracketRight)
        FlightNextFlight_Action();
    else if (key == Qt::Key_BracketLeft)
        FlightPreviousFlight_Action();
    else
        return false;
    return true;
}

void VexaWindow::FlightNextFlight_Action()
{
    const int count = queryListing->listCount();
    if (count == 0 || adding())
        return;
    const int index = queryListing->listIndex();
    queryListing->setListIndex(index < count - 1 ? index + 1 : 0);
}

void VexaWindow::FlightPreviousFlight_Action()
{
    const int count = queryListing->listCount();
    if (count == 0 || adding())
        return;
    const int index = queryListing->listIndex();
    queryListing->setListIndex(index - 1 < 0 ? count - 1 : index - 1);
}
