// Adding, saving, cancelling and deleting flights. The statements come from FlightStatements;
// every write and commit is checked, and a failed change is rolled back whole.

#include "flightlog/vexawindow.h"

#include "flightlog/flightstatements.h"
#include "flightlog/timefield.h"
#include "helpers/appservices.h"
#include "platform/dateforms.h"
#include "platform/formattededit.h"
#include "platform/listbox.h"
#include "platform/multilinefield.h"
#include "platform/prompts.h"
#include "platform/valstr.h"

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
    if (const std::optional<Refusal> refusal = checkSave(form, today)) {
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
    Database &db = *App()->VexaDB;
    const Statement insert = insertStatement(form, today);
    if (!db.execute(insert.sql, insert.values)) {
        // The statement is shown with its values written in.
        rollBackAndShow(db, db.errorMessage() + QStringLiteral("\n\n") + db.lastStatement());
        return;
    }
    const auto inserted = db.select(QStringLiteral("select last_insert_rowid()"));
    const qint64 saved = inserted && !inserted->eof() ? inserted->idxField(1).value().toLongLong() : 0;
    if (!db.commit()) {
        rollBackAndShow(db, db.errorMessage());
        return;
    }

    // The distance of the new flight's airports is stored for the flights of its date, airline
    // and airports (itself included), before the list shows it.
    const double miles = airMiles(FromCity->text(), ToCity->text());
    const Statement update =
        milesUpdate(miles, departureSqlDate(form, today), fltAirline->text(), FromCity->text(), ToCity->text());
    if (!db.execute(update.sql, update.values) || !db.commit())
        rollBackAndShow(db, db.errorMessage() + QStringLiteral(" : on update fltMiles of table Flightlog."));

    // Adding ends: the list shows the saved flight, selected and in the form.
    listAllShowing(saved);
    statusMsg->setText(QStringLiteral("New record created. ") + QString::number(queryListing->listCount())
                       + QStringLiteral(" records found"));
}

void VexaWindow::saveChangedFlight(FlightForm form, const QDate &today)
{
    Database &db = *App()->VexaDB;
    FlightForm loaded = m_loadedForm;
    // A stored category that the popup does not list shows no row; it is kept, not erased.
    if (Category->currentIndex() < 0)
        form.fltCategory = loaded.fltCategory = m_shown.value(QStringLiteral("fltCategory")).toString();
    const double miles = airMiles(form.fromCity, form.toCity);
    const QList<Statement> updates = updateStatements(form, miles, today);
    const QList<Statement> asLoaded = updateStatements(loaded, miles, today);
    const qint64 rowid = m_shown.rowid();
    bool guarded = false;
    for (qsizetype i = 0; i < updates.size(); ++i) {
        // Stored bytes that the form cannot show (text that is not UTF-8) are left as they are
        // unless the user changed the field; the miles are computed anew as always.
        if (m_shown.isUnreadable(columns()[i]) && updates[i].values == asLoaded[i].values
            && columns()[i] != QLatin1String("fltMiles"))
            continue;
        // The first update changes the row only while it holds the flight as loaded; the row is
        // then held by this transaction, and the others change it by its rowid.
        const LoadedRecord::Write written =
            !guarded ? m_shown.write(db, updates[i].sql, updates[i].values)
                     : (db.execute(updates[i].sql + QStringLiteral(" where rowid = ?"), updates[i].values + QVariantList{rowid})
                            ? LoadedRecord::Write::Done
                            : LoadedRecord::Write::Failed);
        guarded = true;
        if (written == LoadedRecord::Write::Gone) {
            db.rollback();
            shownFlightGone();
            return;
        }
        if (written == LoadedRecord::Write::Failed) {
            rollBackAndShow(db, QStringLiteral("Table flightlog: Error updating ") + columns()[i] + QStringLiteral(": ")
                                    + db.errorMessage());
            return;
        }
    }
    if (!db.commit()) {
        rollBackAndShow(db, QStringLiteral("Table flightlog: Error updating: ") + db.errorMessage());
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
    Question confirm;
    confirm.message = QStringLiteral("Are you sure you want to delete '") + fltDate->text() + QStringLiteral("  ")
                      + fltAirline->text() + QLatin1Char(' ') + fltNum->text() + QStringLiteral("  from the database? ");
    confirm.explanation = QStringLiteral("Deleting from the database is permanent.");
    confirm.actionCaption = QStringLiteral("Cancel");
    confirm.alternateCaption = QStringLiteral("Delete it");
    confirm.escapeCaption = QStringLiteral("Cancel");
    if (App()->prompts().ask(confirm) == confirm.alternateCaption) {
        Database &db = *App()->VexaDB;
        const LoadedRecord::Write written = m_shown.write(db, deleteStatement().sql);
        if (written == LoadedRecord::Write::Gone) {
            db.rollback();
            shownFlightGone();
            return;
        }
        if (written == LoadedRecord::Write::Failed || !db.commit()) {
            // The form keeps the flight and its key.
            rollBackAndShow(db, db.errorMessage());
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
