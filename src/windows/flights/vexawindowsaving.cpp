// Adding, saving, cancelling and deleting flights. FlightStore writes them, checking every
// statement and commit and rolling a failed change back whole; the window shows why it failed.

#include "windows/flights/vexawindow.h"

#include "base/dateforms.h"
#include "base/valstr.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/prompts.h"
#include "data/flights/flightstatements.h"
#include "data/flights/flightstore.h"
#include "windows/flights/timefield.h"
#include "windows/general/appservices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace FlightStatements;

FlightForm VexaWindow::readForm() const
{
    FlightForm form;
    form.fltDate = fltDate->text();
    form.fltAirline = fltAirline->text();
    form.fltNum = fltNum->text();
    form.fromCity = FromCity->text();
    form.fromScheduled = fromScheduled->theTime();
    form.fromActual = fromActual->theTime();
    form.toCity = ToCity->text();
    form.toScheduled = toScheduled->theTime();
    form.toActual = toActual->theTime();
    form.remarks = Remarks->text();
    form.fltMiles = fltMiles->text();
    form.fltClass = fltClass->currentText();
    form.fltSeat = fltSeat->text();
    form.aircraftCode = AircraftType->text();
    form.aircraftRegNum = aircraftRegNum->text();
    form.fltCategory = Category->currentIndex() >= 0 ? Category->currentText() : QString();
    form.ffMiles = ffMiles->numberText();
    form.toDate = toDate->text();
    return form;
}

QWidget *VexaWindow::formControl(FlightColumns::Column column) const
{
    switch (column) {
    case FlightColumns::fltDate:
        return fltDate;
    case FlightColumns::fltAirline:
        return fltAirline;
    case FlightColumns::fltNum:
        return fltNum;
    case FlightColumns::fromCity:
        return FromCity;
    case FlightColumns::fromScheduled:
        return fromScheduled;
    case FlightColumns::fromActual:
        return fromActual;
    case FlightColumns::toCity:
        return ToCity;
    case FlightColumns::toScheduled:
        return toScheduled;
    case FlightColumns::toActual:
        return toActual;
    case FlightColumns::toDate:
        return toDate;
    case FlightColumns::remarks:
        return Remarks;
    case FlightColumns::fltMiles:
        return fltMiles;
    case FlightColumns::ffMiles:
        return ffMiles;
    case FlightColumns::fltClass:
        return fltClass;
    case FlightColumns::fltSeat:
        return fltSeat;
    case FlightColumns::aircraftCode:
        return AircraftType;
    case FlightColumns::aircraftRegNum:
        return aircraftRegNum;
    case FlightColumns::fltCategory:
        return Category;
    }
    return nullptr;
}

void VexaWindow::refuse(const Refusal &refusal)
{
    App()->prompts().msgBox(refusal.message);
    QWidget *field = formControl(refusal.field);
    if (auto *time = qobject_cast<TimeField *>(field))
        time->focusMissingPart();
    else if (field)
        field->setFocus();
}

std::optional<Refusal> VexaWindow::checkTimes() const
{
    const struct
    {
        FlightColumns::Column column;
        const char *label;
    } times[] = {{FlightColumns::fromScheduled, "Scheduled Departure Time"},
                 {FlightColumns::fromActual, "Actual Departure Time"},
                 {FlightColumns::toScheduled, "Scheduled Arrival Time"},
                 {FlightColumns::toActual, "Actual Arrival Time"}};
    for (const auto &time : times) {
        const QString refusal = static_cast<TimeField *>(formControl(time.column))->refusal(QLatin1String(time.label));
        if (!refusal.isEmpty())
            return Refusal{refusal, time.column};
    }
    return std::nullopt;
}

void VexaWindow::AddRec_Action()
{
    clearFields();
    enterAdding();
    fltDate->setText(DateForms::shortDate(App()->clock().today()));
    fltDate->setFocus();
}

void VexaWindow::enterAdding()
{
    AddRec->setEnabled(false);
    SaveRec->setEnabled(true);
    SaveRec->setDefault(true);
    DeleteRec->setEnabled(false);
    // Adding ends a find: Do Find gives way to Find..., so that Return saves the typed flight.
    doFind->hide();
    doFind->setEnabled(false);
    findRecs->show();
    findRecs->setEnabled(false);
    FindAll->setEnabled(false);
    Cancel->show();
    queryListing->setEnabled(false);
    CatList->setEnabled(false);
    Event_EnableMenuItems();
    statusMsg->setText(QStringLiteral("Click Save to add the new record. Click Cancel to cancel the add."));
}

void VexaWindow::Cancel_Action()
{
    clearFields();
    statusMsg->setText(QStringLiteral("Add record cancelled."));
    AddRec->setEnabled(true);
    SaveRec->setEnabled(false);
    SaveRec->setDefault(false);
    DeleteRec->setEnabled(false);
    findRecs->setEnabled(true);
    FindAll->setEnabled(true);
    queryListing->setEnabled(true);
    CatList->setEnabled(true);
    FindAll_Action();
    Event_EnableMenuItems();
    Cancel->hide();
}

