#include "helpers/sqldatefunctions.h"

#include "core/vexa.h"
#include "platform/dateforms.h"
#include "platform/valstr.h"

#include <QStringList>

#include <algorithm>

namespace SQLDateFunctions {

namespace {

// The locale parse and the century rule, without the SQL-date fallback.
std::optional<QDate> readWithCenturyRule(const QString &s, const QDate &today)
{
    bool twoDigitYear = false;
    std::optional<QDate> d = DateForms::parseDate(s, &twoDigitYear);
    if (!d)
        return std::nullopt;
    const bool typedAsIs = !twoDigitYear && d->year() >= 1900 && d->year() <= 2099;
    if (d->year() > today.year() + 15 && !typedAsIs && today.year() < 2075)
        d = d->addYears(-100);
    return d;
}

bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<QDate> cvtDate(const QString &s, const QDate &today)
{
    if (auto d = readWithCenturyRule(s, today))
        return d;
    // One fallback: an SQL date in a looser form, normalised through the abbreviated date.
    if (auto sql = SQLStringToDate(s)) {
        if (auto d = readWithCenturyRule(DateForms::abbreviatedDate(*sql), today))
            return d;
        return sql;
    }
    return std::nullopt;
}

std::optional<QDate> cvtDate(const QString &s)
{
    const QDate today = App() ? App()->clock().today() : QDate::currentDate();
    return cvtDate(s, today);
}

std::optional<QDate> SQLStringToDate(const QString &s)
{
    const QStringList fields = s.trimmed().split(u'-');
    if (fields.size() != 3 || !allDigits(fields[0]) || !allDigits(fields[1]) || !allDigits(fields[2]))
        return std::nullopt;
    if ((fields[0].size() != 4 && fields[0].size() != 2) || fields[1].size() > 2 || fields[2].size() > 2)
        return std::nullopt;
    int year = fields[0].toInt();
    if (fields[0].size() == 2)
        year += 2000;
    const QDate d(year, fields[1].toInt(), fields[2].toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString timeToSQLTime(const QString &s)
{
    if (s.isEmpty() || s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    switch (s.size()) {
    case 4: case 5: case 7: case 8: case 10: case 13:
        break;
    default:
        return QString();
    }
    // The hour is the number before the first colon, the minutes the two characters after it;
    // without a colon the whole text is the hour and its first two characters the minutes.
    const qsizetype colon = s.indexOf(u':');
    int hour = int(Val(colon < 0 ? s : s.left(colon)));
    const int minutes = int(Val(colon < 0 ? s.left(2) : s.mid(colon + 1, 2)));

    const QString upper = s.toUpper();
    auto endsIn = [&upper](const char *a, const char *b, const char *c) {
        return upper.endsWith(QLatin1String(a)) || upper.endsWith(QLatin1String(b)) || upper.endsWith(QLatin1String(c));
    };
    if (endsIn("A", "AM", "A.M.")) {
        if (hour == 12)
            hour = 0;
        else if (hour < 1 || hour > 11)
            return QString();
    } else if (endsIn("P", "PM", "P.M.")) {
        if (hour != 12)
            hour += 12;
    }
    // No time outside 00:00 to 23:59 is produced: the caller stores none instead.
    if (hour < 0 || hour > 23 || minutes < 0 || minutes > 59)
        return QString();
    return Format(hour, QStringLiteral("00")) + u':' + Format(minutes, QStringLiteral("00")) + QStringLiteral(":00");
}

} // namespace SQLDateFunctions
