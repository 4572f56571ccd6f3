/*
 * Converts between numbers and text with "." as the decimal point. Val and ValInt scan a leading
 * number by hand, Str writes the shortest text that reads back as the same double, and Format
 * applies a number mask. Format splits the mask into sections and picks one by the value's sign.
 * It parses that section into prefix and suffix pieces plus placeholder counts, and formatSection
 * puts the rounded digits between the rendered pieces. Only the group separator is taken from
 * QLocale.
 */
#include "base/valstr.h"

#include <QLocale>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Scans by hand so that only the leading run that forms a number is read, then hands that run to
// std::from_chars; e.g. "  -1.5e3kg" scans "-1.5e3" and gives -1500.
double Val(const QString &s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    // digits counts integer and fraction digits together: "." or "-" alone gives 0, while ".5" and
    // "5." both read as numbers.
    qsizetype digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    // An exponent counts only when at least one digit follows it ("1e" reads as 1).
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j]))
                ++j;
            end = j;
        }
    }
    // The scanned text is plain ASCII: read it without the locale machinery of QString::toDouble,
    // which costs a lock per call in bulk loads.
    QByteArray ascii;
    ascii.reserve(end - start);
    // std::from_chars accepts a leading "-" but not "+", so every "+" is dropped (the exponent
    // reads the same without it): "+2.5e+3" is passed as "2.5e3" and gives 2500.
    for (qsizetype k = start; k < end; ++k)
        if (s[k] != u'+')
            ascii.append(char(s[k].unicode()));
    double v = 0.0;
    const auto [last, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    // A value too large for a double makes from_chars report result_out_of_range (e.g. "1e400"),
    // and that, like any other error, gives 0.
    return error == std::errc() && std::isfinite(v) ? v : 0.0;
}

int ValInt(QStringView s)
{
    // The value is clamped to the int maximum after each digit, so value * 10 + 9 stays well
    // within qint64 however many digits follow; a negative overflow gives -2147483647.
    constexpr qint64 kMost = std::numeric_limits<int>::max();
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    const bool negative = i < n && s[i] == u'-';
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qint64 value = 0;
    for (; i < n && isDigit(s[i]); ++i)
        value = std::min(value * 10 + (s[i].unicode() - u'0'), kMost);
    return int(negative ? -value : value);
}

QString Str(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0.0)
        return QStringLiteral("0"); // also for -0
    const double a = std::fabs(v);
    // With no precision given, std::to_chars writes the shortest text that reads back as v in the
    // chosen form, e.g. 0.1 as "0.1" and 1e21 as "1e+21".
    const auto format = (a >= 1e-5 && a < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, format);
    QString text = QString::fromLatin1(buf, result.ptr - buf);
    // Scientific form as "1e+21" / "1.5e-07", the way printf's %g writes exponents.
    const qsizetype e = text.indexOf(u'e');
    // The exponent is split off, its sign made explicit and its digits padded to two: a text
    // "1.5e-7" becomes "1.5e-07", while "1e+21" stays as it is.
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const QChar sign = exponent.startsWith(u'-') ? u'-' : u'+';
        if (exponent.startsWith(u'-') || exponent.startsWith(u'+'))
            exponent.remove(0, 1);
        if (exponent.size() < 2)
            exponent.prepend(u'0');
        text = text.left(e) + u'e' + sign + exponent;
    }
    return text;
}

