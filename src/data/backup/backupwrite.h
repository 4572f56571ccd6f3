#pragma once

#include "data/backup/backuptables.h"

#include <QString>

#include <functional>

class Database;

// How a table's backup ended.
struct BackupOutcome
{
    enum Result { Written, QueryFailed, FileFailed };
    Result result = Written;
    QString error; // QueryFailed: the database's reason; FileFailed: the file's
};

// Writes every row of the table's backup query to the file at path, one backup line a row, each
// stepped from the statement and written at once: memory does not grow with the table. The query
// is compiled before the file is opened, and the file is replaced only when every row was read and
// written; on a failure it is left as it was. yield runs after each line.
BackupOutcome writeTableBackup(Database &db, const TableDescription &table, const QString &path,
                               const std::function<void()> &yield = {});
