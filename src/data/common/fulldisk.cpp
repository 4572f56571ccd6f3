/*
 * Builds the pieces of a disk-full message, which a caller appends after the database's error: the
 * cause, then the request to free space.
 */
#include "data/common/fulldisk.h"

namespace FullDisk {

QString logDisk()
{
    return QStringLiteral("The disk that holds the flight log");
}

QString cause(const QString &disk, const QString &notDone)
{
    return QStringLiteral("\n\n") + disk + QStringLiteral(" is full: ") + notDone + QStringLiteral(". ");
}

QString freeSomeSpace(const QString &command)
{
    return QStringLiteral("Free some space on it, then ") + command + QStringLiteral(" again.");
}

} // namespace FullDisk
