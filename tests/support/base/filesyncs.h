#pragma once

#include <functional>

class Database;
struct sqlite3_file;
struct sqlite3_io_methods;

// While it lives, calls each at every sync of the connection's database file (not of its journal),
// before the sync runs: whoever syncs it, SQLite itself or code that reaches the file. One at a time.
class FileSyncs
{
public:
    FileSyncs(Database &db, std::function<void()> each);
    ~FileSyncs();
    FileSyncs(const FileSyncs &) = delete;
    FileSyncs &operator=(const FileSyncs &) = delete;

private:
    static int synced(sqlite3_file *file, int flags);
    Database &m_db;
    sqlite3_file *m_file = nullptr;
    const sqlite3_io_methods *m_original = nullptr;
    std::function<void()> m_each;
};
