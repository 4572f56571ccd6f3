/*
 * Turns typed or imported text into the dates and times the flight log stores. cvtDate tries the
 * locale forms through readWithCenturyRule, then an SQL date read by SQLStringToDate and read
 * again through the same rule. Both readTime forms trim their own kind of blanks and wrap what is
 * left in a small type whose size() and operator[] give char16_t values. The template readTrimmed
 * therefore parses QString text and UTF-8 bytes with one body of code. timeToSQLTime maps the
 * reading's kind onto the import's three results.
 */
#include "data/common/sqldatefunctions.h"

#include "base/dateforms.h"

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
    // A four-digit year from 1900 to 2099 is kept as written; any other year past the limit moves
    // back, so with today in 2026 a year 2045 read from "45" becomes 1945.
    const bool typedAsIs = !twoDigitYear && d->year() >= 1900 && d->year() <= 2099;
    // The limit is today's year plus fifteen: in 2026 a year 2042 not typed as-is becomes 1942,
    // while 2041 stays.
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
        // The SQL date is written out in the abbreviated locale form and read again through the
        // century rule; when that text does not read back, the SQL date is returned unchanged.
        if (auto d = readWithCenturyRule(DateForms::abbreviatedDate(*sql), today))
            return d;
        return sql;
    }
    return std::nullopt;
}

std::optional<QDate> SQLStringToDate(const QString &s)
{
    // Only blanks around the whole text are trimmed; a blank inside a field fails allDigits, so
    // "2024- 3-05" is no date.
    const QStringList fields = s.trimmed().split(u'-');
    if (fields.size() != 3 || !allDigits(fields[0]) || !allDigits(fields[1]) || !allDigits(fields[2]))
        return std::nullopt;
    // "202-03-05" and "2024-003-05" are refused here even though every field is digits.
    if ((fields[0].size() != 4 && fields[0].size() != 2) || fields[1].size() > 2 || fields[2].size() > 2)
        return std::nullopt;
    int year = fields[0].toInt();
    // Two digits always give the 2000s here: "99-12-31" is 2099-12-31.
    if (fields[0].size() == 2)
        year += 2000;
    const QDate d(year, fields[1].toInt(), fields[2].toInt());
    // QDate refuses impossible days, so "2023-02-29" gives nullopt rather than a rolled-over date.
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

namespace {

// A time text of either character width, its blanks around already taken off.
template <typename Text>
TimeReading readTrimmed(const Text &t)
{
    // Every failure below returns this value, while a default TimeReading means no time at all.
    TimeReading unreadable;
    unreadable.kind = TimeReading::Kind::Unreadable;
    auto at = [&t](qsizetype i) { return t[i]; };
    auto upper = [&at](qsizetype i) {
        const char16_t c = at(i);
        return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    };
    auto digit = [&at](qsizetype i) { return at(i) >= u'0' && at(i) <= u'9'; };
    // number does not check its digits; it is called only on positions that digit() or the
    // colon-pattern loop has already checked.
    auto number = [&at](qsizetype i, qsizetype n) {
        int v = 0;
        for (qsizetype k = 0; k < n; ++k)
            v = v * 10 + (at(i + k) - u'0');
        return v;
    };

    qsizetype n = t.size();
    // Empty text after trimming counts as no time, not as unreadable.
    if (n == 0)
        return TimeReading();
    // The longest time is "hh:mm:ss P.M.": a longer text is no time, however long it is.
    if (n > 16)
        return unreadable;
    if (n == 4 && upper(0) == u'N' && upper(1) == u'U' && upper(2) == u'L' && upper(3) == u'L')
        return TimeReading();

    // The suffix, longest form first.
    enum { None, Morning, Afternoon } half = None;
    auto endsWith = [&](const char16_t *suffix, qsizetype len) {
        if (n < len)
            return false;
        for (qsizetype k = 0; k < len; ++k)
            if (upper(n - len + k) != suffix[k])
                return false;
        return true;
    };
    struct Suffix
    {
        const char16_t *text;
        qsizetype length;
        bool morning;
    };
    static constexpr Suffix kSuffixes[] = {{u"A.M.", 4, true}, {u"P.M.", 4, false}, {u"AM", 2, true},
                                           {u"PM", 2, false},  {u"A", 1, true},     {u"P", 1, false}};
    // Only the first matching suffix is removed, together with the blanks before it. For example,
    // "2:05 p.m." loses "p.m." and its blank, leaving "2:05" (n = 4) and an afternoon half.
    for (const Suffix &suffix : kSuffixes) {
        if (endsWith(suffix.text, suffix.length)) {
            half = suffix.morning ? Morning : Afternoon;
            n -= suffix.length;
            while (n > 0 && at(n - 1) == u' ')
                --n;
            break;
        }
    }

    TimeReading r;
    r.kind = TimeReading::Kind::Time;
    // Four bare digits are HHMM: "1405" gives 14:05. "2:05" also has four characters but fails the
    // digit test and goes to the colon branch.
    if (n == 4 && digit(0) && digit(1) && digit(2) && digit(3)) {
        r.hour = number(0, 2);
        r.minute = number(2, 2);
    } else {
        // h:mm, hh:mm, h:mm:ss, hh:mm:ss
        const qsizetype h = n >= 2 && at(1) == u':' ? 1 : 2;
        if (n != h + 3 && n != h + 6)
            return unreadable;
        for (qsizetype k = 0; k < n; ++k) {
            const bool colon = k == h || k == h + 3;
            if (colon ? at(k) != u':' : !digit(k))
                return unreadable;
        }
        r.hour = number(0, h);
        r.minute = number(h + 1, 2);
        if (n == h + 6)
            r.second = number(h + 4, 2);
    }
    // "12:30 AM" gives hour 0, "9 AM"-style hours 1 to 11 stay, and "0:30 AM" or "13:00 AM" are
    // unreadable.
    if (half == Morning) {
        if (r.hour == 12)
            r.hour = 0;
        else if (r.hour < 1 || r.hour > 11)
            return unreadable;
    } else if (half == Afternoon) {
        // "12:15 PM" stays 12, "0:15 PM" gives 12:15 and "1:00 PM" gives 13:00; "13:00 PM" is
        // unreadable.
        if (r.hour > 12)
            return unreadable;
        if (r.hour != 12)
            r.hour += 12;
    }
    // Without a suffix only this check bounds the numbers, so "24:00" and "9:60" are unreadable.
    if (r.hour > 23 || r.minute > 59 || r.second > 59)
        return unreadable;
    return r;
}

bool isBlank(char16_t c)
{
    // 0x00A0 is the no-break space, counted as a blank like space and tab.
    return c == u' ' || c == u'\t' || c == 0x00A0;
}

QString twoDigits(int v)
{
    // Correct only for 0 to 99: 7 gives "07".
    return QString(QChar(u'0' + v / 10)) + QChar(u'0' + v % 10);
}

} // namespace

QString TimeReading::sqlTime(bool keepSeconds) const
{
    return twoDigits(hour) + u':' + twoDigits(minute) + u':' + twoDigits(keepSeconds ? second : 0);
}

TimeReading readTime(QStringView s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(s[end - 1].unicode()))
        --end;
    struct Chars
    {
        QStringView v;
        qsizetype size() const { return v.size(); }
        char16_t operator[](qsizetype i) const { return v[i].unicode(); }
    };
    // The wrapper hands readTrimmed each UTF-16 code unit as a char16_t.
    return readTrimmed(Chars{s.sliced(begin, end - begin)});
}

