#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The five backed-up tables as the Database Utilities window offers them: the texts of their
// messages, the buttons that back them up and load them, and their columns.
struct TableButtons
{
    QString name;
    QString word;           // first line of the reload's completion message
    QString backupWord;     // first line of the backup's completion message
    const char *backup;     // button objectName
    const char *load;       // button objectName
    QStringList columns;    // as the windows write them
    bool namesFile = false; // the reload's refusals begin with the file's name
};

inline const QList<TableButtons> &tables()
{
    static const QList<TableButtons> all = {
        {"airports",
         "Airports",
         "Airports",
         "PushButton5",
         "PushButton1",
         {"airportCode", "airportName", "cityName", "latitude", "longitude", "GMToffset"}},
        {"airlines",
         "Airlines",
         "Airlines",
         "PushButton6",
         "PushButton2",
         {"airlineName", "iataCode", "icaoCode", "ticketCode", "callSign", "boeingCode", "formerIataCode", "airlineRemarks"}},
        {"aircraft",
         "Aircraft",
         "Aircraft",
         "PushButton7",
         "PushButton3",
         {"iataAircraftCode", "icaoAircraftCode", "aircraftType", "aircraftRemarks"},
         true},
        {"classes", "Classes", "Classes", "PushButton8", "PushButton4", {"class", "className", "classRemarks"}, true},
        {"flightlog",
         "Flightlog",
         "FlightLog",
         "PushButton9",
         "PushButton10",
         {"fltDate", "fltAirline", "fltNum", "fromCity", "fromScheduled", "fromActual", "toCity", "toScheduled", "toActual",
          "remarks", "fltMiles", "fltClass", "fltSeat", "aircraftCode", "aircraftRegNum", "fltCategory", "ffMiles", "toDate"}},
    };
    return all;
}

inline const TableButtons &table(const QString &name)
{
    for (const TableButtons &t : tables())
        if (t.name == name)
            return t;
    qFatal("no table %s", qPrintable(name));
}
