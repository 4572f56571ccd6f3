#pragma once

#include "data/backup/backuptables.h"

#include <QString>
#include <QStringList>

// Replaces a whole table with the rows of a backup file the user picks, after a No/Yes question.
// Everything is one transaction with one prepared insert: the table ends with either the file's
// rows or the rows it had before. Returns true when the file was loaded and committed.
bool reloadTable(const TableDescription &table);

// The refusal for a file whose first line (UTF-8) does not fit the table ("" when it fits).
QString firstLineRefusal(const TableDescription &table, QByteArrayView line, const QString &fileName);
