#include "fulldiskconnections.h"

#include <QtGlobal>

#include <mutex>
#include <sqlite3.h>

namespace {

// The default file system wrapped: its files keep their own methods but the write, in a copy per
// set of methods (a file system gives few).
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_full;
bool g_active = false;

struct Methods
{
    const sqlite3_io_methods *original = nullptr;
    sqlite3_io_methods full{};
};
Methods g_methods[8];
std::mutex g_lock;

const sqlite3_io_methods *originalOf(const sqlite3_io_methods *full)
{
    const std::lock_guard locked(g_lock);
    for (const Methods &m : g_methods)
        if (&m.full == full)
            return m.original;
    qFatal("FullDiskForNewConnections: a file of unknown methods");
}

int fullWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    const sqlite3_io_methods *original = originalOf(file->pMethods);
    sqlite3_int64 size = 0;
    if (const int rc = original->xFileSize(file, &size); rc != SQLITE_OK)
        return rc;
    if (offset + amount > size)
        return SQLITE_FULL;
    return original->xWrite(file, data, amount, offset);
}

const sqlite3_io_methods *fullMethods(const sqlite3_io_methods *original)
{
    const std::lock_guard locked(g_lock);
    for (Methods &m : g_methods) {
        if (m.original == original)
            return &m.full;
        if (!m.original) {
            m.original = original;
            m.full = *original;
            m.full.xWrite = &fullWrite;
            return &m.full;
        }
    }
    qFatal("FullDiskForNewConnections: too many kinds of file");
}

int fullOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_real->xOpen(g_real, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods)
        file->pMethods = fullMethods(file->pMethods);
    return rc;
}

} // namespace

FullDiskForNewConnections::FullDiskForNewConnections()
{
    Q_ASSERT(!g_active);
    g_active = true;
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real)
        qFatal("FullDiskForNewConnections: no file system");
    g_full = *g_real;
    g_full.zName = "vexa-full-disk";
    g_full.pNext = nullptr;
    g_full.xOpen = &fullOpen;
    if (sqlite3_vfs_register(&g_full, 1) != SQLITE_OK)
        qFatal("FullDiskForNewConnections: the file system cannot be registered");
}

FullDiskForNewConnections::~FullDiskForNewConnections()
{
    // Connections still open keep it, and the file system it wraps; those opened from now on get
    // the default again.
    sqlite3_vfs_unregister(&g_full);
    g_active = false;
}
