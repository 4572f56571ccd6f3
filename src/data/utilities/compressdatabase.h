#pragma once

#include <QString>

#include <functional>

class Database;

struct CompressOutcome
{
    bool ok = true;
    QString error; // the database's reason when it failed
};

// Compacts the database file, giving back the space of deleted rows (VACUUM), and commits. Every
// table's rows may be renumbered: the caller announces that. `pause`, when given, is called every
// few thousand of SQLite's steps while the file is rewritten (the connection's progress handler):
// the caller can let the windows paint there, touching no database meanwhile.
CompressOutcome compressDatabase(Database &db, const std::function<void()> &pause = {});
