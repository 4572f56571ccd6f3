#pragma once

#include <QString>

// The settings SQLite takes for the whole process rather than for one connection. SQLite accepts
// them only before it starts (sqlite3_initialize, which the first connection calls) and refuses
// them afterwards, so they are made once, as the program loads and before any connection opens.
namespace SqliteProcess {

// A sort keeps at least this many pages of its connection's main database in memory before it
// writes a sorted run to a temporary file (SQLite's own default is 250). A connection with a small
// page cache, as the reports' have, then holds little more than its rows; one with a larger cache
// sorts in as much memory as that cache, as before.
inline constexpr int kSortPages = 64;

struct Outcome
{
    int code = 0;    // SQLite's result code of the first setting that failed; 0 (SQLITE_OK) for none
    QString message; // what failed, and SQLite's text for the code; empty when nothing failed
    bool ok() const { return code == 0; }
};

// Makes the settings: the sorter's pages in memory (kSortPages), a page cache that takes no block
// of pages up front (a block that would stay until its connection closes, even once its pages were
// given back), and SQLite's allocations counted for ThreadMemoryLimit. Once SQLite has started this
// fails with SQLITE_MISUSE and changes nothing.
Outcome apply();

// Makes the settings on the first call in the process and gives that call's outcome on every call.
// Both the loading of the program and every opening of a Database call it, so the settings are in
// place before the first connection. A failure is written once as a warning: the program goes on
// with SQLite's defaults, which cost memory, never correctness.
const Outcome &configure();

// Bounds the memory that work on one thread takes through SQLite, such as a statement typed by the
// user, without touching any other thread's connections (SQLite's own heap limits hold for the whole
// process). While it lives, SQLite's allocations on the thread that made it count against `most`
// bytes, less those of them that thread frees meanwhile, and so does what the caller counts itself
// (the rows it copies out of the statement): an allocation, or a block's growth, that would take the
// total past `most` fails, and the statement that asked for it ends with SQLITE_NOMEM. Memory made
// before the limit started, or under another limit, lowers its count by nothing when freed: the
// count never falls below what the limit admitted and still lives. Nothing is counted when SQLite
// started before the settings were made (configure() then says so).
class ThreadMemoryLimit
{
public:
    explicit ThreadMemoryLimit(qint64 most);
    ~ThreadMemoryLimit();
    ThreadMemoryLimit(const ThreadMemoryLimit &) = delete;
    ThreadMemoryLimit &operator=(const ThreadMemoryLimit &) = delete;

    qint64 most() const { return m_most; }
    // The bytes counted so far: SQLite's, since this limit was made, and the caller's.
    qint64 used() const { return m_used; }
    // Counts memory the caller takes; false, counting nothing, when it would take the total past most().
    bool take(qint64 bytes);
    // True once an allocation or a take() was refused.
    bool reached() const { return m_reached; }

private:
    friend struct CountedMemory;
    qint64 m_most;
    qint64 m_used = 0;
    bool m_reached = false;
    quint64 m_serial;           // names this limit in the blocks it admits, never reused in the process
    ThreadMemoryLimit *m_outer; // the limit this one stands in for on its thread, until it ends
};

} // namespace SqliteProcess