void VexaWindow::SaveRec_Action()
{
    const QDate today = App()->clock().today();
    const FlightForm form = readForm();
    std::optional<Refusal> refusal = checkSave(form, today);
    if (!refusal)
        refusal = checkTimes();
    if (refusal) {
        refuse(*refusal);
        return;
    }
    if (m_shown.isEmpty())
        saveNewFlight(form, today);
    else
        saveChangedFlight(form, today);
}

void VexaWindow::saveNewFlight(const FlightForm &form, const QDate &today)
{
    const FlightStore::Outcome inserted = FlightStore::insertFlight(App()->database(), form, today);
    if (!inserted.done()) {
        // A full disk is said in words, with the fields that do not fit; another refused INSERT is
        // shown with its values written in.
        if (inserted.diskFull)
            App()->prompts().msgBox(FlightStatements::diskFullMessage(inserted.error, inserted.column));
        else
            App()->prompts().msgBox(inserted.statement.isEmpty() ? inserted.error
                                                                 : inserted.error + QStringLiteral("\n\n") + inserted.statement);
        return;
    }

    // The distance of the new flight's airports is stored for the flights of its date, airline
    // and airports (itself included), before the list shows it.
    const double miles = airMiles(FromCity->text(), ToCity->text());
    const FlightStore::Outcome stored = FlightStore::storeMiles(App()->database(), miles, departureSqlDate(form, today),
                                                                fltAirline->text(), FromCity->text(), ToCity->text());
    if (!stored.done())
        App()->prompts().msgBox(stored.error + QStringLiteral(" : on update fltMiles of table Flightlog."));

    // Adding ends: the list shows the saved flight, selected and in the form.
    listAllShowing(inserted.rowid);
    statusMsg->setText(QStringLiteral("New record created. ") + QString::number(queryListing->listCount())
                       + QStringLiteral(" records found"));
}

void VexaWindow::saveChangedFlight(FlightForm form, const QDate &today)
{
    FlightForm loaded = m_loadedForm;
    // A stored category that the popup does not list shows no row; it is kept, not erased.
    if (Category->currentIndex() < 0)
        form.fltCategory = loaded.fltCategory = m_shown.value(QStringLiteral("fltCategory")).toString();
    const double miles = airMiles(form.fromCity, form.toCity);
    const qint64 rowid = m_shown.rowid();
    const FlightStore::Outcome updated = FlightStore::updateFlight(App()->database(), m_shown, form, loaded, miles, today);
    if (updated.result == FlightStore::Outcome::Result::Gone) {
        shownFlightGone();
        return;
    }
    if (updated.diskFull) {
        App()->prompts().msgBox(FlightStatements::diskFullMessage(updated.error, updated.column));
        return;
    }
    if (!updated.done()) {
        App()->prompts().msgBox(updated.column.isEmpty() ? QStringLiteral("Table flightlog: Error updating: ") + updated.error
                                                         : QStringLiteral("Table flightlog: Error updating ") + updated.column
                                                               + QStringLiteral(": ") + updated.error);
        return;
    }

    statusMsg->setText(QStringLiteral("Record updated."));
    // The list shows the flight as now stored, selected and in the form.
    listAllShowing(rowid);
}

void VexaWindow::DeleteRec_Action()
{
    // Only a stored flight shown in the form can be deleted.
    if (m_shown.isEmpty())
        return;
    // The question names the flight that is deleted: the stored one as the form showed it when
    // loaded, not what has been typed over it since.
    Question confirm;
    confirm.message = QStringLiteral("Are you sure you want to delete '") + m_loadedForm.fltDate + QStringLiteral("  ")
                      + m_loadedForm.fltAirline + QLatin1Char(' ') + m_loadedForm.fltNum
                      + QStringLiteral("  from the database? ");
    confirm.explanation = QStringLiteral("Deleting from the database is permanent.");
    confirm.actionCaption = QStringLiteral("Cancel");
    confirm.alternateCaption = QStringLiteral("Delete it");
    confirm.escapeCaption = QStringLiteral("Cancel");
    if (App()->prompts().ask(confirm) == confirm.alternateCaption) {
        const FlightStore::Outcome deleted = FlightStore::deleteFlight(App()->database(), m_shown);
        if (deleted.result == FlightStore::Outcome::Result::Gone) {
            shownFlightGone();
            return;
        }
        if (!deleted.done()) {
            // The form keeps the flight and its key.
            App()->prompts().msgBox(deleted.error);
        } else {
            clearFields();
            statusMsg->setText(QStringLiteral("Record Deleted"));
            FindAll_Action();
            statusMsg->setText(QString::number(queryListing->listCount()) + QStringLiteral(" Records found"));
            queryListing->viewport()->update();
        }
    }
    const bool enable = !fltDate->text().isEmpty()
                        && (!fltAirline->text().isEmpty() || (!FromCity->text().isEmpty() && !ToCity->text().isEmpty()));
    DeleteRec->setEnabled(enable);
    SaveRec->setEnabled(enable);
    Event_EnableMenuItems();
}
