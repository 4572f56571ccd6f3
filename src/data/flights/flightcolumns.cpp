/*
 * Keeps each column's name, declared type and report caption in one table indexed by the Column
 * enum. Lookups by column, name lists in a given order and the table's create statement all read
 * these same entries.
 */
#include "data/flights/flightcolumns.h"

namespace FlightColumns {

namespace {

// Entries stand in the enum's order, since describe and name index this array by the enum's value.
// Only toDate and remarks have no caption.
constexpr std::array<Description, kCount> kColumns = {{
    {"fltDate", "date", "Flight Date"},
    {"fltAirline", "VarChar", "Airline"},
    {"fltNum", "VarChar", "Flight Number"},
    {"fromCity", "VarChar", "Departure City"},
    {"fromScheduled", "time", "Scheduled Departure Time"},
    {"fromActual", "time", "Actual Departure Time"},
    {"toCity", "VarChar", "Destination City"},
    {"toScheduled", "time", "Scheduled Arrival Time"},
    {"toActual", "time", "Actual Arrival Time"},
    {"toDate", "date", nullptr},
    {"remarks", "VarChar", nullptr},
    {"fltMiles", "integer", "Flight Miles"},
    {"ffMiles", "integer", "Frequent Flyer Miles"},
    {"fltClass", "VarChar", "Class"},
    {"fltSeat", "VarChar", "Seat No."},
    {"aircraftCode", "VarChar", "Aircraft Type"},
    {"aircraftRegNum", "VarChar", "Registration Number"},
    {"fltCategory", "VarChar", "Category"},
}};

} // namespace

const Description &describe(Column column)
{
    // There is no range check: column must be one of the enum's values.
    return kColumns[column];
}

QString name(Column column)
{
    return QString::fromLatin1(kColumns[column].name);
}

QStringList names(std::span<const Column> order)
{
    QStringList list;
    list.reserve(qsizetype(order.size()));
    for (const Column column : order)
        list << name(column);
    return list;
}

QString createStatement()
{
    QStringList columns;
    for (const Description &column : kColumns)
        columns << QString::fromLatin1(column.name) + u' ' + QString::fromLatin1(column.type);
    // For example: create table flightlog (fltDate date, fltAirline VarChar, ..., fltCategory
    // VarChar).
    return QStringLiteral("create table flightlog (") + columns.join(QStringLiteral(", ")) + u')';
}

} // namespace FlightColumns
