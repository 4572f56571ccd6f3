#pragma once

// While it lives, the disk is full for the connections this process opens meanwhile, on any thread
// (a step's connection of its own included): no file they open may grow, and a write past a file's
// end fails as SQLite fails it on a full disk (SQLITE_FULL); writes within a file go through.
// Connections opened before it are not touched. Create it once SQLite has started (a connection
// was opened), so that the process's settings went in first. One at a time.
class FullDiskForNewConnections
{
public:
    FullDiskForNewConnections();
    ~FullDiskForNewConnections();
    FullDiskForNewConnections(const FullDiskForNewConnections &) = delete;
    FullDiskForNewConnections &operator=(const FullDiskForNewConnections &) = delete;
};
