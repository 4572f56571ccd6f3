/*
 * Holds one description of each code table: its columns with their editing, saving and reload
 * rules, its code column, its look-up SELECT and the rowid's place in it. descriptions builds the
 * list once, on first use, and described fills each description's recordColumns from its columns
 * so that the two lists cannot disagree. codeTableInfo, codeTables and CodeTableInfo::column all
 * search that one list, and storedValue turns a field's typed text into what its column stores.
 */
#include "data/codes/codetables.h"

#include <cmath>

namespace {

using Letters = CodeColumn::Letters;

// recordColumns starts empty, so it ends up as exactly the column names in editor order; for
// airports that is airportCode, airportName, cityName, latitude, longitude, GMToffset.
CodeTableInfo described(CodeTableInfo info)
{
    for (const CodeColumn &column : std::as_const(info.columns))
        info.recordColumns << column.name;
    return info;
}

// The function-local static is built on the first call and lives until exit, so the references and
// pointers handed out from it stay valid. The designated initializers must follow the members'
// declared order in CodeColumn and CodeTableInfo.
const QList<CodeTableInfo> &descriptions()
{
    // keyPosition must match where the rowid sits in lookupSelect, because listCodeRows reads
    // column keyPosition - 1. In airports, airportCode,cityName,airportName,rowID puts it fourth,
    // so keyPosition is 4; in categories, "rowID,*" puts it first. The list's order is the order
    // codeTables returns, and the first entry is codeTableInfo's fallback.
    static const QList<CodeTableInfo> tables = {
        described({
            .table = CodeTable::Airports,
            .name = QStringLiteral("airports"),
            .columns =
                {
                    {.name = QStringLiteral("airportCode"),
                     .maxLength = 3,
                     .required = true,
                     .letters = Letters::KeyCode,
                     .code = true,
                     .oneRow = true,
                     .heldOnReload = true,
                     .label = QStringLiteral("Airport Code"),
                     .words = QStringLiteral("airport code")},
                    {.name = QStringLiteral("airportName"), .required = true},
                    {.name = QStringLiteral("cityName"), .required = true},
                    {.name = QStringLiteral("latitude"), .number = true, .heldOnReload = true},
                    {.name = QStringLiteral("longitude"), .number = true, .heldOnReload = true},
                    // Set by the import's time zone update; its field is hidden, and a new airport has none.
                    {.name = QStringLiteral("GMToffset"), .number = true, .added = false},
                },
            .codeColumn = QStringLiteral("airportCode"),
            .lookupSelect = QStringLiteral("select airportCode,cityName,airportName,rowID from airports where "),
            .keyPosition = 4,
        }),
        described({
            .table = CodeTable::Airlines,
            .name = QStringLiteral("airlines"),
            .columns =
                {
                    {.name = QStringLiteral("airlineName"), .required = true},
                    {.name = QStringLiteral("iataCode"),
                     .maxLength = 2,
                     .letters = Letters::Capitals,
                     .code = true,
                     .oneRow = true,
                     .label = QStringLiteral("IATA Code"),
                     .words = QStringLiteral("IATA code")},
                    {.name = QStringLiteral("icaoCode"),
                     .maxLength = 3,
                     .letters = Letters::Capitals,
                     .code = true,
                     .oneRow = true,
                     .label = QStringLiteral("ICAO Code"),
                     .words = QStringLiteral("ICAO code")},
                    {.name = QStringLiteral("formerIataCode"),
                     .maxLength = 2,
                     .letters = Letters::Capitals,
                     .code = true,
                     .label = QStringLiteral("Former IATA Code")},
                    {.name = QStringLiteral("ticketCode"), .maxLength = 3, .code = true, .label = QStringLiteral("Ticket Code")},
                    {.name = QStringLiteral("boeingCode"),
                     .maxLength = 2,
                     .letters = Letters::Capitals,
                     .code = true,
                     .label = QStringLiteral("Boeing Code")},
                    {.name = QStringLiteral("callSign")},
                    {.name = QStringLiteral("airlineRemarks")},
                },
            .codeColumn = QStringLiteral("iataCode"),
            .lookupSelect = QStringLiteral("select airlineName,iataCode,icaoCode,formerIataCode,boeingCode,callSign,ticketCode,"
                                           "airlineRemarks,rowid from airlines where "),
            .keyPosition = 9,
        }),
        // The IATA code of an aircraft type is never rewritten. The codes' lengths tell a
        // three-field aircraft file from a classes file.
        described({
            .table = CodeTable::Aircraft,
            .name = QStringLiteral("aircraft"),
            .columns =
                {
                    {.name = QStringLiteral("aircraftType"), .required = true},
                    {.name = QStringLiteral("iataAircraftCode"),
                     .maxLength = 3,
                     .required = true,
                     .letters = Letters::KeyCode,
                     .code = true,
                     .oneRow = true,
                     .heldOnReload = true,
                     .changed = false,
                     .label = QStringLiteral("IATA Code"),
                     .words = QStringLiteral("aircraft IATA code")},
                    {.name = QStringLiteral("icaoAircraftCode"),
                     .maxLength = 4,
                     .letters = Letters::KeyCode,
                     .code = true,
                     .heldOnReload = true,
                     .label = QStringLiteral("ICAO Code")},
                    {.name = QStringLiteral("aircraftRemarks")},
                },
            .codeColumn = QStringLiteral("iataAircraftCode"),
            .lookupSelect = QStringLiteral("select iataAircraftCode,icaoAircraftCode,aircraftType,rowID from aircraft where "),
            .keyPosition = 4,
        }),
        // A class is named by its code: Save changes every row stored with it, never the code itself.
        described({
            .table = CodeTable::Classes,
            .name = QStringLiteral("classes"),
            .columns =
                {
                    {.name = QStringLiteral("class"),
                     .maxLength = 2,
                     .required = true,
                     .letters = Letters::KeyCode,
                     .code = true,
                     .heldOnReload = true,
                     .changed = false,
                     .label = QStringLiteral("Class Code")},
                    {.name = QStringLiteral("className"), .required = true},
                    {.name = QStringLiteral("classRemarks")},
                },
            .codeColumn = QStringLiteral("class"),
            .lookupSelect = QStringLiteral("select class,className,classRemarks,rowid from classes where "),
            .keyPosition = 4,
            .everyRowOfCode = true,
        }),
        // Categories are names, not codes: they keep their case and compare exactly. A stored
        // category keeps its name; only its description changes.
        described({
            .table = CodeTable::Categories,
            .name = QStringLiteral("categories"),
            .columns =
                {
                    {.name = QStringLiteral("category"),
                     .maxLength = 20,
                     .required = true,
                     .changed = false,
                     .label = QStringLiteral("Category")},
                    {.name = QStringLiteral("categoryName")},
                },
            .codeColumn = QStringLiteral("category"),
            .lookupSelect = QStringLiteral("select rowID,* from categories where "),
            .keyPosition = 1,
        }),
    };
    return tables;
}

} // namespace

