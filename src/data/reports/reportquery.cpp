#include "data/reports/reportquery.h"

#include "base/dateforms.h"
#include "data/common/coderule.h"
#include "data/common/sqldatefunctions.h"
#include "data/common/sqltextfunctions.h"
#include "data/reports/codenames.h"

#include <algorithm>

namespace {

const QString kFlightLog = QStringLiteral(" from flightLog");

struct NameJoin
{
    const char *expression;
    const char *table;
    const char *alias;
    const char *tableCode;
    const char *code;
};

// Each name column joins its code table: the first row that holds the flight's code, or none.
const NameJoin kNameJoins[] = {
    {"airlineName", "airlines", "", "iataCode", "fltAirline"},
    {"f.cityName", "airports", "f", "airportCode", "fromCity"},
    {"t.cityName", "airports", "t", "airportCode", "toCity"},
    {"aircraftType", "aircraft", "", "iataAircraftCode", "aircraftCode"},
    {"className", "classes", "", "class", "fltClass"},
};

// The flight log's code columns: grouped and sorted by the code rule, so that one code stored in
// different cases makes one group and sorts as one.
bool isCode(const QString &expression)
{
    static const QStringList codes = {QStringLiteral("fltAirline"), QStringLiteral("fromCity"), QStringLiteral("toCity"),
                                      QStringLiteral("fltClass"), QStringLiteral("aircraftCode")};
    return codes.contains(expression);
}

QString grouped(const QString &expression)
{
    return isCode(expression) ? expression + CodeRule::collate : expression;
}

// A code column in the order of the code rule, d the direction.
QString codeOrder(const char *column, const QString &d)
{
    return QLatin1String(column) + CodeRule::collate + QLatin1Char(' ') + d;
}

// The sort items: the first key's order-by text and the second key's addition, d the direction.
struct SortKey
{
    const char *item;
    QString (*first)(const QString &d);
    QString (*second)(const QString &d);
};

const SortKey kSortKeys[] = {
    {"Flight Date", [](const QString &d) { return " order by fltDate " + d + ", fromScheduled " + d; },
     [](const QString &d) { return ", fltDate " + d + ", fromScheduled " + d; }},
    {"Airline", [](const QString &d) { return " order by " + codeOrder("fltAirline", d); },
     [](const QString &d) { return ", " + codeOrder("fltAirline", d); }},
    {"Class", [](const QString &d) { return " order by " + codeOrder("fltClass", d); },
     [](const QString &d) { return ", " + codeOrder("fltClass", d); }},
    {"From City", [](const QString &d) { return " order by " + codeOrder("fromCity", d); },
     [](const QString &d) { return ", " + codeOrder("fromCity", d); }},
    {"To City", [](const QString &d) { return " order by " + codeOrder("toCity", d); },
     [](const QString &d) { return ", " + codeOrder("toCity", d); }},
    {"Aircraft Type", [](const QString &d) { return " order by " + codeOrder("aircraftCode", d); },
     [](const QString &d) { return ", " + codeOrder("aircraftCode", d); }},
    {"Flight Miles", [](const QString &d) { return " order by fltMiles " + d; },
     [](const QString &d) { return ", fltMiles " + d; }},
    {"Frequent Flyer Miles", [](const QString &d) { return " order by ffMiles " + d; },
     [](const QString &d) { return ",  ffMiles " + d; }},
};

const SortKey *sortKey(const QString &item)
{
    for (const SortKey &key : kSortKeys)
        if (item.compare(QLatin1String(key.item), Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool isChosen(const QString &heading)
{
    return heading != QLatin1String(" ") && !heading.isEmpty() && !same(heading, "Count");
}

// A period bound: "" when the field is empty, nullopt when it names no date.
std::optional<QString> periodBound(const QString &text, const QDate &today)
{
    if (text.isEmpty())
        return QString();
    const std::optional<QDate> date = SQLDateFunctions::cvtDate(text, today);
    if (!date)
        return std::nullopt;
    return DateForms::sqlDate(*date);
}

} // namespace

QString ReportStatement::totalStatement(const QString &column) const
{
    // A name's join gives each flight one row and the conditions name only the flight log's columns:
    // the flights the report selects are those of the flight log alone.
    return QStringLiteral("select sum(") + column + QStringLiteral(")") + kFlightLog + whereText;
}

bool isCodeTableName(const QString &expression)
{
    return std::any_of(std::begin(kNameJoins), std::end(kNameJoins),
                       [&](const NameJoin &join) { return expression == QLatin1String(join.expression); });
}

QString ReportStatement::runStatement() const
{
    // A unary plus leaves the value and its collation as they are, but no index can give its order.
    const QLatin1String orderWord(" order by "), byDate(" order by fltDate ");
    QString run = statement();
    if (orderBy.startsWith(byDate))
        run.insert(run.size() - orderBy.size() + orderWord.size(), QLatin1Char('+'));
    return run;
}

ReportStatement buildReportStatement(const ReportPage &page)
{
    ReportStatement s;
    s.headings = page.headings;
    const int columns = int(page.headings.size());
    s.columnExpressions = QStringList(columns + 1, QString());
    s.fromList = kFlightLog;
    QString where;
    QStringList grouping;

    // Column scan.
    for (int i = 0; i < columns; ++i) {
        if (same(s.headings[i], "Count"))
            s.headings[i] = QStringLiteral(" ");
        if (!isChosen(s.headings[i]))
            continue;
        ++s.chosenCount;
        const QString expression = ReportCaptions::lookup(page.dictionary, s.headings[i]);
        s.columnExpressions[i] = expression;
        s.selectList += expression;
        grouping << grouped(expression);
        // A name chosen in several columns joins its table once: a second join of the same name
        // would make its columns ambiguous.
        for (const NameJoin &join : kNameJoins) {
            if (expression != QLatin1String(join.expression))
                continue;
            const QString joined = CodeNames::join(QLatin1String(join.table), QLatin1String(join.alias),
                                                   {QLatin1String(join.tableCode)}, QLatin1String(join.code));
            if (!s.fromList.contains(joined))
                s.fromList += joined;
        }
        s.selectList += QLatin1Char(',');
    }
    if (s.columnExpressions.join(QString()).remove(QLatin1Char(' ')).isEmpty()) {
        s.outcome = ReportStatement::NoColumns;
        return s;
    }

    // A period bound that names no date stops the report before anything else changes.
    const std::optional<QString> start = page.specificPeriod ? periodBound(page.startDate, page.today) : QString();
    if (!start) {
        s.outcome = ReportStatement::BadStartDate;
        return s;
    }
    const std::optional<QString> end = page.specificPeriod ? periodBound(page.endDate, page.today) : QString();
    if (!end) {
        s.outcome = ReportStatement::BadEndDate;
        return s;
    }

    // The count goes into the first column left free, never over a chosen one: with none free
    // there is nowhere to put it, and the report says so instead of running a broken statement.
    if (page.countIt && s.chosenCount >= columns) {
        s.outcome = ReportStatement::NoFreeColumn;
        return s;
    }
    QString groupingList;
    if (page.countIt) {
        for (int i = 0; i < columns && s.countColumn < 0; ++i)
            if (!isChosen(s.headings[i]))
                s.countColumn = i;
        s.headings[s.countColumn] = QStringLiteral("Count");
        s.columnExpressions[s.countColumn] = QStringLiteral("Count");
        groupingList = grouping.join(QLatin1Char(','));
        s.selectList += QStringLiteral("count(*)");
        s.groupBy = QStringLiteral(" group by ") + groupingList;
    }
    if (s.selectList.endsWith(QLatin1Char(',')))
        s.selectList.chop(1);

    // Period: empty bounds (and a period switched off) add nothing.
    if (!start->isEmpty())
        where += QStringLiteral("fltDate >= '") + *start + QStringLiteral("' and ");
    if (!end->isEmpty())
        where += QStringLiteral("fltDate <= '") + *end + QStringLiteral("' and ");

    // Code lists: each code a quoted literal, its quotes doubled. Codes are stored as they were typed
    // or imported, so a code matches by the code rule ("ba, IB" finds the flights of BA, ba and IB).
    const std::pair<const char *, const QString *> codeLists[] = {{"fltAirline", &page.airlines},
                                                                  {"fromCity", &page.fromCities},
                                                                  {"toCity", &page.toCities},
                                                                  {"fltClass", &page.classes},
                                                                  {"aircraftCode", &page.aircraft}};
    for (const auto &[column, text] : codeLists)
        if (!text->isEmpty())
            where += CodeRule::in(QLatin1String(column)) + SQLTextFunctions::multiQuote(*text) + QStringLiteral(") and ");

    if (where.right(4).compare(QLatin1String("and "), Qt::CaseInsensitive) == 0)
        where.chop(4);
    if (!where.isEmpty())
        s.whereText = QStringLiteral(" where ") + where;

    // Order.
    if (page.countIt) {
        s.orderBy = QStringLiteral(" order by ") + groupingList;
    } else {
        QString d = same(page.sortDir1, "Descending") ? QStringLiteral(" desc ") : QStringLiteral("asc");
        if (const SortKey *key = sortKey(page.sortBy1))
            s.orderBy = key->first(d);
        if (page.sortBy2 != QLatin1String("---------")) {
            d = same(page.sortDir2, "Descending") ? QStringLiteral(" desc ") : QString();
            if (const SortKey *key = sortKey(page.sortBy2))
                s.orderBy += key->second(d);
        }
    }
    return s;
}

QString reportBuildMessage(ReportStatement::Outcome outcome)
{
    switch (outcome) {
    case ReportStatement::NoColumns:
        return QStringLiteral("You must select some flightLog table columns in the header of the report list to create a "
                              "report.\n\nNo columns selected to report.");
    case ReportStatement::BadStartDate:
        return QStringLiteral("Error\n\nStart Date is not a valid date.");
    case ReportStatement::BadEndDate:
        return QStringLiteral("Error\n\nEnd Date is not a valid date.");
    case ReportStatement::NoFreeColumn:
        return QStringLiteral("Count needs a free column.\n\nEvery column of the report list is chosen: set one "
                              "column's heading to the blank item to make room for the count.");
    case ReportStatement::Ok:
        break;
    }
    return QString();
}
