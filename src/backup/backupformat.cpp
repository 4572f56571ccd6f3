/*
 * Converts between backup file lines and field values. Lines split into byte views of their
 * fields, and values are escaped so that each one stays in one field on one line. Stored database
 * values are turned into numbers or number text.
 */
#include "backup/backupformat.h"

#include "platform/valstr.h"

#include <cmath>

namespace BackupFormat {

namespace {
constexpr QChar kLineSeparator = QChar(0x2028);
constexpr QChar kTab = u'\t';
} // namespace

QByteArrayView airportName(QByteArrayView field)
{
    // A name that itself holds ": " is written with ": " in front, so everything after the leading
    // separator is the name: ": A: B" gives "A: B".
    if (field.startsWith(kNameSeparator))
        return field.sliced(kNameSeparator.size());
    const qsizetype first = field.indexOf(kNameSeparator);
    if (first < 0)
        return field;
    const QByteArrayView rest = field.sliced(first + kNameSeparator.size());
    const qsizetype next = rest.indexOf(kNameSeparator);
    // "City: Airport" gives "Airport", and "A: B: C" gives "B".
    return next < 0 ? rest : rest.first(next);
}

void splitFields(QByteArrayView line, FieldViews &fields)
{
    fields.clear();
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf('\t', start);
        // Each tab ends a field, so "a\t\tb" gives three views with an empty middle one. A
        // trailing tab gives an empty last field, and an empty line gives one empty field.
        fields.append(line.sliced(start, (tab < 0 ? line.size() : tab) - start));
        if (tab < 0)
            return;
        start = tab + 1;
    }
}

QString numberHead(QByteArrayView field)
{
    // Past 400 characters no digit changes a value that is rounded to six decimals, or one that
    // is infinite already.
    return QString::fromUtf8(field.first(std::min<qsizetype>(field.size(), 400)));
}

QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value.at(i);
        if (c == kTab) {
            out += u' ';
        } else if (c == u'\r') {
            out += kLineSeparator;
            // A CR followed by LF gives one U+2028, not two.
            if (i + 1 < n && value.at(i + 1) == u'\n')
                ++i; // CRLF is one line end
        } else if (c == u'\n') {
            out += kLineSeparator;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList splitLine(const QString &line)
{
    if (!line.contains(kLineSeparator))
        return line.split(kTab);
    QString text = line;
    text.replace(kLineSeparator, u'\n');
    return text.split(kTab);
}

QString joinFields(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += kTab;
        line += escapeValue(fields.at(i));
    }
    return line;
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
        // Text and other types go through Val, which takes the leading number; a null value gives
        // 0 without reaching Val.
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
        // Integers get plain digits with no fraction; doubles are written by Str.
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

} // namespace BackupFormat
