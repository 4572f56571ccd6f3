#include "data/flights/milescount.h"

#include "base/valstr.h"

#include <cmath>

namespace MilesCount {

double read(QByteArrayView utf8)
{
    // Plain digits, the common case, need no copy.
    if (!utf8.isEmpty() && utf8.size() <= 15) {
        qint64 value = 0;
        qsizetype k = 0;
        for (; k < utf8.size() && utf8[k] >= '0' && utf8[k] <= '9'; ++k)
            value = value * 10 + (utf8[k] - '0');
        if (k == utf8.size())
            return double(value);
    }
    // Only the characters a number can be made of matter, and only up to the first that is
    // none of them: Val reads no further. A number is read from its first 400 characters, so
    // that a huge field costs no copy of itself.
    constexpr qsizetype kLongest = 400;
    QByteArray head;
    qsizetype i = 0;
    while (i < utf8.size() && (utf8[i] == ' ' || utf8[i] == '\t' || utf8[i] == ','))
        ++i;
    for (; i < utf8.size() && head.size() < kLongest; ++i) {
        const char c = utf8[i];
        if (c == ',')
            continue;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            break;
        head += c;
    }
    return Val(QString::fromLatin1(head));
}

QVariant value(QByteArrayView utf8)
{
    const double miles = read(utf8);
    if (std::trunc(miles) == miles && std::abs(miles) < 9.2e18)
        return qint64(miles);
    return miles;
}

qint64 flown(double distance)
{
    // A distance is at most half the earth's circumference; anything else is no distance.
    if (!std::isfinite(distance) || std::abs(distance) > 1e15)
        return 0;
    return std::llround(distance);
}

} // namespace MilesCount
