/*
 * Looks up the names shown beside airline, airport, aircraft and class codes, and the lists of
 * categories and class codes. Each lookup is a single select on db with the code bound as its
 * value and compared through the code rule. A refused select gives an empty or absent result,
 * never an error.
 */
#include "data/flights/flightlookups.h"

#include "base/database.h"
#include "data/common/coderule.h"

namespace FlightLookups {

namespace {

// The first column of every row; empty when the read was refused.
QStringList firstColumn(std::unique_ptr<RecordSet> rs)
{
    // A null record set (a refused read) ends the loop at once and gives an empty list.
    QStringList values;
    for (; rs && !rs->eof(); rs->moveNext())
        values << rs->idxField(1).stringValue();
    return values;
}

} // namespace

QString airlineName(Database &db, const QString &code)
{
    QString column;
    // For example, "BA" is looked up in iataCode and "BAW" in icaoCode, while "<>" and codes of
    // any other length are not looked up.
    if (code.size() == 2 && code != QLatin1String("<>"))
        column = QStringLiteral("iataCode");
    else if (code.size() == 3)
        column = QStringLiteral("icaoCode");
    if (column.isEmpty())
        return QString();
    const auto rs = db.select(QStringLiteral("Select airlineName from airlines where ") + CodeRule::equal(column), {code});
    // Only the current row's airlineName is read, even if more rows match.
    return rs ? rs->field(QStringLiteral("airlineName")).stringValue() : QString();
}

AirportNames airportNames(Database &db, const QString &code)
{
    const auto rs = db.select(QStringLiteral("Select cityName,airportName,GMToffset from airports where ")
                                  + CodeRule::equal(QStringLiteral("airportCode")),
                              {code});
    if (!rs)
        return {};
    return {rs->field(QStringLiteral("cityName")).stringValue(), rs->field(QStringLiteral("airportName")).stringValue()};
}

std::optional<QString> aircraftType(Database &db, const QString &code)
{
    const auto rs = db.select(
        QStringLiteral("Select aircraftType from aircraft where ") + CodeRule::equal(QStringLiteral("iataAircraftCode")), {code});
    if (!rs)
        return std::nullopt;
    return rs->field(QStringLiteral("aircraftType")).stringValue();
}

std::optional<QString> className(Database &db, const QString &code)
{
    const auto rs =
        db.select(QStringLiteral("select className from classes where ") + CodeRule::equal(QStringLiteral("class")), {code});
    // Unlike aircraftType, an unknown class gives none through this eof check, not an empty name.
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->field(QStringLiteral("className")).stringValue();
}

QStringList categoryNames(Database &db)
{
    // distinct lists each category once, however often the table repeats it.
    return firstColumn(db.select(QStringLiteral("select distinct(category) from categories")));
}

QStringList classCodes(Database &db)
{
    return firstColumn(db.select(QStringLiteral("select class from classes order by class")));
}

} // namespace FlightLookups
