/*
 * Chooses the default clock format from how the system locale writes the given time in its short
 * form.
 */
#include "data/common/timeformat.h"

#include <QLocale>

QString defaultTimeFormat(const QTime &now)
{
    const QString shortTime = QLocale().toString(now, QLocale::ShortFormat);
    const QString last = shortTime.right(1).toUpper();
    return !last.isEmpty() && QStringLiteral("M.AP").contains(last) ? QStringLiteral("12") : QStringLiteral("24");
}
