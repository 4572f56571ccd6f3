#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <span>

// The flight log's 18 columns, declared once: the table's create statement, the flight window's
// save and list, the table backup, the import and the report captions take their columns from here,
// each in its own order.
namespace FlightColumns {

// The columns in the order of the table.
enum Column : int {
    fltDate,
    fltAirline,
    fltNum,
    fromCity,
    fromScheduled,
    fromActual,
    toCity,
    toScheduled,
    toActual,
    toDate,
    remarks,
    fltMiles,
    ffMiles,
    fltClass,
    fltSeat,
    aircraftCode,
    aircraftRegNum,
    fltCategory
};
inline constexpr int kCount = 18;

struct Description
{
    const char *name;    // as the table spells it
    const char *type;    // its declared type
    const char *caption; // its caption in the user-selectable report; nullptr where it is not offered
};
const Description &describe(Column column);
QString name(Column column);

// The names of the columns, in the order given.
QStringList names(std::span<const Column> order);

// "create table flightlog (...)" with every column and its type, in table order.
QString createStatement();

// A flight as the flight window saves it and a table backup file holds it.
inline constexpr std::array<Column, kCount> kRecordOrder = {
    fltDate, fltAirline, fltNum,   fromCity, fromScheduled, fromActual,     toCity,      toScheduled, toActual,
    remarks, fltMiles,   fltClass, fltSeat,  aircraftCode,  aircraftRegNum, fltCategory, ffMiles,     toDate};

// The columns the flight list shows, in its order; its statements add rowid and fltCategory.
inline constexpr std::array<Column, 9> kListOrder = {fltDate,    fltAirline, fltNum,       fromCity,      toCity,
                                                     fromActual, toActual,   aircraftCode, aircraftRegNum};

} // namespace FlightColumns
