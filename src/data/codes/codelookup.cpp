#include "data/codes/codelookup.h"

#include "data/codes/codetables.h"
#include "data/common/coderule.h"

namespace CodeLookup {

namespace {

// The code tables' code columns: "is" matches them by the code rule.
bool isCodeColumn(const QString &column)
{
    for (const CodeTable table : codeTables()) {
        const CodeColumn *c = codeTableInfo(table).column(column);
        if (c && c->code)
            return true;
    }
    return false;
}

} // namespace

QString columnFor(const QList<Column> &columns, const QString &caption)
{
    for (const Column &c : columns)
        if (c.caption.compare(caption, Qt::CaseInsensitive) == 0)
            return c.column;
    return QString();
}

Statement build(const Texts &texts, const QString &itemText, const QString &conditionText, const QString &sortText,
                const QString &value)
{
    Statement s;
    const QString programError = QStringLiteral("Program Error\n\n");
    const QString column = columnFor(texts.lookupItems, itemText);
    if (column.isEmpty()) {
        s.error = programError + texts.itemError + itemText;
        return s;
    }
    const QString sortColumn = columnFor(texts.sortItems, sortText);
    if (sortColumn.isEmpty()) {
        s.error = programError + texts.sortError + sortText;
        return s;
    }
    QString condition;
    QString pattern;
    const QString cond = conditionText.toLower();
    if (cond == QLatin1String("is")) {
        condition = isCodeColumn(column) ? QStringLiteral(" = ?") + CodeRule::collate : QStringLiteral(" = ?");
        pattern = value;
    } else if (cond == QLatin1String("contains")) {
        condition = QStringLiteral(" like ?");
        pattern = QLatin1Char('%') + value + QLatin1Char('%');
    } else if (cond == QLatin1String("begins with")) {
        condition = QStringLiteral(" like ?");
        pattern = value + QLatin1Char('%');
    } else if (cond == QLatin1String("ends with")) {
        condition = QStringLiteral(" like ?");
        pattern = QLatin1Char('%') + value;
    } else {
        s.error = programError + texts.conditionError + conditionText;
        return s;
    }
    s.mainQuery = texts.selectPrefix + column + condition;
    s.values = {pattern};
    s.orderClause = QStringLiteral(" order by ") + sortColumn;
    return s;
}

QString resortSql(const QString &mainQuery, const QString &column, bool descending)
{
    return mainQuery + QStringLiteral(" order by ") + column + (descending ? QStringLiteral(" desc") : QString());
}

} // namespace CodeLookup
