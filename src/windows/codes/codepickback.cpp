/*
 * Joins a code onto a comma list: "A" with "B" gives "A,B", and "A," with "B" also gives "A,B".
 */
#include "windows/codes/codepickback.h"

namespace CodePickBack {

QString appendCode(const QString &list, const QString &code)
{
    if (list.isEmpty() || list.endsWith(QLatin1Char(',')))
        return list + code;
    return list + QLatin1Char(',') + code;
}

} // namespace CodePickBack
