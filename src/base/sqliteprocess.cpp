#include "base/sqliteprocess.h"

#include <QtGlobal>
#include <atomic>
#include <climits>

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
// Every block starts with a tag, out of SQLite's sight, that names the limit that admitted it and
// the bytes that limit counts for it; freed, the block lowers only that limit's count, and only on
// the thread where that limit runs. Memory made before a limit, under an ended one or on another
// thread so never takes a limit's count below what it admitted.
struct CountedMemory
{
    struct Tag
    {
        quint64 limit;   // the serial of the limit that admitted the block; 0 for none
        qint64 admitted; // the block's bytes that limit counts
    };
    // A multiple of 8, so that the block SQLite sees keeps the alignment the allocator gave.
    static constexpr int kTagBytes = int(sizeof(Tag));
    static_assert(kTagBytes % 8 == 0);

    static inline sqlite3_mem_methods system = {};
    static inline thread_local ThreadMemoryLimit *limit = nullptr;
    static inline std::atomic<quint64> serials = 0;

    static Tag *tagOf(void *block) { return static_cast<Tag *>(block) - 1; }

    static bool admits(ThreadMemoryLimit *on, qint64 bytes)
    {
        if (on->m_used + bytes <= on->m_most)
            return true;
        on->m_reached = true;
        return false;
    }

    // The limit that admitted the tag's block, when it still runs on this thread.
    static ThreadMemoryLimit *admitter(const Tag *tag)
    {
        for (ThreadMemoryLimit *on = limit; on && tag->limit; on = on->m_outer)
            if (on->m_serial == tag->limit)
                return on;
        return nullptr;
    }

    static void *allocate(int bytes)
    {
        if (bytes > INT_MAX - kTagBytes)
            return nullptr;
        ThreadMemoryLimit *on = limit;
        if (on && !admits(on, qint64(bytes) + kTagBytes))
            return nullptr;
        auto *tag = static_cast<Tag *>(system.xMalloc(bytes + kTagBytes));
        if (!tag)
            return nullptr;
        *tag = on ? Tag{on->m_serial, system.xSize(tag)} : Tag{0, 0};
        if (on)
            on->m_used += tag->admitted;
        return tag + 1;
    }

    static void free(void *block)
    {
        Tag *tag = tagOf(block);
        if (ThreadMemoryLimit *by = admitter(tag))
            by->m_used -= tag->admitted;
        system.xFree(tag);
    }

    static void *reallocate(void *block, int bytes)
    {
        if (bytes > INT_MAX - kTagBytes)
            return nullptr;
        Tag *tag = tagOf(block);
        ThreadMemoryLimit *on = limit;
        if (!on) {
            auto *moved = static_cast<Tag *>(system.xRealloc(tag, bytes + kTagBytes));
            return moved ? moved + 1 : nullptr;
        }
        const qint64 before = system.xSize(tag);
        if (qint64(bytes) + kTagBytes > before && !admits(on, qint64(bytes) + kTagBytes - before))
            return nullptr;
        ThreadMemoryLimit *by = admitter(tag);
        auto *moved = static_cast<Tag *>(system.xRealloc(tag, bytes + kTagBytes));
        if (!moved)
            return nullptr;
        const qint64 change = system.xSize(moved) - before;
        if (change > 0 && by != on) {
            // The growth is this limit's; what the block held before stays with whoever counted it.
            *moved = {on->m_serial, change};
            on->m_used += change;
        } else if (by) {
            // A block that shrinks gives back no more than its limit counted for it.
            const qint64 admitted = qMax<qint64>(0, moved->admitted + change);
            by->m_used += admitted - moved->admitted;
            moved->admitted = admitted;
        }
        return moved + 1;
    }

    static int size(void *block) { return system.xSize(tagOf(block)) - kTagBytes; }
    static int roundUp(int bytes) { return bytes > INT_MAX - kTagBytes ? bytes : system.xRoundup(bytes + kTagBytes) - kTagBytes; }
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

ThreadMemoryLimit::ThreadMemoryLimit(qint64 most)
    : m_most(most), m_serial(++CountedMemory::serials), m_outer(CountedMemory::limit)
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
