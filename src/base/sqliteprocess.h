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

// Makes the settings: the sorter's pages in memory (kSortPages), and a page cache that takes no
// block of pages up front (a block that would stay until its connection closes, even once its
// pages were given back). Once SQLite has started this fails with SQLITE_MISUSE and changes nothing.
Outcome apply();

// Makes the settings on the first call in the process and gives that call's outcome on every call.
// Both the loading of the program and every opening of a Database call it, so the settings are in
// place before the first connection. A failure is written once as a warning: the program goes on
// with SQLite's defaults, which cost memory, never correctness.
const Outcome &configure();

} // namespace SqliteProcess
