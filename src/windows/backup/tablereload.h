#pragma once

#include "data/backup/backuptables.h"

#include <QString>
#include <QStringList>

#include <optional>

// Replaces a whole table with the rows of a backup file the user picks, after a No/Yes question.
// Everything is one transaction with one prepared insert: the table ends with either the file's
// rows or the rows it had before. heldRows is what the table held before anything was emptied (by
// default what it holds now): a file of no row is refused, and one of fewer rows replaces them only
// when the user says "Yes" to a question naming both counts. Returns true when the file was loaded
// and committed.
bool reloadTable(const TableDescription &table, std::optional<qint64> heldRows = {});

// The refusal for a file whose first line (UTF-8) does not fit the table ("" when it fits).
QString firstLineRefusal(const TableDescription &table, QByteArrayView line, const QString &fileName);
