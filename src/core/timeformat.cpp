/*
 * Picks the 12- or 24-hour setting from how the locale writes a short time.
 */
#include "core/timeformat.h"

#include "helpers/appservices.h"

#include <QLocale>

QString defaultTimeFormat()
{
    const QTime now = App() ? App()->clock().now().time() : QTime::currentTime();
    const QString shortTime = QLocale().toString(now, QLocale::ShortFormat);
    const QString last = shortTime.right(1).toUpper();
    // For example, "3:05 PM" ends in "M" and gives "12"; an empty short time gives "24".
    return !last.isEmpty() && QStringLiteral("M.AP").contains(last) ? QStringLiteral("12") : QStringLiteral("24");
}
