/*
 * Builds the bodies of SQL string literals. reQuote doubles single quotes; multiQuote splits on
 * commas, strips spaces and quotes each item through reQuote.
 */
#include "data/common/sqltextfunctions.h"

#include <QStringList>

namespace SQLTextFunctions {

QString reQuote(const QString &s)
{
    QString out = s;
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

QString multiQuote(const QString &s)
{
    QStringList items = s.split(u',');
    for (QString &item : items) {
        item.remove(u' ');
        item = u'\'' + reQuote(item) + u'\'';
    }
    return items.join(u',');
}

} // namespace SQLTextFunctions
