/*
 * Builds the SQL text of a left join that ties each flight to at most one row of a code table. One
 * subquery per code column picks the first matching rowid, and coalesce tries the columns in the
 * order given.
 */
#include "data/reports/codenames.h"

#include "data/common/coderule.h"

namespace CodeNames {

QString join(const QString &table, const QString &alias, const QStringList &tableCodes, const QString &flightCode)
{
    const QString code = QStringLiteral("flightLog.") + flightCode;
    QStringList firstRows;
    // The test against '' makes an empty flight code match no row, so that the join reads NULL.
    for (const QString &column : tableCodes)
        firstRows << QStringLiteral("(select rowid from ") + table + QStringLiteral(" where ") + CodeRule::equal(column, code)
                         + QStringLiteral(" and ") + code + QStringLiteral(" <> '' order by rowid limit 1)");
    const QString first = firstRows.size() == 1
                              ? firstRows.constFirst()
                              : QStringLiteral("coalesce(") + firstRows.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString name = alias.isEmpty() ? table : alias;
    return QStringLiteral(" left join ") + table + (alias.isEmpty() ? QString() : QLatin1Char(' ') + alias)
           + QStringLiteral(" on ") + name + QStringLiteral(".rowid = ") + first;
}

} // namespace CodeNames
