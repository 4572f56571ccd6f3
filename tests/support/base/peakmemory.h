#pragma once

#include <QtGlobal>

// The first number of the line of /proc/self/status that starts with `field` ("VmHWM:",
// "Threads:"); -1 when it cannot be read.
qint64 processStatusNumber(const char *field);

// The process's peak resident memory, for tests that bound what a long line or field costs.
namespace PeakMemory {

// Starts a new peak from the memory in use now; false when the system does not allow it.
bool reset();
// The peak since the last reset, in bytes; -1 when it cannot be read.
qint64 bytes();

} // namespace PeakMemory

// Reports the growth against the size of what was read and checks that it stays within three
// times that size. AddressSanitizer keeps freed blocks in quarantine, so under it the figure says
// nothing of the program and the check is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define VEXA_VERIFY_PEAK_GROWTH(growth, size, what)                                                                              \
    do {                                                                                                                         \
        qInfo("peak memory grew by %.1f times the " what, double(growth) / (size));                                              \
        QSKIP("peak memory is not measured under AddressSanitizer");                                                             \
    } while (false)
#else
#define VEXA_VERIFY_PEAK_GROWTH(growth, size, what)                                                                              \
    do {                                                                                                                         \
        qInfo("peak memory grew by %.1f times the " what, double(growth) / (size));                                              \
        QVERIFY2((growth) <= 3 * (size), qPrintable(QString("grew by %1 MB").arg((growth) >> 20)));                              \
    } while (false)
#endif
