// The flight form: loading the selected flight, emptying the form, the date fields, the
// kilometres, and the names shown for typed airline, airport, aircraft and class codes.

#include "flightlog/vexawindow.h"

#include "codes/categorywindow.h"
#include "flightlog/flightstatements.h"
#include "flightlog/timefield.h"
#include "helpers/appservices.h"
#include "helpers/datefield.h"
#include "helpers/flightfcns.h"
#include "helpers/sqldatefunctions.h"
#include "map/mapwindow.h"
#include "platform/database.h"
#include "platform/dateforms.h"
#include "platform/formattededit.h"
#include "platform/listbox.h"
#include "platform/multilinefield.h"
#include "platform/valstr.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <tuple>

namespace {

// A stored SQL date in the abbreviated form; the stored text itself when it is no date.
QString storedDateText(const DatabaseField &field)
{
    const QString stored = field.stringValue();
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
    {
        Query q = App()->VexaDB->query(QStringLiteral("select ") + FlightStatements::columns().join(QLatin1Char(','))
                                           + QStringLiteral(" from flightlog where rowid = ?"),
                                       {rowid});
        m_shown = q.isValid() && q.next() ? LoadedRecord(rowid, FlightStatements::columns(), q) : LoadedRecord();
    }
    if (!m_shown.isEmpty()) {
        auto field = [this](const char *column) { return DatabaseField(m_shown.value(QString::fromLatin1(column))); };
        auto text = [&field](const char *column) { return field(column).stringValue(); };
        fltDate->setText(storedDateText(field("fltDate")));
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
    fltDate->clear();
    fltNum->clear();
    fltAirline->clear();
    fltairlineLong->clear();
    fltMiles->clear();
    ffMiles->clear();
    fltKm->clear();
    fltClass->setCurrentIndex(-1);
    fltClass->clearEditText();
    FromCity->clear();
    fromCityLong->clear();
    fromAirport->clear();
    fromScheduled->setTime(QString());
    fromActual->setTime(QString());
    ToCity->clear();
    toCityLong->clear();
    toAirport->clear();
    toScheduled->setTime(QString());
    toActual->setTime(QString());
    toDate->clear();
    AircraftType->clear();
    aircraftRegNum->clear();
    Remarks->clear();
    fltSeat->clear();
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
// upper-cased in place (which runs the handler again on the new text) and keeps what was typed
// otherwise; codes reach SQL only as bound values, and find a code stored in any letter case (a
// reload or the import keeps the case of the file).

bool VexaWindow::upperCaseInPlace(QLineEdit *field)
{
    const QString code = field->text().toUpper();
    if (code == field->text())
        return false;
    const int caret = field->cursorPosition();
    field->setText(code);
    // The caret stays where it was, unless the handler run by setText selected the code.
    if (!field->hasSelectedText())
        field->setCursorPosition(caret);
    return true;
}

void VexaWindow::showDistance()
{
    fltMiles->setText(Str(airMiles(FromCity->text(), ToCity->text())));
}

double VexaWindow::airMiles(const QString &from, const QString &to)
{
    // The positions follow the change notice, which says when the airports were written.
    if (!m_airports)
        m_airports.emplace(*App()->VexaDB, &App()->changes());
    return FlightFcns::CalcAirMiles(*m_airports, from, to);
}

void VexaWindow::fltAirline_TextChange()
{
    if (upperCaseInPlace(fltAirline))
        return;
    const QString code = fltAirline->text();
    // Two characters are an IATA code, three an ICAO code; "<>" alone starts an exclusion in a find.
    QString column;
    if (code.size() == 2 && code != QLatin1String("<>"))
        column = QStringLiteral("iataCode");
    else if (code.size() == 3)
        column = QStringLiteral("icaoCode");
    if (column.isEmpty()) {
        fltairlineLong->clear();
        return;
    }
    auto rs =
        App()->VexaDB->select(QStringLiteral("Select airlineName from airlines where %1 = ? collate nocase").arg(column), {code});
    fltairlineLong->setText(rs ? rs->field(QStringLiteral("airlineName")).stringValue() : QString());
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
    auto rs = App()->VexaDB->select(QStringLiteral("Select cityName,airportName,GMToffset from airports where airportCode = ? "
                                                   "collate nocase"),
                                    {field->text()});
    showDistance();
    cityLabel->setText(rs ? rs->field(QStringLiteral("cityName")).stringValue() : QString());
    airportLabel->setText(rs ? rs->field(QStringLiteral("airportName")).stringValue() : QString());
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
    if (auto rs =
            App()->VexaDB->select(QStringLiteral("Select aircraftType from aircraft where iataAircraftCode = ? collate nocase"),
                                  {AircraftType->text()}))
        aircraftTypeDescrip->setText(rs->field(QStringLiteral("aircraftType")).stringValue());
    if (AircraftType->hasFocus())
        AircraftType->setSelection(0, 3);
}

void VexaWindow::fltClass_MouseEnter()
{
    QString tag = QStringLiteral("Class of service or fare basis. Contextual click to lookup values");
    const QString code = fltClass->currentText();
    if (!code.isEmpty()) {
        auto rs = App()->VexaDB->select(QStringLiteral("select className from classes where class = ? collate nocase"), {code});
        if (rs && !rs->eof())
            tag += QStringLiteral(". ") + code + QStringLiteral(" - ") + rs->field(QStringLiteral("className")).stringValue();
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
