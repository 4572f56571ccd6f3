#pragma once

#include "data/flights/flightcolumns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// The statements the flight window writes and finds flights with, built from the form's texts
// without the window. Every value is bound; nothing typed becomes SQL text.
namespace FlightStatements {

// One statement and its bound values, in the order of its "?".
struct Statement
{
    QString sql;
    QVariantList values;
};

// The form as Save and Do Find read it: the fields' texts, the time controls' values (an SQL
// time or "NULL"), and the chosen category.
struct FlightForm
{
    QString fltDate, fltAirline, fltNum, fromCity, fromScheduled, fromActual, toCity, toScheduled, toActual, remarks, fltMiles,
        fltClass, fltSeat, aircraftCode, aircraftRegNum, fltCategory, ffMiles, toDate;
    bool operator==(const FlightForm &) const = default;
};

// Why the form cannot be saved or searched, and the flight's column whose field is at fault.
struct Refusal
{
    QString message;
    FlightColumns::Column field;
};

// The 18 flightlog columns in the order Save writes them.
const QStringList &columns();

// The checks before a save, in order: date and both airports given, an airline code of two or
// three characters, a departure date that reads as a date, an arrival date that is empty or reads
// as one. today decides the century of two-digit years.
std::optional<Refusal> checkSave(const FlightForm &form, const QDate &today);

// The SQL date of a date field: the departure date, or the arrival date, which an empty field
// takes from the departure date. "" when the text reads as no date.
QString departureSqlDate(const FlightForm &form, const QDate &today);
QString arrivalSqlDate(const FlightForm &form, const QDate &today);

// The 18 values in column order. fltMiles is the given distance, a number stored whole as the form
// shows it (MilesCount::flown); a time "NULL" (or none) binds
// NULL; ffMiles is read as a count (MilesCount: thousands commas dropped, an empty field is 0) and
// stored as a number, an integer when whole.
QVariantList flightValues(const FlightForm &form, const QVariant &miles, const QDate &today);

// The distance shown in the form as a value: its commas removed, 0 when empty.
QVariant shownMiles(const QString &fltMiles);

// A new flight: one INSERT of all 18 columns, the miles as the form shows them.
Statement insertStatement(const FlightForm &form, const QDate &today);
// A changed flight: one UPDATE per column, in column order, without its WHERE text (the shown
// flight's LoadedRecord limits it to that row); the miles are the distance computed for its airports.
QList<Statement> updateStatements(const FlightForm &form, double miles, const QDate &today);
// A changed flight in one UPDATE, without its WHERE text: the columns that `written` keeps (given
// their index in column order), in column order, each set to its value in `values` (as
// flightValues gives them).
Statement updateStatement(const QVariantList &values, const std::function<bool(qsizetype column)> &written);
// After a new flight and the refresh: the computed miles, whole, for flights of the new flight's date and
// the airline and airports the form shows now.
Statement milesUpdate(double miles, const QString &sqlDate, const QString &airline, const QString &fromCity,
                      const QString &toCity);
// The delete of the shown flight, without its WHERE text (as the updates).
Statement deleteStatement();

// What Save says when the disk that holds the log is full: SQLite's error, then the cause in words
// and the fields (columns by their names, ", " between them) that do not fit in the room left,
// named as the form labels them; none named when no field can be.
QString diskFullMessage(const QString &error, const QString &columns);

// The dates' check of Save and Do Find: a departure date, then an arrival date, that is given and
// reads as no date.
std::optional<Refusal> checkDates(const FlightForm &form, const QDate &today);
// Do Find's condition: one criterion for every field that holds a value, joined by " and " (empty
// with none), and their values. Codes (airline, airports, class, aircraft) match in any letter
// case: the form puts typed codes in capitals, while a reload or the import stores them as they
// came. A date that reads as no date matches no flight (checkDates says why).
Statement findCondition(const FlightForm &form, const QDate &today);

} // namespace FlightStatements
