#pragma once

// Forms as the flight window reads them, for the tests of the statements and writes of flights.

#include "data/flights/flightstatements.h"

// A flight with every field filled in: times given and not ("NULL" in either case), a distance
// with a decimal, frequent-flyer miles with a thousands comma, a two-digit arrival year.
inline FlightStatements::FlightForm ordinaryFlight()
{
    FlightStatements::FlightForm f;
    f.fltDate = "Dec 13, 2025";
    f.fltAirline = "BA";
    f.fltNum = "117";
    f.fromCity = "LHR";
    f.fromScheduled = "08:25:00";
    f.fromActual = "NULL";
    f.toCity = "JFK";
    f.toScheduled = "null";
    f.toActual = "11:05:00";
    f.remarks = "Window seat";
    f.fltMiles = "3440.5";
    f.fltClass = "J";
    f.fltSeat = "11A";
    f.aircraftCode = "77W";
    f.aircraftRegNum = "G-STBA";
    f.fltCategory = "Business";
    f.ffMiles = "12,345";
    f.toDate = "12/14/25";
    return f;
}
