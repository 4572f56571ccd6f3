// Finding flights by example: Find... empties the form, Do Find lists the flights that match
// every value typed into it.

#include "windows/flights/vexawindow.h"

#include "controls/listbox.h"
#include "data/flights/flightstatements.h"
#include "windows/general/appservices.h"

#include <QLineEdit>
#include <QPushButton>

void VexaWindow::findRecs_Action()
{
    clearFields();
    doFind->show();
    doFind->setEnabled(true);
    findRecs->hide();
    DeleteRec->setEnabled(false);
    AddRec->setEnabled(false);
    SaveRec->setEnabled(false);
    FindAll->setEnabled(false);
    Event_EnableMenuItems();
    fltAirline->setFocus();
}

void VexaWindow::doFind_Action()
{
    const QDate today = App()->clock().today();
    const FlightStatements::FlightForm search = readForm();
    std::optional<FlightStatements::Refusal> refusal = FlightStatements::checkDates(search, today);
    if (!refusal)
        refusal = checkTimes();
    if (refusal) {
        // A date that reads as no date, or half a time: the window stays in finding.
        refuse(*refusal);
        return;
    }
    listFlights(FlightListing::foundFlights(search, CatList->text(), m_order, today));
    doFind->hide();
    doFind->setEnabled(false);
    findRecs->show();
    findRecs->setEnabled(true);
    AddRec->setEnabled(true);
    FindAll->setEnabled(true);
    SaveRec->setEnabled(true);
    Event_EnableMenuItems();
}
