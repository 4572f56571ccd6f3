#pragma once

#include "data/backup/backuptables.h"

// Writes a whole table to a backup file the user names in a save dialog. The file is replaced
// only when the whole write succeeded; every failure is reported and never followed by the
// completion message.
void backupTable(const TableDescription &table);
