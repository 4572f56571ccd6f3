/*
 * Converts time values into SQL literals, backup text and list text, handling a NULL field
 * separately in each.
 */
#include "data/common/databasefieldextensions.h"

#include "data/common/sqltextfunctions.h"

namespace databaseFieldExtensions {

QString timeQuote(const QString &s)
{
    if (s.isEmpty() || s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    return u'\'' + SQLTextFunctions::reQuote(s) + u'\'';
}

QString timeValue(const DatabaseField &f)
{
    return f.isNull() ? QStringLiteral("NULL") : f.stringValue();
}

QString timeFormatted(const DatabaseField &f)
{
    // A stored "13:45:00" is shown as "13:45".
    return f.isNull() ? QString() : f.stringValue().left(5);
}

} // namespace databaseFieldExtensions
