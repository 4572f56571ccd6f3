#include "helpers/sqldatefunctions.h"

#include "core/vexa.h"
#include "platform/dateforms.h"
#include "platform/valstr.h"

#include <QRegularExpression>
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
    // Hours before the first colon, two digits of minutes after it. Without a colon the whole
    // text would be the hour, which is never a valid one at these lengths.
    const qsizetype colon = s.indexOf(u':');
    if (colon < 0)
        return QString();
    const QString hourText = s.left(colon);
    const qsizetype minutesAt = colon + 1;
    const QString minuteText = s.mid(minutesAt, 2);
    if (hourText.size() > 2 || !allDigits(hourText) || minuteText.size() != 2 || !allDigits(minuteText))
        return QString();

    // After the minutes: optional seconds, then an optional suffix, perhaps after one blank.
    static const QRegularExpression rest(QStringLiteral("^(?::\\d\\d)? ?(A|AM|A\\.M\\.|P|PM|P\\.M\\.)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = rest.match(s.mid(minutesAt + 2));
    if (!m.hasMatch() || (m.captured(1).isEmpty() && s.endsWith(u' ')))
        return QString();
    const QChar suffix = m.captured(1).isEmpty() ? QChar() : m.captured(1).at(0).toUpper();

    int hour = int(Val(hourText));
    const int minutes = int(Val(minuteText));
    if (suffix == u'A') {
        if (hour == 12)
            hour = 0;
        else if (hour < 1 || hour > 11)
            return QString();
    } else if (suffix == u'P') {
        if (hour != 12)
            hour += 12;
    }
    if (hour > 23 || minutes > 59)
        return QString();
    return Format(hour, QStringLiteral("00")) + u':' + Format(minutes, QStringLiteral("00")) + QStringLiteral(":00");
}

} // namespace SQLDateFunctions
