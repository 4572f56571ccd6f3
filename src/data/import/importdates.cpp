#include "data/import/importdates.h"

#include "base/dateforms.h"
#include "base/valstr.h"
#include "data/common/messagequote.h"

#include <QLocale>
#include <QStringList>

namespace ImportDates {

namespace {

const QString kBlankDate = QStringLiteral("2999-01-01");

// An SQL date as the import reads it when the locale forms do not: ten characters, hyphens as
// the 5th and 8th, each part read as the whole number its digits begin with (ValInt): a "." or
// an exponent ends it, so "2E90-04-03" is in the year 2, not in a year no int holds.
std::optional<QDate> sqlFormDate(const QString &text)
{
    if (text.size() != 10 || text.indexOf(u'-') != 4 || text.at(7) != u'-')
        return std::nullopt;
    const QStringView view(text);
    const int year = ValInt(view.sliced(0, 4));
    const int month = ValInt(view.sliced(5, 2));
    const int day = ValInt(view.sliced(8, 2));
    if (year <= 0 || year >= 3000 || month <= 0 || month >= 13 || day <= 0 || day >= 32)
        return std::nullopt;
    const QDate date(year, month, day);
    // A day beyond the end of its month (2009-02-30) is no date.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a number of minDigits to maxDigits digits at pos that no further digit follows.
int readNumber(QByteArrayView s, qsizetype &pos, int minDigits, int maxDigits)
{
    qsizetype end = pos;
    int value = 0;
    while (end < s.size() && end - pos < maxDigits && isDigit(s[end]))
        value = value * 10 + (s[end++] - '0');
    if (end - pos < minDigits || (end < s.size() && isDigit(s[end])))
        return -1;
    pos = end;
    return value;
}

struct Numbers
{
    int year = -1, month = -1, day = -1;
};

// "yyyy-m-d": four digits, then one or two for the month and for the day.
std::optional<Numbers> sqlNumbers(QByteArrayView s)
{
    Numbers n;
    qsizetype pos = 0;
    if ((n.year = readNumber(s, pos, 4, 4)) < 0 || pos >= s.size() || s[pos++] != '-' || (n.month = readNumber(s, pos, 1, 2)) < 0
        || pos >= s.size() || s[pos++] != '-' || (n.day = readNumber(s, pos, 1, 2)) < 0 || pos != s.size())
        return std::nullopt;
    return n;
}

// The longest text a date form takes in UTF-8, blanks around it aside: a long form with weekday
// and month names runs to 136 bytes in the longest locale; this leaves a wide margin.
constexpr qsizetype kLongestDate = 1024;

// Whether the UTF-8 bytes are one blank character, as QString::trimmed sees one.
bool isBlank(QByteArrayView utf8)
{
    if (utf8.size() == 1)
        return utf8[0] == ' ' || (utf8[0] >= '\t' && utf8[0] <= '\r');
    const QString decoded = QString::fromUtf8(utf8);
    return decoded.size() == 1 && decoded.front().isSpace();
}

// The bytes of a text without the blanks around it, found one character at a time from each end,
// so that a long field is never decoded whole.
QByteArrayView withoutBlanks(QByteArrayView s)
{
    auto sequence = [](uchar lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; };
    qsizetype begin = 0;
    while (begin < s.size()) {
        const qsizetype n = sequence(uchar(s[begin]));
        if (begin + n > s.size() || !isBlank(s.sliced(begin, n)))
            break;
        begin += n;
    }
    qsizetype end = s.size();
    while (end > begin) {
        qsizetype start = end - 1;
        while (start > begin && end - start < 4 && (uchar(s[start]) & 0xC0) == 0x80)
            --start;
        if (!isBlank(s.sliced(start, end - start)))
            break;
        end = start;
    }
    return s.sliced(begin, end - begin);
}

// cvtDate of UTF-8 text. The locale's forms ignore blanks around a date, and beyond them no form
// is longer than kLongestDate: a longer text is no date, read without being decoded.
std::optional<QDate> cvtUtf8Date(QByteArrayView utf8, bool *twoDigitYear)
{
    if (utf8.size() <= kLongestDate)
        return cvtDate(QString::fromUtf8(utf8), twoDigitYear);
    // The SQL form's ten characters are far shorter than this: only the locale's forms remain.
    const QByteArrayView core = withoutBlanks(utf8);
    if (core.size() > kLongestDate) {
        if (twoDigitYear)
            *twoDigitYear = false;
        return std::nullopt;
    }
    return DateForms::parseDate(QString::fromUtf8(core), twoDigitYear);
}

} // namespace

QuickDates::QuickDates()
{
    const QLocale locale;
    if (locale.zeroDigit() != QLatin1String("0"))
        return;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::vector<Part> parts;
    QString literal;
    auto endLiteral = [&] {
        if (!literal.isEmpty())
            parts.push_back({0, literal.toUtf8()});
        literal.clear();
    };
    QString fields;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            // Names, a field twice, or two fields with nothing between them: not read by hand.
            if ((c != u'y' && j - i > 2) || fields.contains(c) || (literal.isEmpty() && !parts.empty()))
                return;
            endLiteral();
            fields += c;
            parts.push_back({char(c.unicode()), {}});
            i = j;
        } else if (c.isLetter() || c == u'\'' || c.isSpace()) {
            return;
        } else {
            literal += c;
            ++i;
        }
    }
    endLiteral();
    if (fields.size() == 3)
        m_shortForm = std::move(parts);
}