namespace {

// One piece of text around the number: literal text, or a sign written only when it applies.
struct Piece
{
    enum Kind { Text, Minus, Plus } kind;
    QString text;
};

// One section of a mask, taken apart.
struct Section
{
    QVector<Piece> prefix;
    QVector<Piece> suffix;
    // Turns true at the first "0", "#" or "."; literal text and signs seen before it go to prefix,
    // those after it to suffix.
    bool hasNumber = false;
    bool group = false;
    bool percent = false;
    bool point = false;
    bool hasSign = false;
    int intMin = 0;  // integer placeholders from the first "0" on
    int fracMin = 0; // decimals up to the last "0"
    int fracMax = 0; // all decimal placeholders
};

// Splits the mask at ";" that are not escaped, keeping escapes in place.
QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // An escape keeps its backslash, so parseSection still reads the escaped character as
        // literal; "a\;b;c" gives the sections "a\;b" and "c", and ";" gives two empty ones.
        if (mask[i] == u'\\' && i + 1 < mask.size()) {
            current += mask[i];
            current += mask[++i];
        } else if (mask[i] == u';') {
            sections << current;
            current.clear();
        } else {
            current += mask[i];
        }
    }
    sections << current;
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    bool inFraction = false;
    bool seenZero = false;
    int intPlaceholders = 0;
    auto target = [&s]() -> QVector<Piece> & { return s.hasNumber ? s.suffix : s.prefix; };
    auto addText = [&](QChar c) {
        QVector<Piece> &pieces = target();
        if (!pieces.isEmpty() && pieces.last().kind == Piece::Text)
            pieces.last().text += c;
        else
            pieces.append({Piece::Text, QString(c)});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            if (i + 1 < text.size())
                addText(text[++i]);
        } else if (c == u'0' || c == u'#') {
            s.hasNumber = true;
            if (inFraction) {
                ++s.fracMax;
                // fracMin is raised to the running count at each "0", so "0.0#0#" gives fracMax 4
                // and fracMin 3: the "#" between two "0" is always shown too.
                if (c == u'0')
                    s.fracMin = s.fracMax;
            } else {
                ++intPlaceholders;
                if (c == u'0')
                    seenZero = true;
                // Once a "0" has been seen every later integer placeholder counts, so "#0#" gives
                // intMin 2.
                if (seenZero)
                    ++s.intMin;
            }
        } else if (c == u'.' && !s.point) {
            s.point = true;
            s.hasNumber = true;
            inFraction = true;
        } else if (c == u',' && s.hasNumber && !inFraction) {
            s.group = true;
        } else if (c == u',' && !s.hasNumber && i + 1 < text.size() && (text[i + 1] == u'#' || text[i + 1] == u'0')) {
            s.group = true; // a leading "," before the placeholders still asks for grouping
        } else if (c == u'-') {
            target().append({Piece::Minus, QString()});
            s.hasSign = true;
        } else if (c == u'+') {
            target().append({Piece::Plus, QString()});
            s.hasSign = true;
        } else if (c == u'%') {
            // The "%" both scales the value by 100 in formatSection and stays in place as literal
            // text.
            s.percent = true;
            addText(c);
        } else {
            addText(c);
        }
    }
    return s;
}

QString groupDigits(const QString &digits, const QString &separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit whose count of digits still to come is a multiple of
        // three: with ",", "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

QString render(const QVector<Piece> &pieces, bool negative)
{
    QString out;
    for (const Piece &p : pieces) {
        if (p.kind == Piece::Text)
            out += p.text;
        else if (negative)
            out += u'-';
        else if (p.kind == Piece::Plus)
            out += u'+';
    }
    return out;
}

QString formatSection(double v, const Section &s, bool autoSign)
{
    double a = std::fabs(v);
    if (s.percent)
        a *= 100.0;
    QString intPart;
    QString fraction;
    bool zero = true;
    if (s.hasNumber) {
        // Qt's fixed notation rounds the exact binary value, ties away from zero.
        const QString fixed = QString::number(a, 'f', s.fracMax);
        const qsizetype dot = fixed.indexOf(u'.');
        intPart = dot < 0 ? fixed : fixed.left(dot);
        fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
        zero = std::none_of(fixed.cbegin(), fixed.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
        // Trailing zeros go only down to fracMin: 2.5 with "0.0##" is rounded to "2.500" and shows
        // "2.5".
        while (fraction.size() > s.fracMin && fraction.endsWith(u'0'))
            fraction.chop(1);
        // Leading zeros are stripped and then padded back to intMin: 0.5 with "#.##" leaves the
        // integer part empty and gives ".5".
        while (intPart.startsWith(u'0'))
            intPart.remove(0, 1);
        while (intPart.size() < s.intMin)
            intPart.prepend(u'0');
        if (s.group)
            intPart = groupDigits(intPart, QLocale().groupSeparator());
    } else {
        zero = a == 0.0;
    }
    const bool negative = v < 0 && !zero;
    QString number = intPart;
    if (!fraction.isEmpty())
        number += u'.' + fraction;
    if (autoSign && negative)
        number.prepend(u'-');
    return render(s.prefix, negative) + number + render(s.suffix, negative);
}

} // namespace

QString Format(double v, const QString &mask)
{
    if (mask.isEmpty())
        return Str(v);
    if (std::isnan(v) || std::isinf(v))
        return Str(v);
    const QStringList sections = splitSections(mask);
    if (sections.size() == 1) {
        const Section s = parseSection(sections[0]);
        return formatSection(v, s, !s.hasSign);
    }
    QString chosen;
    // A negative value takes the second section, zero the third when there is one, and anything
    // else the first: "0;(0)" formats -5 as "(5)".
    if (v < 0)
        chosen = sections[1];
    else if (v == 0 && sections.size() >= 3)
        chosen = sections[2];
    else
        chosen = sections[0];
    if (chosen.isEmpty())
        return QString();
    return formatSection(v, parseSection(chosen), false);
}
