#pragma once

#include <QString>

class Database;

// The read-only connections that reports and free queries run on, beside the application's own,
// so that a window keeps painting while they run and nothing run on them can change the log.
namespace ReadConnection {

// The page cache in KB the log is read through: the code tables and indexes a report joins take
// about 600 KB; the flight log itself passes through it.
inline constexpr int kPageCacheKb = 768;

// The longest value, and row, a free query may build or read: 100 MB. Every value the windows
// store (a flight's or a code's remarks of tens of MB, with the rest of its row) reads in full,
// while a query that builds a value of a gigabyte stops at once with SQLITE_TOOBIG instead of
// taking the machine's memory. SQLite counts a value's bytes, and a row's when it sorts rows.
inline constexpr int kQueryValueBytes = 100'000'000;

enum class Use {
    // A report, whose rows SQLite often sorts: the log is attached as "log" to an empty database
    // whose small pages keep the sorter's runs in memory small (sortPageBytes), and whose own page
    // cache is a few pages.
    Report,
    // A statement typed on the query page: the log itself is the main database, so that the user's
    // unqualified names and pragmas reach it. Its values are limited to kQueryValueBytes.
    Query,
};

// Opens db read-only on databaseFile for its use: opened with extension loading off and the schema
// guarded, then each pragma and the attach in turn. True when every step succeeded; otherwise false
// with db closed and its errorMessage() SQLite's text for the step that failed.
bool open(Database &db, const QString &databaseFile, Use use);

// The page size of a report connection's empty database, whose pages the sorter keeps in memory
// before it writes a sorted run to a temporary file: about a 5,000th of the log file, a power of
// two between 1024 and 4096 bytes.
int sortPageBytes(qint64 logFileBytes);

} // namespace ReadConnection
