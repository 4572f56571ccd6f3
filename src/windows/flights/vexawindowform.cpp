// The flight form: loading the selected flight, emptying the form, the date fields, the
// kilometres, and the names shown for typed airline, airport, aircraft and class codes.

#include "windows/flights/vexawindow.h"

#include "base/dateforms.h"
#include "base/valstr.h"
#include "controls/codecapitals.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "data/common/flightfcns.h"
#include "data/common/sqldatefunctions.h"
#include "data/flights/flightlookups.h"
#include "data/flights/flightstatements.h"
#include "data/flights/flightstore.h"
#include "windows/codes/categorywindow.h"
#include "windows/flights/timefield.h"
#include "windows/general/appservices.h"
#include "windows/general/datefield.h"
#include "windows/map/mapwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <tuple>

namespace {

// A stored SQL date in the abbreviated form; the stored text itself when it is no date.
QString storedDateText(const QString &stored)
{
    const std::optional<QDate> date = SQLDateFunctions::SQLStringToDate(stored);
    return date ? DateForms::abbreviatedDate(*date) : stored;
}

} // namespace

void VexaWindow::getSelectedFlight()
{
    const int row = queryListing->listIndex();
    if (row < 0) {
        clearFields();
        return;
    }
    // The columns that fill the form are the ones the loaded record keeps, each as stored.
    const qint64 rowid = queryListing->rowKey(row);
    // The flight shown goes to the read, which gives it back unread while it is the flight at that
    // rowid and nothing has been written since it was loaded or saved (after Save, whose write it
    // holds); otherwise it is let go before the new one is read. Its remarks (which may run to
    // millions of characters, and which the field shares) then go to the read: remarks stored as
    // exactly those are given back as they are, and the field need not take them in again.
    LoadedRecord shown = std::move(m_shown);
    m_shown.clear();
    m_loadedForm = FlightStatements::FlightForm();
    m_shown = FlightStore::loadFlight(App()->database(), rowid, std::move(shown));
    if (!m_shown.isEmpty()) {
        auto text = [this](const char *column) { return m_shown.text(QString::fromLatin1(column)); };
        fltDate->setText(storedDateText(text("fltDate")));
        fltAirline->setText(text("fltAirline"));
        fltNum->setText(text("fltNum"));
        FromCity->setText(text("fromCity"));
        ToCity->setText(text("toCity"));
        fromScheduled->setTime(text("fromScheduled").right(8));
        fromActual->setTime(text("fromActual").right(8));
        toScheduled->setTime(text("toScheduled").right(8));
        toActual->setTime(text("toActual").right(8));
        Category->setCurrentIndex(setCategory(text("fltCategory")));
        fltClass->setEditText(text("fltClass"));
        fltSeat->setText(text("fltSeat"));
        AircraftType->setText(text("aircraftCode"));
        aircraftRegNum->setText(text("aircraftRegNum"));
        Remarks->setText(text("remarks"));
        ffMiles->setText(text("ffMiles"));
        // A missing or unreadable arrival date shows the departure date.
        const std::optional<QDate> arrival = SQLDateFunctions::SQLStringToDate(text("toDate"));
        toDate->setText(arrival ? DateForms::abbreviatedDate(*arrival) : fltDate->text());
        showLoadedNames();
        // What the user changes from here on is told apart from what was loaded.
        m_loadedForm = readForm();
    } else {
        clearFields();
    }

    showRoute->setEnabled(!FromCity->text().isEmpty() && !ToCity->text().isEmpty());
    const bool hasDate = !fltDate->text().isEmpty();
    findRecs->setDefault(!hasDate);
    DeleteRec->setEnabled(hasDate);
    SaveRec->setEnabled(hasDate);
}