TimeReading readTime(QByteArrayView utf8)
{
    // Only ASCII can make a time; a no-break space (C2 A0) around it counts as a blank.
    auto blankAt = [&utf8](qsizetype i, qsizetype end, bool fromEnd) -> qsizetype {
        if (!fromEnd) {
            if (utf8[i] == ' ' || utf8[i] == '\t')
                return 1;
            // The i + 1 < end test keeps a lone C2 as the last byte from being read past.
            return i + 1 < end && uchar(utf8[i]) == 0xC2 && uchar(utf8[i + 1]) == 0xA0 ? 2 : 0;
        }
        if (utf8[end - 1] == ' ' || utf8[end - 1] == '\t')
            return 1;
        return end - 2 >= i && uchar(utf8[end - 2]) == 0xC2 && uchar(utf8[end - 1]) == 0xA0 ? 2 : 0;
    };
    qsizetype begin = 0, end = utf8.size();
    while (begin < end) {
        const qsizetype n = blankAt(begin, end, false);
        if (n == 0)
            break;
        begin += n;
    }
    while (end > begin) {
        const qsizetype n = blankAt(begin, end, true);
        if (n == 0)
            break;
        end -= n;
    }
    const QByteArrayView trimmed = utf8.sliced(begin, end - begin);
    // A byte above 127 makes no time (read as a char16_t it would be no digit, colon or letter).
    struct Bytes
    {
        QByteArrayView v;
        qsizetype size() const { return v.size(); }
        char16_t operator[](qsizetype i) const { return char16_t(uchar(v[i])); }
    };
    return readTrimmed(Bytes{trimmed});
}

QString timeToSQLTime(const QString &s)
{
    const TimeReading r = readTime(s);
    switch (r.kind) {
    case TimeReading::Kind::NoTime:
        return QStringLiteral("NULL");
    case TimeReading::Kind::Unreadable:
        return QString();
    case TimeReading::Kind::Time:
        break;
    }
    return r.sqlTime(false);
}

} // namespace SQLDateFunctions
