/*
 * Turns broad changes into the notice's signals. replaceAll announces each of the five code tables
 * with no source and then the flight log. replaceTable maps an SQL table name to one signal,
 * trying the code tables first.
 */
#include "data/common/changenotice.h"

void ChangeNotice::replaceAll()
{
    for (CodeTable table :
         {CodeTable::Airports, CodeTable::Airlines, CodeTable::Aircraft, CodeTable::Classes, CodeTable::Categories})
        emit codesReplaced(table, nullptr);
    emit flightsReplaced();
}

void ChangeNotice::replaceTable(const QString &table)
{
    // A name that is neither a code table nor flightlog sends no signal.
    if (const auto codes = codeTableNamed(table))
        replaceCodes(*codes);
    else if (table.compare(QLatin1String("flightlog"), Qt::CaseInsensitive) == 0)
        replaceFlights();
}

std::optional<CodeTable> codeTableNamed(const QString &table)
{
    static const struct
    {
        const char *name;
        CodeTable table;
    } names[] = {{"airports", CodeTable::Airports},
                 {"airlines", CodeTable::Airlines},
                 {"aircraft", CodeTable::Aircraft},
                 {"classes", CodeTable::Classes},
                 {"categories", CodeTable::Categories}};
    // Names compare without case, so "AIRPORTS" also gives CodeTable::Airports.
    for (const auto &entry : names)
        if (table.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.table;
    return std::nullopt;
}