std::optional<QDate> QuickDates::read(QByteArrayView s, bool *twoDigitYear) const
{
    if (twoDigitYear)
        *twoDigitYear = false;
    // Blanks or other characters at either end are left to the locale's parser.
    if (s.isEmpty() || !isDigit(s.front()) || uchar(s.back()) <= 0x20 || uchar(s.back()) >= 0x80)
        return std::nullopt;
    auto date = [](const Numbers &n) -> std::optional<QDate> {
        const QDate d(n.year, n.month, n.day);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    };
    if (const auto n = sqlNumbers(s))
        return date(*n);
    if (m_shortForm.empty())
        return std::nullopt;
    // The short form with a two-digit year (20yy), then with a four-digit one.
    for (const int yearDigits : {2, 4}) {
        Numbers n;
        qsizetype pos = 0;
        bool fits = true;
        for (const Part &part : m_shortForm) {
            if (part.field == 0) {
                fits = s.sliced(pos).startsWith(part.literal);
                pos += part.literal.size();
            } else {
                int &value = part.field == 'd' ? n.day : part.field == 'M' ? n.month : n.year;
                value = part.field == 'y' ? readNumber(s, pos, yearDigits, yearDigits) : readNumber(s, pos, 1, 2);
                fits = value >= 0;
            }
            if (!fits)
                break;
        }
        if (!fits || pos != s.size())
            continue;
        if (yearDigits == 2) {
            n.year += 2000;
            if (twoDigitYear)
                *twoDigitYear = true;
        }
        // The locale's parser reads years from 1000 on by the same rule; earlier ones are left to it.
        else if (n.year < 1000)
            return std::nullopt;
        return date(n);
    }
    return std::nullopt;
}

std::optional<QDate> cvtDate(const QString &text, bool *twoDigitYear)
{
    if (const auto date = DateForms::parseDate(text, twoDigitYear))
        return date;
    // The SQL form has its year in full.
    return sqlFormDate(text);
}

QDate applyCentury(const QDate &date, int currentYear)
{
    return date.year() > currentYear + 1 ? date.addYears(-100) : date;
}

bool accepted(const QDate &date, int currentYear)
{
    return date.year() >= 1920 && date.year() <= currentYear;
}

const DateReader::Date &DateReader::read(QByteArrayView utf8)
{
    if (m_last && utf8 == *m_lastKey)
        return *m_last;
    const QByteArray key = QByteArray::fromRawData(utf8.data(), utf8.size());
    if (const auto known = m_read.constFind(key); known != m_read.constEnd())
        return remember(known);
    Date date;
    bool twoDigitYear = false;
    std::optional<QDate> read = m_quick.read(utf8, &twoDigitYear);
    if (!read)
        read = cvtUtf8Date(utf8, &twoDigitYear);
    if (read) {
        date.read = true;
        // A year written in full is the year the file means, whatever its century.
        const QDate century = twoDigitYear ? applyCentury(*read, m_currentYear) : *read;
        date.accepted = accepted(century, m_currentYear);
        if (date.accepted) {
            // The SQL form; an accepted year has four digits.
            const int y = century.year(), m = century.month(), d = century.day();
            const char sql[] = {char('0' + y / 1000),
                                char('0' + y / 100 % 10),
                                char('0' + y / 10 % 10),
                                char('0' + y % 10),
                                '-',
                                char('0' + m / 10),
                                char('0' + m % 10),
                                '-',
                                char('0' + d / 10),
                                char('0' + d % 10)};
            date.sql = QByteArray(sql, sizeof sql);
        }
    }
    // A date is a short text; anything long is read each time rather than kept.
    if (utf8.size() > 64) {
        m_scratch = date;
        return m_scratch;
    }
    return remember(m_read.insert(QByteArray(utf8.data(), utf8.size()), date));
}

const DateReader::Date &DateReader::remember(QHash<QByteArray, Date>::const_iterator entry)
{
    m_lastKey = &entry.key();
    m_last = &entry.value();
    return *m_last;
}

std::optional<QByteArray> departureDate(DateReader &dates, QByteArrayView field, QStringList &log)
{
    if (field.isEmpty()) {
        log << QStringLiteral("  : Blank date. Not allowed. Date assigned as ") + kBlankDate;
        return kBlankDate.toLatin1();
    }
    const DateReader::Date &date = dates.read(field);
    if (date.accepted)
        return date.sql;
    const QString text = MessageQuote::quoted(field);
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
