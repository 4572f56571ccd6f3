#pragma once

#include <QString>

#include <functional>

class ChangeNotice;
class Database;

struct CompressOutcome
{
    bool ok = true;
    QString error;         // the database's reason when it failed
    bool diskFull = false; // it failed because a disk it writes to is full
};

// Compacts the database file, giving back the space of deleted rows (VACUUM), and commits. Every
// table's rows may be renumbered: once it worked, changes says so (replaceAll). With `turn`, the
// file is rewritten on a connection of its own where it may be (mayRunApart) while `turn` is
// called every few ms (at least once) on the calling thread: the caller can let the windows paint
// there, touching no database meanwhile.
CompressOutcome compressDatabase(Database &db, ChangeNotice &changes, const std::function<void()> &turn = {});

// What the user is told when it failed: the database's reason, and where a disk was full, what to do.
QString compressFailure(const CompressOutcome &outcome);
