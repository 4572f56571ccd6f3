// Adding, saving, cancelling and deleting flights. The statements come from FlightStatements;
// every write and commit is checked, and a failed change is rolled back whole.

#include "flightlog/vexawindow.h"

#include "core/vexa.h"
#include "flightlog/flightstatements.h"
#include "flightlog/timefield.h"
#include "helpers/flightfcns.h"
#include "platform/dateforms.h"
#include "platform/formattededit.h"
#include "platform/listbox.h"
#include "platform/prompts.h"
#include "platform/valstr.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    form.remarks = Remarks->toPlainText();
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

void VexaWindow::refuse(const Refusal &refusal)
{
    App()->prompts().msgBox(refusal.message);
    if (auto *field = findChild<QWidget *>(refusal.field))
        field->setFocus();
}

// Rolls back what the failed statement or commit left pending and shows the message.
static void rollBackAndShow(Database &db, const QString &message)
{
    db.rollback();
    App()->prompts().msgBox(message);
}

void VexaWindow::AddRec_Action()
{
    clearFields();
    AddRec->setEnabled(false);
    SaveRec->setEnabled(true);
    SaveRec->setDefault(true);
    DeleteRec->setEnabled(false);
    findRecs->setEnabled(false);
    FindAll->setEnabled(false);
    Cancel->show();
    queryListing->setEnabled(false);
    CatList->setEnabled(false);
    Event_EnableMenuItems();
    statusMsg->setText(QStringLiteral("Click Save to add the new record. Click Cancel to cancel the add."));
    fltDate->setText(DateForms::shortDate(App()->clock().today()));
    fltDate->setFocus();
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
    if (const std::optional<Refusal> refusal = checkSave(form, today)) {
        refuse(*refusal);
        return;
    }
    if (rowidvalue == 0)
        saveNewFlight(form, today);
    else
        saveChangedFlight(form, today);
}

void VexaWindow::saveNewFlight(const FlightForm &form, const QDate &today)
{
    Database &db = *App()->VexaDB;
    const Statement insert = insertStatement(form, today);
    if (!db.execute(insert.sql, insert.values)) {
        // The statement is shown with its values written in.
        rollBackAndShow(db, db.errorMessage() + QStringLiteral("\n\n") + db.lastStatement());
        return;
    }
    if (!db.commit()) {
        rollBackAndShow(db, db.errorMessage());
        return;
    }
    FindAll_Action();

    // The refresh loaded the selected flight: its airports give the distance, which is stored for
    // flights of the new flight's date with the airline and airports shown now.
    const double miles = FlightFcns::CalcAirMiles(FromCity->text(), ToCity->text());
    fltMiles->setText(Str(miles));
    const Statement update =
        milesUpdate(miles, departureSqlDate(form, today), fltAirline->text(), FromCity->text(), ToCity->text());
    if (!db.execute(update.sql, update.values) || !db.commit())
        rollBackAndShow(db, db.errorMessage() + QStringLiteral(" : on update fltMiles of table Flightlog."));

    SaveRec->setEnabled(false);
    statusMsg->setText(QStringLiteral("New record created. ") + QString::number(queryListing->listCount()) +
                       QStringLiteral(" records found"));
    Event_EnableMenuItems();
}

void VexaWindow::saveChangedFlight(FlightForm form, const QDate &today)
{
    Database &db = *App()->VexaDB;
    const QString lookup = QStringLiteral("select * from flightLog where rowID = ?");
    const auto stored = db.select(lookup, {rowidvalue});
    if (!stored) {
        App()->prompts().msgBox(db.errorMessage() + QStringLiteral("\n\n") + db.lastStatement());
        return;
    }
    // A stored category that the popup does not list shows no row; it is kept, not erased.
    if (Category->currentIndex() < 0 && !stored->eof())
        form.fltCategory = stored->field(QStringLiteral("fltCategory")).stringValue();
    const double miles = FlightFcns::CalcAirMiles(form.fromCity, form.toCity);
    const QList<Statement> updates = updateStatements(form, rowidvalue, miles, today);
    for (qsizetype i = 0; i < updates.size(); ++i) {
        if (!db.execute(updates[i].sql, updates[i].values)) {
            rollBackAndShow(db, QStringLiteral("Table flightlog: Error updating ") + columns()[i] +
                                    QStringLiteral(": ") + db.errorMessage());
            return;
        }
    }
    if (!db.commit()) {
        rollBackAndShow(db, QStringLiteral("Table flightlog: Error updating: ") + db.errorMessage());
        return;
    }

    statusMsg->setText(QStringLiteral("Record updated."));
    AddRec->setEnabled(true);
    SaveRec->setEnabled(false);
    SaveRec->setDefault(false);
    Cancel->hide();
    DeleteRec->setEnabled(true);
    findRecs->setEnabled(true);
    queryListing->setEnabled(true);
    CatList->setEnabled(true);
    FindAll_Action();
    if (!fltDate->text().isEmpty() && !FromCity->text().isEmpty() && !ToCity->text().isEmpty()) {
        DeleteRec->setEnabled(true);
        Event_EnableMenuItems();
    } else {
        clearFields();
    }
}

void VexaWindow::DeleteRec_Action()
{
    // Only a stored flight shown in the form can be deleted.
    if (rowidvalue == 0)
        return;
    Question confirm;
    confirm.message = QStringLiteral("Are you sure you want to delete '") + fltDate->text() + QStringLiteral("  ") +
                      fltAirline->text() + QLatin1Char(' ') + fltNum->text() + QStringLiteral("  from the database? ");
    confirm.explanation = QStringLiteral("Deleting from the database is permanent.");
    confirm.actionCaption = QStringLiteral("Cancel");
    confirm.alternateCaption = QStringLiteral("Delete it");
    confirm.escapeCaption = QStringLiteral("Cancel");
    if (App()->prompts().ask(confirm) == confirm.alternateCaption) {
        Database &db = *App()->VexaDB;
        const Statement remove = deleteStatement(rowidvalue);
        if (!db.execute(remove.sql, remove.values) || !db.commit()) {
            // The form keeps the flight and its key.
            rollBackAndShow(db, db.errorMessage());
        } else {
            rowidvalue = 0;
            clearFields();
            statusMsg->setText(QStringLiteral("Record Deleted"));
            FindAll_Action();
            statusMsg->setText(QString::number(queryListing->listCount()) + QStringLiteral(" Records found"));
            queryListing->viewport()->update();
        }
    }
    const bool enable = !fltDate->text().isEmpty() &&
                        (!fltAirline->text().isEmpty() || (!FromCity->text().isEmpty() && !ToCity->text().isEmpty()));
    DeleteRec->setEnabled(enable);
    SaveRec->setEnabled(enable);
    Event_EnableMenuItems();
}
