#pragma once

#include "data/backup/backuptables.h"

#include <QString>

// Replaces a whole table with the rows of a backup file the user picks, after a No/Yes question.
// Everything is one transaction with one prepared insert: the table ends with either the file's
// rows or the rows it had before. heldIn is the table that holds what the table held before
// anything was emptied (by default the table itself; re-creation gives the table it set aside): a
// file of no row is refused, and one of fewer rows, or one that carries fewer than half of the
// codes stored, replaces them only when the user says "Yes" to a question naming both counts, or
// how many of the codes the file keeps. Returns true when the file was loaded and committed. The
// new rows are told on the application's change notice; those of a table being re-created (heldIn
// given) by its re-creation, once its indexes are back (settleRecreatedTable).
bool reloadTable(const TableDescription &table, const QString &heldIn = {});
