#include "data/codes/codetables.h"

const CodeTableInfo &codeTableInfo(CodeTable table)
{
    static const CodeTableInfo tables[] = {
        {CodeTable::Airports,
         QStringLiteral("airports"),
         {QStringLiteral("airportCode"), QStringLiteral("airportName"), QStringLiteral("cityName"), QStringLiteral("latitude"),
          QStringLiteral("longitude"), QStringLiteral("GMToffset")},
         QStringLiteral("airportCode"),
         QStringLiteral("select airportCode,cityName,airportName,rowID from airports where "),
         4},
        {CodeTable::Airlines,
         QStringLiteral("airlines"),
         {QStringLiteral("airlineName"), QStringLiteral("iataCode"), QStringLiteral("icaoCode"), QStringLiteral("formerIataCode"),
          QStringLiteral("ticketCode"), QStringLiteral("boeingCode"), QStringLiteral("callSign"),
          QStringLiteral("airlineRemarks")},
         QStringLiteral("iataCode"),
         QStringLiteral("select airlineName,iataCode,icaoCode,formerIataCode,boeingCode,callSign,ticketCode,airlineRemarks,"
                        "rowid from airlines where "),
         9},
        {CodeTable::Aircraft,
         QStringLiteral("aircraft"),
         {QStringLiteral("aircraftType"), QStringLiteral("iataAircraftCode"), QStringLiteral("icaoAircraftCode"),
          QStringLiteral("aircraftRemarks")},
         QStringLiteral("iataAircraftCode"),
         QStringLiteral("select iataAircraftCode,icaoAircraftCode,aircraftType,rowID from aircraft where "),
         4},
        {CodeTable::Classes,
         QStringLiteral("classes"),
         {QStringLiteral("class"), QStringLiteral("className"), QStringLiteral("classRemarks")},
         QStringLiteral("class"),
         QStringLiteral("select class,className,classRemarks,rowid from classes where "),
         4},
        {CodeTable::Categories,
         QStringLiteral("categories"),
         {QStringLiteral("category"), QStringLiteral("categoryName")},
         QStringLiteral("category"),
         QStringLiteral("select rowID,* from categories where "),
         1},
    };
    for (const CodeTableInfo &info : tables)
        if (info.table == table)
            return info;
    return tables[0];
}
