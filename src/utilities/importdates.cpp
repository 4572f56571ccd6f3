#include "utilities/importdates.h"

#include "platform/dateforms.h"
#include "platform/valstr.h"

#include <QStringList>

namespace ImportDates {

namespace {

const QString kBlankDate = QStringLiteral("2999-01-01");

// An SQL date as the import reads it when the locale forms do not: ten characters, hyphens as
// the 5th and 8th, each part read as its leading number.
std::optional<QDate> sqlFormDate(const QString &text)
{
    if (text.size() != 10 || text.indexOf(u'-') != 4 || text.at(7) != u'-')
        return std::nullopt;
    const int year = int(Val(text.mid(0, 4)));
    const int month = int(Val(text.mid(5, 2)));
    const int day = int(Val(text.mid(8, 2)));
    if (year <= 0 || year >= 3000 || month <= 0 || month >= 13 || day <= 0 || day >= 32)
        return std::nullopt;
    const QDate date(year, month, day);
    // A day beyond the end of its month (2009-02-30) is no date.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

std::optional<QDate> cvtDate(const QString &text)
{
    if (const auto date = DateForms::parseDate(text))
        return date;
    return sqlFormDate(text);
}

std::optional<QDate> DateReader::read(const QString &text)
{
    const auto known = m_read.constFind(text);
    if (known != m_read.constEnd())
        return *known;
    const std::optional<QDate> date = cvtDate(text);
    m_read.insert(text, date);
    return date;
}

QDate applyCentury(const QDate &date, int currentYear)
{
    return date.year() > currentYear + 1 ? date.addYears(-100) : date;
}

bool accepted(const QDate &date, int currentYear)
{
    return date.year() >= 1920 && date.year() <= currentYear;
}

std::optional<QString> departureDate(DateReader &dates, const QString &field, int currentYear, QStringList &log)
{
    if (field.isEmpty()) {
        log << QStringLiteral("  : Blank date. Not allowed. Date assigned as ") + kBlankDate;
        return kBlankDate;
    }
    std::optional<QDate> date = dates.read(field);
    if (!date)
        log << QStringLiteral("  : Invalid date format. Could not convert. Date assigned as ") + field;
    else
        date = applyCentury(*date, currentYear);
    if (!date || !accepted(*date, currentYear)) {
        log << QStringLiteral("  : Suspected non-flightlog record will not be imported ") + field;
        return std::nullopt;
    }
    return DateForms::sqlDate(*date);
}

QString arrivalDate(DateReader &dates, bool checked, const QString &field, const QString &departure, int currentYear,
                    QStringList &log)
{
    if (!checked || field.isEmpty())
        return departure;
    std::optional<QDate> date = dates.read(field);
    if (!date)
        log << QStringLiteral("  : Invalid date format. Could not convert. Date assigned as ") + departure;
    else
        date = applyCentury(*date, currentYear);
    if (!date || !accepted(*date, currentYear)) {
        log << QStringLiteral("  : Suspected bad date. Will be assigned as departure date ") + departure;
        return departure;
    }
    return DateForms::sqlDate(*date);
}

} // namespace ImportDates
