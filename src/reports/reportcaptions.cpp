/*
 * Pairs report column captions with the expressions behind them, matched by position in two
 * comma-separated lists, and builds a case-insensitive lookup from caption to expression.
 * fittedWidths() turns the widths that columns need into a width list: columns too wide for an
 * even share keep their need, and the rest share what remains as "*".
 */
#include "reports/reportcaptions.h"

namespace ReportCaptions {

namespace {

const QString kExpressions = QStringLiteral(
    "'',fltDate,fltAirline,fltNum,ffMiles,fromCity,fromScheduled,fromActual,"
    "toCity,toScheduled,toActual,fltMiles,fltClass,fltSeat,aircraftCode,aircraftRegNum,fltCategory,"
    "'',airlineName,f.cityName,t.cityName,aircraftType,className");
const QString kCaptions = QStringLiteral(
    " ,Flight Date,Airline,Flight Number,Frequent Flyer Miles,Departure City,Scheduled Departure Time,"
    "Actual Departure Time,Destination City,Scheduled Arrival Time,Actual Arrival Time,Flight Miles,Class,Seat No.,"
    "Aircraft Type,Registration Number,Category,-,Airline Name,Departure City Name,Arrival City Name,"
    "Aircraft Type Name,Class Name (Fare Basis)");

} // namespace

const QStringList &captions()
{
    static const QStringList list = kCaptions.split(QLatin1Char(','));
    return list;
}

const QStringList &expressions()
{
    static const QStringList list = kExpressions.split(QLatin1Char(','));
    return list;
}

Dictionary dictionary(bool *lengthsDiffer)
{
    const QStringList &keys = captions();
    const QStringList &values = expressions();
    // Lets a caller notice that the two lists no longer line up; the pairs are built over the
    // expressions.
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
    // Repeats until no column changes: a column needing more than an even share of what the fixed
    // columns leave is fixed at its need. Example: needs 40, 200 and 60 in 400 give shares of 133
    // and then 100, fixing only 200, so the result is "*,200,*".
    for (bool changed = true; changed;) {
        changed = false;
        int fixedWidth = 0;
        int shares = 0;
        for (qsizetype c = 0; c < count; ++c)
            fixed[c] ? fixedWidth += needs[c] : ++shares;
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
