#include "data/reports/statreports.h"

#include "data/common/coderule.h"

namespace StatReports {

namespace {

using CodeRule::equal;
using CodeRule::ordered;

// A flight's airline by either of its codes.
QString eitherAirlineCode()
{
    return QStringLiteral("(") + equal(QStringLiteral("fltAirline"), QStringLiteral("iataCode")) + QStringLiteral(" or ")
           + equal(QStringLiteral("fltAirline"), QStringLiteral("icaoCode")) + QStringLiteral(")");
}

} // namespace

// The joins compare codes, and the groups and orders of the flight log's codes use, the code rule:
// a code stored in lower case counts with its capitals.
const QVector<StatReport> &all()
{
    static const QString airline = eitherAirlineCode();
    static const QString fltClass = QStringLiteral("fltClass") + CodeRule::collate;
    static const QVector<StatReport> reports = {
        {QStringLiteral("Number of Flights by Aircraft"),
         QStringLiteral("select aircraftType, count(*) from aircraft,flightlog where ")
             + equal(QStringLiteral("aircraftCode"), QStringLiteral("iataAircraftCode"))
             + QStringLiteral(" group by aircraftType order by aircraftType"),
         {QStringLiteral("Aircraft Type"), QStringLiteral("Number of Flights")},
         QStringLiteral("50%"),
         {}},
        {QStringLiteral("Number of Flights by Airline"),
         QStringLiteral("select airlineName, count(*) from airlines,flightlog where ") + airline
             + QStringLiteral(" group by fltAirline") + CodeRule::collate + QStringLiteral(" order by airlineName"),
         {QStringLiteral("Airline"), QStringLiteral("Number of Flights")},
         QStringLiteral("40%"),
         {}},
        {QStringLiteral("Times a Flight has been Taken by Flight, Airline and City Pair"),
         QStringLiteral("select fltAirline||' '||fltNum,airlineName,fromCity||' - '||toCity,count(*) from flightlog,airlines "
                        "where ")
             + airline + QStringLiteral(" and fltNum <> '' and fltAirline <> '' group by ")
             + ordered({QStringLiteral("fltAirline||' '||fltNum"), QStringLiteral("fromCity||' - '||toCity")})
             + QStringLiteral(" order by ") + ordered({QStringLiteral("fltAirline||' '||fltNum")}),
         {QStringLiteral("Flight"), QStringLiteral("Airline"), QStringLiteral("City Pair"), QStringLiteral("Number of Times")},
         QStringLiteral("15%,25%,20%"),
         {}},
        {QStringLiteral("Number of Flights by Departure City"),
         QStringLiteral("select cityName||'; '||airportName, fromCity, count(*) from airports,flightlog where ")
             + equal(QStringLiteral("fromCity"), QStringLiteral("airportCode"))
             + QStringLiteral(" group by cityName||', '||airportName order by cityName||', '||airportName"),
         {QStringLiteral("Departure City; Airport"), QStringLiteral("Airport Code"), QStringLiteral("Number of Flights")},
         QStringLiteral("65%,15%"),
         {}},
        {QStringLiteral("Number of Flights by Arrival City"),
         QStringLiteral("select cityName||'; '||airportName, toCity, count(*) from airports,flightlog where ")
             + equal(QStringLiteral("toCity"), QStringLiteral("airportCode"))
             + QStringLiteral(" group by cityName||', '||airportName order by cityName||', '||airportName"),
         {QStringLiteral("Arrival City; Airport"), QStringLiteral("Airport Code"), QStringLiteral("Number of Flights")},
         QStringLiteral("65%,15%"),
         {}},
        {QStringLiteral("Number of Flights by Class"),
         QStringLiteral("select className|| ' - '|| class, count(*) from classes,flightlog where ")
             + equal(QStringLiteral("fltClass"), QStringLiteral("class"))
             + QStringLiteral(" group by className|| ' - '|| class order by className|| ' - '|| class"),
         {QStringLiteral("Class"), QStringLiteral("Number of Flights")},
         QStringLiteral("35%"),
         {}},
        {QStringLiteral("Routes Flown by Distance"),
         QStringLiteral("select fromCity||' - '||toCity,f.cityName,t.cityName,round(fltMiles),round(fltMiles * 1.609343994) "
                        "from flightLog,airports f,airports t where fltMiles <> 0 and ")
             + equal(QStringLiteral("fromCity"), QStringLiteral("f.airportCode")) + QStringLiteral(" and ")
             + equal(QStringLiteral("toCity"), QStringLiteral("t.airportCode")) + QStringLiteral(" group by ")
             + ordered({QStringLiteral("fromcity"), QStringLiteral("tocity")})
             + QStringLiteral(" order by fltMiles desc,fromCity") + CodeRule::collate + QStringLiteral(" desc"),
         {QStringLiteral("Route"), QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Miles"),
          QStringLiteral("Kilometers")},
         QStringLiteral("15%,25%,25%,12%"),
         {3, 4}},
        {QStringLiteral("Frequent Flyer Miles by Airline and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,sum(round(ffMiles)) from flightlog,airlines where ")
             + airline
             + QStringLiteral(" group by airlineName,strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName"),
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Miles")},
         QStringLiteral("20%,30%"),
         {2}},
        {QStringLiteral("Frequent Flyer Miles by Airline, Class and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,fltClass,sum(round(ffmiles)) from flightlog,airlines "
                        "where ")
             + airline + QStringLiteral(" group by airlineName,") + fltClass
             + QStringLiteral(",strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName,") + fltClass,
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Class"), QStringLiteral("Miles")},
         QStringLiteral("20%,30%,10%"),
         {3}},
        {QStringLiteral("Calculated Miles by Airline and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,sum(round(fltMiles)),sum(round(fltMiles * "
                        "1.609343994)) from flightlog,airlines where ")
             + airline
             + QStringLiteral(" group by airlineName,strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName"),
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Miles"), QStringLiteral("Kilometers")},
         QStringLiteral("20%,30%,15%"),
         {2, 3}},
        {QStringLiteral("Calculated Miles by Airline, Class and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,fltClass,sum(round(fltMiles)),sum(round(fltMiles * "
                        "1.609343994)) from flightlog,airlines where ")
             + airline + QStringLiteral(" group by airlineName,") + fltClass
             + QStringLiteral(",strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName,") + fltClass,
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Class"), QStringLiteral("Miles"),
          QStringLiteral("Kilometers")},
         QStringLiteral("20%,30%,10%,15%"),
         {3, 4}},
    };
    return reports;
}

const StatReport *find(const QString &title)
{
    for (const StatReport &report : all())
        if (report.title.compare(title, Qt::CaseInsensitive) == 0)
            return &report;
    return nullptr;
}

} // namespace StatReports
