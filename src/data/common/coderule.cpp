/*
 * Builds the SQL fragments that put code comparisons under NOCASE, and the in-memory key that
 * matches them.
 */
#include "data/common/coderule.h"

namespace CodeRule {

QString equal(const QString &left, const QString &right)
{
    return left + QStringLiteral(" = ") + right + collate;
}

QString in(const QString &column, bool exclude)
{
    return column + collate + (exclude ? QStringLiteral(" not in (") : QStringLiteral(" in ("));
}

// For example, {"a","b"} gives "a collate nocase,b collate nocase".
QString ordered(const QStringList &expressions)
{
    QStringList collated;
    for (const QString &expression : expressions)
        collated << expression + collate;
    return collated.join(QLatin1Char(','));
}

QString key(const QString &code)
{
    QString folded = code;
    // Only a to z are shifted, by 32 to A to Z, the same letters NOCASE folds; "é" stays as it is.
    for (QChar &c : folded)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return folded;
}

} // namespace CodeRule
