/*
 * Holds the fixed statistical reports as SQL text and finds one by its title. The helpers each
 * build a join clause through CodeNames::join from the code table, an alias, its key columns and
 * the flight log's code column, and all() appends these right after "from flightlog". byCityOrCode
 * builds the grouping key of the two airport reports. all() assembles every statement on its first
 * call, and find() only reads what it built.
 */
#include "data/reports/statreports.h"

#include "data/common/coderule.h"
#include "data/reports/codenames.h"

namespace StatReports {

namespace {

using CodeRule::ordered;

QString joinAircraft()
{
    return CodeNames::join(QStringLiteral("aircraft"), QString(), {QStringLiteral("iataAircraftCode")},
                           QStringLiteral("aircraftCode"));
}

// A flight's airline by either of its codes.
QString joinAirlines()
{
    return CodeNames::join(QStringLiteral("airlines"), QString(), {QStringLiteral("iataCode"), QStringLiteral("icaoCode")},
                           QStringLiteral("fltAirline"));
}

// The alias lets one statement join airports twice: the Routes report passes f and t and then
// reads f.cityName and t.cityName, while the departure and arrival reports pass none and read
// cityName bare.
QString joinAirports(const QString &alias, const QString &code)
{
    return CodeNames::join(QStringLiteral("airports"), alias, {QStringLiteral("airportCode")}, code);
}

// Flights whose airport no row names are counted by their code, each code apart.
QString byCityOrCode(const QString &code)
{
    // The key has two parts: the airport's city and name, and the code only when no airports row
    // joined (rowid null). Flights to known airports group by city and name. Flights with unknown
    // codes, say ABC and XYZ, share a null first part and are told apart by the code alone, and
    // with the collation a flight stored as abc counts with ABC.
    return QStringLiteral("cityName||', '||airportName, (case when airports.rowid is null then ") + code + QStringLiteral(" end)")
           + CodeRule::collate;
}

} // namespace

// Each flight counts once: its codes name at most one row of a code table (CodeNames), and a flight
// whose code no row holds counts under an empty name. The groups and orders of the flight log's
// codes use the code rule: a code stored in lower case counts with its capitals.
const QVector<StatReport> &all()
{
    // Built once on the first call, like the list below. It is the class column under the code
    // rule's collation, used in both the group by and the order by of the two per-class mileage
    // reports, so a class stored in lower case counts with its capitals.
    static const QString fltClass = QStringLiteral("fltClass") + CodeRule::collate;
    // The departure and arrival reports group and order by this same key, so their rows sort by
    // city and airport name. Flights with no airports row have a null name and come first, in code
    // order.
    static const QString fromAirport = byCityOrCode(QStringLiteral("fromCity"));
    static const QString toAirport = byCityOrCode(QStringLiteral("toCity"));
    // Each entry holds a title, a statement, headings, a width string and the zero-based indexes
    // of right-aligned columns; the width string lists one width fewer than its headings. Routes
    // Flown by Distance has five headings and four widths, and it right-aligns columns 3 and 4,
    // the miles and the kilometres. Each of those is rounded on its own, so 1000 miles shows as
    // 1000 and 1609. The monthly reports show '%m %Y' but order by '%Y %m', so a December sorts
    // before the next year's January.
    static const QVector<StatReport> reports = {
        {QStringLiteral("Number of Flights by Aircraft"),
         QStringLiteral("select aircraftType, count(*) from flightlog") + joinAircraft()
             + QStringLiteral(" group by aircraftType order by aircraftType"),
         {QStringLiteral("Aircraft Type"), QStringLiteral("Number of Flights")},
         QStringLiteral("50%"),
         {}},
        {QStringLiteral("Number of Flights by Airline"),
         QStringLiteral("select airlineName, count(*) from flightlog") + joinAirlines() + QStringLiteral(" group by fltAirline")
             + CodeRule::collate + QStringLiteral(" order by airlineName"),
         {QStringLiteral("Airline"), QStringLiteral("Number of Flights")},
         QStringLiteral("40%"),
         {}},
        {QStringLiteral("Times a Flight has been Taken by Flight, Airline and City Pair"),
         QStringLiteral("select fltAirline||' '||fltNum,airlineName,fromCity||' - '||toCity,count(*) from flightlog")
             + joinAirlines() + QStringLiteral(" where fltNum <> '' and fltAirline <> '' group by ")
             + ordered({QStringLiteral("fltAirline||' '||fltNum"), QStringLiteral("fromCity||' - '||toCity")})
             + QStringLiteral(" order by ") + ordered({QStringLiteral("fltAirline||' '||fltNum")}),
         {QStringLiteral("Flight"), QStringLiteral("Airline"), QStringLiteral("City Pair"), QStringLiteral("Number of Times")},
         QStringLiteral("15%,25%,20%"),
         {}},
        {QStringLiteral("Number of Flights by Departure City"),
         QStringLiteral("select cityName||'; '||airportName, fromCity, count(*) from flightlog")
             + joinAirports(QString(), QStringLiteral("fromCity")) + QStringLiteral(" group by ") + fromAirport
             + QStringLiteral(" order by ") + fromAirport,
         {QStringLiteral("Departure City; Airport"), QStringLiteral("Airport Code"), QStringLiteral("Number of Flights")},
         QStringLiteral("65%,15%"),
         {}},
        {QStringLiteral("Number of Flights by Arrival City"),
         QStringLiteral("select cityName||'; '||airportName, toCity, count(*) from flightlog")
             + joinAirports(QString(), QStringLiteral("toCity")) + QStringLiteral(" group by ") + toAirport
             + QStringLiteral(" order by ") + toAirport,
         {QStringLiteral("Arrival City; Airport"), QStringLiteral("Airport Code"), QStringLiteral("Number of Flights")},
         QStringLiteral("65%,15%"),
         {}},
        // A class no row names shows its code as the flights hold it, after an empty name.
        {QStringLiteral("Number of Flights by Class"),
         QStringLiteral("select ifnull(className|| ' - '|| class, ' - '||fltClass), count(*) from flightlog")
             + CodeNames::join(QStringLiteral("classes"), QString(), {QStringLiteral("class")}, QStringLiteral("fltClass"))
             + QStringLiteral(" group by className|| ' - '|| class, (case when classes.rowid is null then fltClass end)")
             + CodeRule::collate
             + QStringLiteral(" order by className|| ' - '|| class, (case when classes.rowid is null then fltClass end)")
             + CodeRule::collate,
         {QStringLiteral("Class"), QStringLiteral("Number of Flights")},
         QStringLiteral("35%"),
         {}},
        {QStringLiteral("Routes Flown by Distance"),
         QStringLiteral("select fromCity||' - '||toCity,f.cityName,t.cityName,round(fltMiles),round(fltMiles * 1.609343994) "
                        "from flightLog")
             + joinAirports(QStringLiteral("f"), QStringLiteral("fromCity"))
             + joinAirports(QStringLiteral("t"), QStringLiteral("toCity")) + QStringLiteral(" where fltMiles <> 0 group by ")
             + ordered({QStringLiteral("fromcity"), QStringLiteral("tocity")})
             + QStringLiteral(" order by fltMiles desc,fromCity") + CodeRule::collate + QStringLiteral(" desc"),
         {QStringLiteral("Route"), QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Miles"),
          QStringLiteral("Kilometers")},
         QStringLiteral("15%,25%,25%,12%"),
         {3, 4}},
        {QStringLiteral("Frequent Flyer Miles by Airline and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,sum(round(ffMiles)) from flightlog") + joinAirlines()
             + QStringLiteral(" group by airlineName,strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName"),
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Miles")},
         QStringLiteral("20%,30%"),
         {2}},
        {QStringLiteral("Frequent Flyer Miles by Airline, Class and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,fltClass,sum(round(ffmiles)) from flightlog")
             + joinAirlines() + QStringLiteral(" group by airlineName,") + fltClass
             + QStringLiteral(",strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName,") + fltClass,
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Class"), QStringLiteral("Miles")},
         QStringLiteral("20%,30%,10%"),
         {3}},
        {QStringLiteral("Calculated Miles by Airline and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,sum(round(fltMiles)),sum(round(fltMiles * "
                        "1.609343994)) from flightlog")
             + joinAirlines()
             + QStringLiteral(" group by airlineName,strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName"),
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Miles"), QStringLiteral("Kilometers")},
         QStringLiteral("20%,30%,15%"),
         {2, 3}},
        {QStringLiteral("Calculated Miles by Airline, Class and Month"),
         QStringLiteral("select strftime('%m %Y',fltDate),airlineName,fltClass,sum(round(fltMiles)),sum(round(fltMiles * "
                        "1.609343994)) from flightlog")
             + joinAirlines() + QStringLiteral(" group by airlineName,") + fltClass
             + QStringLiteral(",strftime('%m %Y',fltDate) order by strftime('%Y %m', fltDate),airlineName,") + fltClass,
         {QStringLiteral("Month and Year"), QStringLiteral("Airline"), QStringLiteral("Class"), QStringLiteral("Miles"),
          QStringLiteral("Kilometers")},
         QStringLiteral("20%,30%,10%,15%"),
         {3, 4}},
    };
    // Every call returns the same vector. C++ runs the static's initialization only once, even
    // when threads race to make the first call.
    return reports;
}

const StatReport *find(const QString &title)
{
    // Walks all() in order and returns the address of the element inside its static vector, so the
    // pointer stays valid after the call for as long as the program runs.
    for (const StatReport &report : all())
        if (report.title.compare(title, Qt::CaseInsensitive) == 0)
            return &report;
    return nullptr;
}

} // namespace StatReports
