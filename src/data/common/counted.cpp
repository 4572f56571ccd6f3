/*
 * Only exactly 1 takes the singular word; 0 gives "0 flights".
 */
#include "data/common/counted.h"

#include <QLocale>

QString counted(qint64 count, QStringView one, QStringView many)
{
    QString text = QLocale().toString(count) + QLatin1Char(' ');
    text += count == 1 ? one : many;
    return text;
}
