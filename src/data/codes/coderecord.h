#pragma once

#include "data/common/changenotice.h"
#include "data/common/loadedrecord.h"

#include <optional>

class Database;

// The record a code window's editor loads: the row of the code table at that rowid with its
// record columns, each value as stored; none when no row has that rowid or the read failed.
std::optional<LoadedRecord> readCodeRecord(Database &db, CodeTable table, qint64 rowid);

// The record again after the table's rows were replaced or renumbered: a row that still holds
// what was loaded (the same types and bytes), its own rowid preferred, at its rowid now; none
// when no row does.
std::optional<LoadedRecord> findCodeRecordAgain(Database &db, CodeTable table, const LoadedRecord &record);
