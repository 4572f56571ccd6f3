#pragma once

#include <functional>

class Database;

// Makes what a long transaction has already written to the database file durable while it runs, a
// little at a time. A commit waits until every page written to the file since the last sync is on
// the disk: after a whole table's rows that is a pause of its own (at 500,000 flights, 0.1 s on a
// quiet disk and several times that on a busy one), which syncs along the way cut to the last
// few pages. Syncing early never weakens the journal's protection: SQLite writes a page to the file
// only once the journal that can undo it is synced.
class WrittenPages
{
public:
    explicit WrittenPages(Database &db) : m_db(db) {}

    // Syncs the database file when the connection has written pages to it since the last call (its
    // page cache spilled, or it committed). True when it synced; a closed connection is left alone,
    // and so is a call made while a sync is under way (from turn). With turn, the sync waits for
    // the disk on a thread of its own while turn is called here every few ms (runApart): it uses
    // only the file's descriptor, none of the connection's own state, so that a statement that turn
    // lets a window run on the connection meanwhile is not disturbed.
    bool sync(const std::function<void()> &turn = {});

private:
    Database &m_db;
    int m_written = 0;
    bool m_syncing = false;
};
