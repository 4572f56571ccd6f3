/*
 * Turns a code window's look-up row into a SELECT with one bound value. request maps the popup
 * captions to columns and the condition text to a Condition, and records a "Program Error" message
 * for any unknown text; the private statement then appends the column, the comparison with its "?"
 * and the order clause to a SELECT prefix. build runs both with the window's own prefix, the
 * public statement with the table's lookupSelect, and resortSql re-orders a kept mainQuery.
 */
#include "data/codes/codelookup.h"

#include "data/common/coderule.h"

namespace CodeLookup {

namespace {

// The code tables' code columns: "is" matches them by the code rule.
bool isCodeColumn(const QString &column)
{
    // The name is checked against every code table's description, not only the request's, so a
    // column is compared by the code rule if any table marks it as a code.
    for (const CodeTable table : codeTables()) {
        const CodeColumn *c = codeTableInfo(table).column(column);
        if (c && c->code)
            return true;
    }
    return false;
}

QString orderClause(const QString &column, bool descending)
{
    return QStringLiteral(" order by ") + column + (descending ? QStringLiteral(" desc") : QString());
}

Statement statement(const QString &selectPrefix, const Request &request)
{
    // Only the value is bound; the column and sort column are spliced in as text, so they must
    // come from the captions' lists.
    QString condition = QStringLiteral(" like ?");
    QString pattern;
    switch (request.condition) {
    case Request::Condition::Is:
        // A code column gives " = ?" followed by the code rule's collation, while a column such as
        // category compares exactly.
        condition = isCodeColumn(request.column) ? QStringLiteral(" = ?") + CodeRule::collate : QStringLiteral(" = ?");
        pattern = request.value;
        break;
    case Request::Condition::Contains:
        pattern = QLatin1Char('%') + request.value + QLatin1Char('%');
        break;
    case Request::Condition::BeginsWith:
        pattern = request.value + QLatin1Char('%');
        break;
    case Request::Condition::EndsWith:
        pattern = QLatin1Char('%') + request.value;
        break;
    }
    Statement s;
    s.mainQuery = selectPrefix + request.column + condition;
    s.values = {pattern};
    s.orderClause = orderClause(request.sortColumn, request.descending);
    return s;
}

} // namespace

QString columnFor(const QList<Column> &columns, const QString &caption)
{
    // The first caption that matches wins, so "city" finds "City".
    for (const Column &c : columns)
        if (c.caption.compare(caption, Qt::CaseInsensitive) == 0)
            return c.column;
    return QString();
}

Asked request(const Texts &texts, CodeTable table, const QString &itemText, const QString &conditionText, const QString &sortText,
              const QString &value)
{
    Asked asked;
    Request &r = asked.request;
    r.table = table;
    r.value = value;
    const QString programError = QStringLiteral("Program Error\n\n");
    r.column = columnFor(texts.lookupItems, itemText);
    if (r.column.isEmpty()) {
        asked.error = programError + texts.itemError + itemText;
        return asked;
    }
    r.sortColumn = columnFor(texts.sortItems, sortText);
    if (r.sortColumn.isEmpty()) {
        asked.error = programError + texts.sortError + sortText;
        return asked;
    }
    // Lower-cased first, so "Begins With" matches. An unknown condition leaves the default
    // Contains in the request, but error is set and the request must not be listed.
    const QString cond = conditionText.toLower();
    if (cond == QLatin1String("is"))
        r.condition = Request::Condition::Is;
    else if (cond == QLatin1String("contains"))
        r.condition = Request::Condition::Contains;
    else if (cond == QLatin1String("begins with"))
        r.condition = Request::Condition::BeginsWith;
    else if (cond == QLatin1String("ends with"))
        r.condition = Request::Condition::EndsWith;
    else
        asked.error = programError + texts.conditionError + conditionText;
    return asked;
}

Statement statement(const Request &request)
{
    return statement(codeTableInfo(request.table).lookupSelect, request);
}

Statement build(const Texts &texts, const QString &itemText, const QString &conditionText, const QString &sortText,
                const QString &value)
{
    // The table is fixed to airports, but the private statement ignores it and uses
    // texts.selectPrefix.
    const Asked asked = request(texts, CodeTable::Airports, itemText, conditionText, sortText, value);
    if (!asked.error.isEmpty()) {
        Statement s;
        s.error = asked.error;
        return s;
    }
    return statement(texts.selectPrefix, asked.request);
}

// The caller binds the look-up's values again, for example mainQuery + " order by cityName desc".
QString resortSql(const QString &mainQuery, const QString &column, bool descending)
{
    return mainQuery + orderClause(column, descending);
}

} // namespace CodeLookup
