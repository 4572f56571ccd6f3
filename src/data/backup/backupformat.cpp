#include "data/backup/backupformat.h"

#include "base/valstr.h"

#include <cmath>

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
