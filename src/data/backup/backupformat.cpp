#include "data/backup/backupformat.h"

#include "base/valstr.h"

#include <charconv>
#include <cmath>

namespace {

// A field that holds a plain decimal, the shape the backups write: spaces and tabs, an optional
// sign, digits with at most one "." among them, spaces and tabs, and nothing else. Val and
// QString::toDouble both read such a field as std::from_chars reads its digits.
struct PlainDecimal
{
    QByteArrayView number; // the sign ("+" left out) and the digits; empty when the field has another shape
    qsizetype integerDigits = 0;
    qsizetype decimals = 0;

    double value() const
    {
        double v = 0.0;
        std::from_chars(number.data(), number.data() + number.size(), v);
        return v;
    }
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

PlainDecimal plainDecimal(QByteArrayView field)
{
    // A longer field is read the slow way. Up to 300 bytes a plain decimal is 0 or between 1e-300
    // and 1e300 (no overflow, no underflow, which toDouble refuses), and numberHead keeps it whole.
    if (field.size() > 300)
        return {};
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n && isBlank(field[i]))
        ++i;
    qsizetype start = i;
    if (i < n && (field[i] == '+' || field[i] == '-'))
        ++i;
    if (start < n && field[start] == '+') // from_chars takes no "+"
        start = i;
    PlainDecimal d;
    const qsizetype integer = i;
    while (i < n && isDigit(field[i]))
        ++i;
    d.integerDigits = i - integer;
    if (i < n && field[i] == '.') {
        const qsizetype fraction = ++i;
        while (i < n && isDigit(field[i]))
            ++i;
        d.decimals = i - fraction;
    }
    const qsizetype end = i;
    while (i < n && isBlank(field[i]))
        ++i;
    if (i < n || d.integerDigits + d.decimals == 0)
        return {};
    d.number = field.sliced(start, end - start);
    return d;
}

} // namespace

namespace BackupFormat {

QByteArrayView airportName(QByteArrayView field)
{
    if (field.startsWith(kNameSeparator))
        return field.sliced(kNameSeparator.size());
    const qsizetype first = field.indexOf(kNameSeparator);
    if (first < 0)
        return field;
    const QByteArrayView rest = field.sliced(first + kNameSeparator.size());
    const qsizetype next = rest.indexOf(kNameSeparator);
    return next < 0 ? rest : rest.first(next);
}

QString numberHead(QByteArrayView field)
{
    // Past 400 characters no digit changes a value that is rounded to six decimals, or one that
    // is infinite already.
    return QString::fromUtf8(field.first(std::min<qsizetype>(field.size(), 400)));
}

double number(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::Double:
        return stored.toDouble();
    case QMetaType::LongLong:
    case QMetaType::Int:
        return double(stored.toLongLong());
    case QMetaType::QByteArray:
        return Val(QString::fromUtf8(stored.toByteArray()));
    default:
        return stored.isNull() ? 0.0 : Val(stored.toString());
    }
}

QString numberText(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::Double:
        return Str(stored.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(stored.toLongLong());
    default:
        return stored.isNull() ? QString() : stored.toString();
    }
}

bool isNumeric(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

bool isNumericField(QByteArrayView field)
{
    return !plainDecimal(field).number.isEmpty() || isNumeric(numberHead(field));
}

double maskedNumber(QByteArrayView field, const QString &mask)
{
    const qsizetype point = mask.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : mask.size() - point - 1;
    // Below 1e9 a double lies within 2^-24 of the decimal it was read from: no more decimals than
    // the mask shows, Format writes that decimal again, and reading it back gives the same double
    // (a zero as +0: Format shows no minus sign on it).
    const PlainDecimal d = plainDecimal(field);
    if (!d.number.isEmpty() && d.decimals <= decimals && d.integerDigits <= 9) {
        const double v = d.value();
        return v == 0.0 ? 0.0 : v;
    }
    return Val(Format(Val(numberHead(field)), mask));
}

qsizetype characterBytes(QByteArrayView bytes, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype started = 0; i < bytes.size(); ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80 && ++started > count)
            break;
    }
    return i;
}

} // namespace BackupFormat