// Matches case-insensitively and returns a pointer into the static list, so "AIRPORTCODE" finds
// airportCode. Writers then use the returned name, which puts the description's own spelling into
// SQL.
const CodeColumn *CodeTableInfo::column(const QString &name) const
{
    for (const CodeColumn &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// A CodeTable with no description gets the first one (airports) instead of a failure, so the
// returned reference is always valid.
const CodeTableInfo &codeTableInfo(CodeTable table)
{
    for (const CodeTableInfo &info : descriptions())
        if (info.table == table)
            return info;
    return descriptions().first();
}

const QList<CodeTable> &codeTables()
{
    // Built once from descriptions and kept in the same order, so repeated calls return the same
    // list.
    static const QList<CodeTable> tables = [] {
        QList<CodeTable> all;
        for (const CodeTableInfo &info : descriptions())
            all << info.table;
        return all;
    }();
    return tables;
}

QVariant storedValue(const CodeColumn &column, const QString &text)
{
    // A text column keeps even empty text as an empty string rather than NULL.
    if (!column.number)
        return text;
    // "inf" and "nan" read as numbers but are none: no distance can be computed from them.
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    // Surrounding spaces are trimmed, so " 12.5 " stores 12.5, while "12,5" does not parse and
    // stays the text "12,5". Text of spaces alone is not empty, fails to parse once trimmed, and
    // is stored as typed.
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? QVariant(value) : QVariant(text);
}