void VexaWindow::clearFields()
{
    // Each field is emptied as a load fills it: setting the empty text leaves nothing to undo,
    // where QLineEdit::clear() and QComboBox::clearEditText() keep what the field showed as a step
    // that Ctrl+Z brings back (a flight's values into a new one, or into a search).
    fltDate->setText(QString());
    fltNum->setText(QString());
    fltAirline->setText(QString());
    fltairlineLong->clear();
    fltMiles->setText(QString());
    ffMiles->setText(QString());
    fltKm->clear();
    fltClass->setCurrentIndex(-1);
    fltClass->setEditText(QString());
    FromCity->setText(QString());
    fromCityLong->clear();
    fromAirport->clear();
    fromScheduled->setTime(QString());
    fromActual->setTime(QString());
    ToCity->setText(QString());
    toCityLong->clear();
    toAirport->clear();
    toScheduled->setTime(QString());
    toActual->setTime(QString());
    toDate->setText(QString());
    AircraftType->setText(QString());
    aircraftRegNum->setText(QString());
    Remarks->setText(QString());
    fltSeat->setText(QString());
    Category->setCurrentIndex(-1);
    m_shown.clear();
    m_loadedForm = {};
}

bool VexaWindow::shownFlightEdited() const
{
    // The miles follow the airports; they are no value of their own.
    FlightStatements::FlightForm now = readForm();
    now.fltMiles = m_loadedForm.fltMiles;
    return now != m_loadedForm;
}

void VexaWindow::showLoadedNames()
{
    // A field whose text did not change ran no look-up, but then its names are its own already.
    for (auto [field, cityLabel, airportLabel] :
         {std::tuple{FromCity, fromCityLong, fromAirport}, std::tuple{ToCity, toCityLong, toAirport}}) {
        if (field->text().size() != 3) {
            cityLabel->clear();
            airportLabel->clear();
        }
    }
    showDistance();
}

void VexaWindow::fltMiles_TextChange()
{
    // " 805 km": a blank, whole kilometres grouped by thousands, a blank and "km". No distance
    // (an unknown airport, an incomplete code) shows no kilometres, as the miles show none.
    const double miles = Val(fltMiles->text());
    if (miles == 0) {
        fltKm->clear();
        return;
    }
    fltKm->setText(QLatin1Char(' ') + Format(miles * 1.609344, QStringLiteral("#,##0")) + QStringLiteral(" km"));
}

// Dates: the shared date-field handling, in the abbreviated form. A departure date that was read
// also fills an empty arrival date, except while finding: there the arrival date would become a
// second criterion and miss every flight that lands on a later day.

void VexaWindow::fltDate_GotFocus()
{
    DateField::gotFocus(fltDate);
}

void VexaWindow::fltDate_KeyDown(int key)
{
    // Only a date that was read is copied into an empty arrival date.
    if (DateField::keyDown(fltDate, key, DateForms::abbreviatedDate))
        copyDepartureToArrival();
}

void VexaWindow::fltDate_LostFocus()
{
    if (DateField::lostFocus(fltDate, DateForms::abbreviatedDate))
        copyDepartureToArrival();
}

void VexaWindow::copyDepartureToArrival()
{
    if (toDate->text().isEmpty() && !finding())
        toDate->setText(fltDate->text());
}

void VexaWindow::toDate_GotFocus()
{
    DateField::gotFocus(toDate);
}

void VexaWindow::toDate_KeyDown(int key)
{
    DateField::keyDown(toDate, key, DateForms::abbreviatedDate);
}

void VexaWindow::toDate_LostFocus()
{
    DateField::lostFocus(toDate, DateForms::abbreviatedDate);
}

// Codes. Each handler runs on every change of its field's text, typed or set by code. A field is
// put in capitals in place (which runs the handler again on the new text; a typed change stays one
// undo step) and keeps what was typed otherwise; codes reach SQL only as bound values, and find a
// code stored in any letter case (a reload or the import keeps the case of the file).

bool VexaWindow::upperCaseInPlace(QLineEdit *field)
{
    return capitalsInPlace(field);
}

void VexaWindow::showDistance()
{
    fltMiles->setText(Str(airMiles(FromCity->text(), ToCity->text())));
}

double VexaWindow::airMiles(const QString &from, const QString &to)
{
    // The positions follow the change notice, which says when the airports were written.
    if (!m_airports)
        m_airports.emplace(App()->database(), &App()->changes());
    return FlightFcns::CalcAirMiles(*m_airports, from, to);
}

void VexaWindow::fltAirline_TextChange()
{
    if (upperCaseInPlace(fltAirline))
        return;
    showAirlineName();
}

void VexaWindow::showAirlineName()
{
    fltairlineLong->setText(FlightLookups::airlineName(App()->database(), fltAirline->text()));
}

