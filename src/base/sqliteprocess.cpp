#include "base/sqliteprocess.h"

#include <QtGlobal>

#include <sqlite3.h>

namespace SqliteProcess {

namespace {

Outcome failure(const char *setting, int code)
{
    return {code, QStringLiteral("SQLite did not take the setting %1: %2")
                      .arg(QLatin1String(setting), QString::fromUtf8(sqlite3_errstr(code)))};
}

} // namespace

// SQLite's own allocator, wrapped: on a thread with a ThreadMemoryLimit each block is counted by
// the size the allocator gives it, and a block that would take the limit past its most is refused.
struct CountedMemory
{
    static inline sqlite3_mem_methods system = {};
    static inline thread_local ThreadMemoryLimit *limit = nullptr;

    static bool admits(ThreadMemoryLimit *on, qint64 bytes)
    {
        if (on->m_used + bytes <= on->m_most)
            return true;
        on->m_reached = true;
        return false;
    }

    static void *allocate(int bytes)
    {
        ThreadMemoryLimit *on = limit;
        if (on && !admits(on, bytes))
            return nullptr;
        void *block = system.xMalloc(bytes);
        if (on && block)
            on->m_used += system.xSize(block);
        return block;
    }

    static void free(void *block)
    {
        if (ThreadMemoryLimit *on = limit)
            on->m_used -= system.xSize(block);
        system.xFree(block);
    }

    static void *reallocate(void *block, int bytes)
    {
        ThreadMemoryLimit *on = limit;
        if (!on)
            return system.xRealloc(block, bytes);
        const int before = system.xSize(block);
        if (bytes > before && !admits(on, bytes - before))
            return nullptr;
        void *moved = system.xRealloc(block, bytes);
        if (moved)
            on->m_used += system.xSize(moved) - before;
        return moved;
    }

    static int size(void *block) { return system.xSize(block); }
    static int roundUp(int bytes) { return system.xRoundup(bytes); }
    static int init(void *) { return system.xInit(system.pAppData); }
    static void shutdown(void *) { system.xShutdown(system.pAppData); }

    static int install()
    {
        if (system.xMalloc)
            return SQLITE_OK;
        sqlite3_mem_methods own = {};
        if (const int rc = sqlite3_config(SQLITE_CONFIG_GETMALLOC, &own); rc != SQLITE_OK)
            return rc;
        // SQLite allocates nothing before it starts, so the methods wrapped are in place first.
        system = own;
        static const sqlite3_mem_methods counted = {allocate, free, reallocate, size, roundUp, init, shutdown, nullptr};
        const int rc = sqlite3_config(SQLITE_CONFIG_MALLOC, &counted);
        if (rc != SQLITE_OK)
            system = {};
        return rc;
    }
};

ThreadMemoryLimit::ThreadMemoryLimit(qint64 most) : m_most(most), m_outer(CountedMemory::limit)
{
    CountedMemory::limit = this;
}

ThreadMemoryLimit::~ThreadMemoryLimit()
{
    CountedMemory::limit = m_outer;
}

bool ThreadMemoryLimit::take(qint64 bytes)
{
    if (!CountedMemory::admits(this, bytes))
        return false;
    m_used += bytes;
    return true;
}

Outcome apply()
{
    if (const int rc = sqlite3_config(SQLITE_CONFIG_PMASZ, unsigned(kSortPages)); rc != SQLITE_OK)
        return failure("SQLITE_CONFIG_PMASZ", rc);
    if (const int rc = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); rc != SQLITE_OK)
        return failure("SQLITE_CONFIG_PAGECACHE", rc);
    if (const int rc = CountedMemory::install(); rc != SQLITE_OK)
        return failure("SQLITE_CONFIG_MALLOC", rc);
    return {};
}

const Outcome &configure()
{
    static const Outcome outcome = [] {
        Outcome first = apply();
        if (!first.ok())
            qWarning("%s", qPrintable(first.message));
        return first;
    }();
    return outcome;
}

namespace {

// Made as the program loads: a program may start SQLite on its own before it opens a Database.
[[maybe_unused]] const bool configuredOnLoad = configure().ok();

} // namespace

} // namespace SqliteProcess
