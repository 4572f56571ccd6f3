/*
 * Reads the date fields of an import into SQL dates. cvtDate tries the locale forms, then a fixed
 * SQL form. applyCentury moves a year that lies too far ahead back a century, and accepted limits
 * the year range. DateReader caches that outcome per field text, and departureDate and arrivalDate
 * turn it into the stored value plus log messages.
 */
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
    // indexOf finds the first hyphen, so "2009-02-15" passes and "20-9-02-15" fails.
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

QDate applyCentury(const QDate &date, int currentYear)
{
    // With currentYear 2024, a parsed 2068 becomes 1968, while 2025 is kept as is.
    return date.year() > currentYear + 1 ? date.addYears(-100) : date;
}

bool accepted(const QDate &date, int currentYear)
{
    // A date in the year after currentYear is kept by applyCentury but still refused here.
    return date.year() >= 1920 && date.year() <= currentYear;
}

const DateReader::Date &DateReader::read(QByteArrayView utf8)
{
    // The key borrows the caller's bytes only for the look-up. The insertion below copies them,
    // since the view need not outlive the call.
    const QByteArray key = QByteArray::fromRawData(utf8.data(), utf8.size());
    const auto known = m_read.constFind(key);
    if (known != m_read.constEnd())
        return *known;
    Date date;
    if (const std::optional<QDate> d = cvtDate(QString::fromUtf8(utf8))) {
        date.read = true;
        const QDate century = applyCentury(*d, m_currentYear);
        date.accepted = accepted(century, m_currentYear);
        if (date.accepted)
            date.sql = DateForms::sqlDate(century).toLatin1();
    }
    // A date is a short text; anything long is read each time rather than kept.
    if (utf8.size() > 64) {
        // The reference returned for a long text stays valid only until the next long text is
        // read.
        m_scratch = date;
        return m_scratch;
    }
    return *m_read.insert(QByteArray(utf8.data(), utf8.size()), date);
}

std::optional<QByteArray> departureDate(DateReader &dates, QByteArrayView field, QStringList &log)
{
    if (field.isEmpty()) {
        log << QStringLiteral("  : Blank date. Not allowed. Date assigned as ") + kBlankDate;
        // kBlankDate is stored for a blank field, whereas a date that is not accepted skips the
        // whole line.
        return kBlankDate.toLatin1();
    }
    const DateReader::Date &date = dates.read(field);
    if (date.accepted)
        return date.sql;
    const QString text = QString::fromUtf8(field);
    // A text that read as a date but fell outside the accepted years gets only the second message.
    if (!date.read)
        log << QStringLiteral("  : Invalid date format. Could not convert. Date assigned as ") + text;
    log << QStringLiteral("  : Suspected non-flightlog record will not be imported ") + text;
    return std::nullopt;
}

QByteArray arrivalDate(DateReader &dates, bool checked, QByteArrayView field, const QByteArray &departure, QStringList &log)
{
    if (!checked || field.isEmpty())
        return departure;
    const DateReader::Date &date = dates.read(field);
    if (date.accepted)
        return date.sql;
    const QString shown = QString::fromLatin1(departure);
    if (!date.read)
        log << QStringLiteral("  : Invalid date format. Could not convert. Date assigned as ") + shown;
    log << QStringLiteral("  : Suspected bad date. Will be assigned as departure date ") + shown;
    return departure;
}

} // namespace ImportDates
