/*
 * Reads the process's peak resident memory from /proc/self/status and resets it through
 * /proc/self/clear_refs.
 */
#include "peakmemory.h"

#include <QFile>

qint64 processStatusNumber(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

namespace PeakMemory {

bool reset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

qint64 bytes()
{
    const qint64 kb = processStatusNumber("VmHWM:");
    // The status file gives kB, so 1234 becomes 1263616 bytes.
    return kb < 0 ? -1 : kb * 1024;
}

} // namespace PeakMemory
