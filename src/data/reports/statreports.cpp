#include "data/reports/statreports.h"

namespace StatReports {

const QVector<StatReport> &all()
{
    static const QVector<StatReport> reports = {
        {QStringLiteral("Number of Flights by Aircraft"),
         QStringLiteral("select aircraftType, count(*) from aircraft,flightlog where aircraftCode = iataAircraftCode group "
                        "by aircraftType order by aircraftType"),
         {QStringLiteral("Aircraft Type"), QStringLiteral("Number of Flights")},
         QStringLiteral("50%"),
         {}},
        {QStringLiteral("Number of Flights by Airline"),
         QStringLiteral("select airlineName, count(*) from airlines,flightlog where (fltAirline = iataCode or fltAirline = "
                        "icaoCode) group by fltAirline order by airlineName"),
         {QStringLiteral("Airline"), QStringLiteral("Number of Flights")},
         QStringLiteral("40%"),
         {}},
        {QStringLiteral("Times a Flight has been Taken by Flight, Airline and City Pair"),
         QStringLiteral("select fltAirline||' '||fltNum,airlineName,fromCity||' - '||toCity,count(*) from flightlog,airlines "
                        "where (fltAirline = iataCode or fltAirline = icaoCode) and fltNum <> '' and fltAirline <> '' group by "
                        "fltAirline||' '||fltNum, fromCity||' - '||toCity order by fltAirline||' '||fltNum"),
         {QStringLiteral("Flight"), QStringLiteral("Airline"), QStringLiteral("City Pair"), QStringLiteral("Number of Times")},
         QStringLiteral("15%,25%,20%"),
         {}},
        {QStringLiteral("Number of Flights by Departure City"),
         QStringLiteral("select cityName||'; '||airportName, fromCity, count(*) from airports,flightlog where fromCity = "
                        "airportCode group by cityName||', '||airportName order by cityName||', '||airportName"),
         {QStringLiteral("Departure City; Airport"), QStringLiteral("Airport Code"), QStringLiteral("Number of Flights")},
         QStringLiteral("65%,15%"),
         {}},
        {QStringLiteral("Number of Flights by Arrival City"),
         QStringLiteral("select cityName||'; '||airportName, toCity, count(*) from airports,flightlog where toCity = "
                        "airportCode group by cityName||', '||airportName order by cityName||', '||airportName"),
         {QStringLiteral("Arrival City; Airport"), QStringLiteral("Airport Code"), QStringLiteral("Number of Flights")},
         QStringLiteral("65%,15%"),
         {}},
        {QStringLiteral("Number of Flights by Class"),
         QStringLiteral("select className|| ' - '|| class, count(*) from classes,flightlog where fltClass = class group by "
                        "className|| ' - '|| class order by className|| ' - '|| class"),
         {QStringLiteral("Class"), QStringLiteral("Number of Flights")},
         QStringLiteral("35%"),
         {}},
        {QStringLiteral("Routes Flown by Distance"),
         QStringLiteral("select fromCity||' - '||toCity,f.cityName,t.cityName,round(fltMiles),round(fltMiles * 1.609343994) "
                        "from flightLog,airports f,airports t where fltMiles <> 0 and fromCity = f.airportCode and toCity = "
                        "t.airportCode group by fromcity,tocity order by fltMiles desc,fromCity desc"),
         {QStringLiteral("Route"), QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Miles"),
          QStringLiteral("Kilometers")},
         QStringLiteral("15%,25%,25%,12%"),
         {3, 4}},
        {QStringLiteral("Frequent Flyer Miles by Airline and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,sum(round(ffMiles)) from flightlog,airlines where "
                        "(fltAirline = iataCode or fltAirline = icaoCode) group by airlineName,strftime('%m %Y',fltDate) "
                        "order by strftime('%Y %m', fltDate),airlineName"),
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Miles")},
         QStringLiteral("20%,30%"),
         {2}},
        {QStringLiteral("Frequent Flyer Miles by Airline, Class and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,fltClass,sum(round(ffmiles)) from flightlog,airlines "
                        "where (fltAirline = iataCode or fltAirline = icaoCode) group by airlineName,fltClass,strftime('%m "
                        "%Y',fltDate) order by strftime('%Y %m', fltDate),airlineName,fltClass"),
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Class"), QStringLiteral("Miles")},
         QStringLiteral("20%,30%,10%"),
         {3}},
        {QStringLiteral("Calculated Miles by Airline and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,sum(round(fltMiles)),sum(round(fltMiles * "
                        "1.609343994)) from flightlog,airlines where (fltAirline = iataCode or fltAirline = icaoCode) group "
                        "by airlineName,strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName"),
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Miles"), QStringLiteral("Kilometers")},
         QStringLiteral("20%,30%,15%"),
         {2, 3}},
        {QStringLiteral("Calculated Miles by Airline, Class and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,fltClass,sum(round(fltMiles)),sum(round(fltMiles * "
                        "1.609343994)) from flightlog,airlines where (fltAirline = iataCode or fltAirline = icaoCode) group "
                        "by airlineName,fltClass,strftime('%m %Y',fltDate) order by strftime('%Y %m', "
                        "fltDate),airlineName,fltClass"),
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
