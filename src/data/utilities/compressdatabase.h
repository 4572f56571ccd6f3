#pragma once

#include <QString>

class Database;

struct CompressOutcome
{
    bool ok = true;
    QString error; // the database's reason when it failed
};

// Compacts the database file, giving back the space of deleted rows (VACUUM), and commits. Every
// table's rows may be renumbered: the caller announces that.
CompressOutcome compressDatabase(Database &db);