void VexaWindow::showAirportNames(QLineEdit *field, QLabel *cityLabel, QLabel *airportLabel)
{
    const FlightLookups::AirportNames names = FlightLookups::airportNames(App()->database(), field->text());
    cityLabel->setText(names.city);
    airportLabel->setText(names.airport);
}

void VexaWindow::FromCity_TextChange()
{
    airportChanged(FromCity, ToCity, fromCityLong, fromAirport);
}

void VexaWindow::ToCity_TextChange()
{
    airportChanged(ToCity, FromCity, toCityLong, toAirport);
}

void VexaWindow::airportChanged(QLineEdit *field, QLineEdit *other, QLabel *cityLabel, QLabel *airportLabel)
{
    // An incomplete code leaves the names and the distance as they were.
    if (field->text().size() != 3) {
        showRoute->setEnabled(false);
        return;
    }
    if (upperCaseInPlace(field))
        return;
    showDistance();
    showAirportNames(field, cityLabel, airportLabel);
    // The code shows selected only in the field being typed into, not in a loaded flight.
    if (field->hasFocus())
        field->setSelection(0, 3);
    showRoute->setEnabled(other->text().size() == 3);
}

void VexaWindow::AircraftType_TextChange()
{
    if (AircraftType->text().size() != 3) {
        aircraftTypeDescrip->clear();
        return;
    }
    if (upperCaseInPlace(AircraftType))
        return;
    showAircraftType();
    if (AircraftType->hasFocus())
        AircraftType->setSelection(0, 3);
}

void VexaWindow::showAircraftType()
{
    // A refused read leaves the description as it was.
    if (const std::optional<QString> type = FlightLookups::aircraftType(App()->database(), AircraftType->text()))
        aircraftTypeDescrip->setText(*type);
}

void VexaWindow::codesChanged(CodeTable table)
{
    refillCodeLists(table);
    // Only codes of the length the look-ups take show names, as when they were typed.
    switch (table) {
    case CodeTable::Airlines:
        showAirlineName();
        break;
    case CodeTable::Airports: {
        // The positions are read again before the distance is worked out, whichever hears the
        // notice first.
        if (m_airports)
            m_airports->forget();
        bool anyCode = false;
        for (auto [field, cityLabel, airportLabel] :
             {std::tuple{FromCity, fromCityLong, fromAirport}, std::tuple{ToCity, toCityLong, toAirport}}) {
            if (field->text().size() == 3) {
                showAirportNames(field, cityLabel, airportLabel);
                anyCode = true;
            }
        }
        if (anyCode)
            showDistance();
        break;
    }
    case CodeTable::Aircraft:
        if (AircraftType->text().size() == 3)
            showAircraftType();
        break;
    case CodeTable::Classes:
    case CodeTable::Categories:
        break;
    }
}

void VexaWindow::fltClass_MouseEnter()
{
    QString tag = QStringLiteral("Class of service or fare basis. Contextual click to lookup values");
    const QString code = fltClass->currentText();
    if (!code.isEmpty()) {
        if (const std::optional<QString> name = FlightLookups::className(App()->database(), code))
            tag += QStringLiteral(". ") + code + QStringLiteral(" - ") + *name;
    }
    fltClass->setToolTip(tag);
}

// The category popup's "Edit..." row and Show Route lead to the category editor and the route
// map; both are wired up together with those windows.

void VexaWindow::Category_Change()
{
    const int row = Category->currentIndex();
    // Only the last row, "Edit...", opens the category window; a category of that name is an
    // ordinary row.
    if (row < 0 || row != Category->count() - 1) {
        m_categoryBeforeEdit = row < 0 ? QString() : Category->itemText(row);
        return;
    }
    categoryWindow *window = WindowRegistry::instance<categoryWindow>();
    window->askFor(PickKey::Category);
    window->Show();
    // The popup goes back to the category it held until a pick chooses another one.
    const QSignalBlocker quiet(Category);
    Category->setCurrentIndex(setCategory(m_categoryBeforeEdit));
}

// The flight's two airport codes go to the route map unchanged; each write runs the map field's
// own handling (upper-casing, the city look-up, the repaint), and writing the code a field
// already holds does nothing.
void VexaWindow::showRoute_Action()
{
    mapWindow *map = WindowRegistry::instance<mapWindow>();
    map->FromCity->setText(FromCity->text());
    map->ToCity->setText(ToCity->text());
    map->Show();
}
