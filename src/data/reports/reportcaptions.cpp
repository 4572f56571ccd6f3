/*
 * Pairs the report's captions with the SQL expressions they select, both built once in the same
 * order: a blank entry, the flight log columns, a "-" separator, then the joined names.
 * dictionary() keys the expressions by lower-cased caption for lookup(), and fittedWidths() shares
 * a width among columns.
 */
#include "data/reports/reportcaptions.h"

#include "data/flights/flightcolumns.h"

namespace ReportCaptions {

namespace {

using namespace FlightColumns;

// The flight log columns the report offers, in menu order.
constexpr Column kReportColumns[] = {fltDate,    fltAirline,   fltNum,         ffMiles,    fromCity, fromScheduled,
                                     fromActual, toCity,       toScheduled,    toActual,   fltMiles, fltClass,
                                     fltSeat,    aircraftCode, aircraftRegNum, fltCategory};

// The names the report's joins add after the "-" row.
const QStringList kNameCaptions = {QStringLiteral("Airline Name"), QStringLiteral("Departure City Name"),
                                   QStringLiteral("Arrival City Name"), QStringLiteral("Aircraft Type Name"),
                                   QStringLiteral("Class Name (Fare Basis)")};
// Paired with kNameCaptions by position, so the two lists must stay in step entry for entry.
const QStringList kNameExpressions = {QStringLiteral("airlineName"), QStringLiteral("f.cityName"), QStringLiteral("t.cityName"),
                                      QStringLiteral("aircraftType"), QStringLiteral("className")};

} // namespace

const QStringList &captions()
{
    static const QStringList list = [] {
        QStringList l{QStringLiteral(" ")};
        for (const Column column : kReportColumns)
            l << QString::fromLatin1(describe(column).caption);
        return l << QStringLiteral("-") << kNameCaptions;
    }();
    return list;
}

const QStringList &expressions()
{
    static const QStringList list = [] {
        const QString none = QStringLiteral("''");
        // The blank entry and the "-" separator both select the empty literal, which keeps this
        // list as long as captions().
        return QStringList{none} << names(kReportColumns) << none << kNameExpressions;
    }();
    return list;
}

Dictionary dictionary(bool *lengthsDiffer)
{
    const QStringList &keys = captions();
    const QStringList &values = expressions();
    // Entries follow the expressions: a missing caption reads as an empty key, and a caption past
    // the last expression is dropped.
    if (lengthsDiffer)
        *lengthsDiffer = keys.size() != values.size();
    Dictionary d;
    for (qsizetype i = 0; i < values.size(); ++i)
        d.insert(keys.value(i).toLower(), values.at(i));
    return d;
}

QString lookup(const Dictionary &dictionary, const QString &caption)
{
    return dictionary.value(caption.toLower());
}

QString fittedWidths(const QVector<int> &needs, int available)
{
    const qsizetype count = needs.size();
    QVector<bool> fixed(count, false);
    // Each pass shares what the fixed columns leave among the rest, fixing any column that needs
    // more than its share, until no column changes. Example: needs 10, 50, 20 in 90 give a share
    // of 30, which fixes 50; then (90 - 50) / 2 = 20 fixes none, giving "*,50,*".
    for (bool changed = true; changed;) {
        changed = false;
        int fixedWidth = 0;
        int shares = 0;
        for (qsizetype c = 0; c < count; ++c)
            fixed[c] ? fixedWidth += needs[c] : ++shares;
        // With every column fixed there is nothing left to share, and no division by zero.
        if (shares == 0)
            break;
        const int share = (available - fixedWidth) / shares;
        for (qsizetype c = 0; c < count; ++c) {
            if (!fixed[c] && needs[c] > share) {
                fixed[c] = true;
                changed = true;
            }
        }
    }
    QStringList widths;
    for (qsizetype c = 0; c < count; ++c)
        widths << (fixed[c] ? QString::number(needs[c]) : QStringLiteral("*"));
    return widths.join(QLatin1Char(','));
}

} // namespace ReportCaptions
