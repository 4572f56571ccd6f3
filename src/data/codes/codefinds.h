#pragma once

#include "data/common/changenotice.h"

#include <QString>

#include <optional>

class Database;

// Look-ups of single codes that the code windows ask before they write.

// The class code as stored for a code typed: the class stored with the code in that case if one
// is, otherwise one stored with it in any other case; none when no class has it (or the look-up
// failed).
std::optional<QString> storedClassCode(Database &db, const QString &code);

// A class code that matches code under the code rule but is spelt otherwise than spelling (the
// stored code that code respells): another class's; none when no class has one (or the look-up
// failed).
std::optional<QString> otherClassSpelling(Database &db, const QString &code, const QString &spelling);

// The code as a row other than the one with that rowid stores it in the column (a code column of
// the table's description), where it matches code under the code rule; none when no other row
// holds it (or the column is none of the table's, or the look-up failed).
std::optional<QString> codeOfAnotherRow(Database &db, CodeTable table, const QString &column, const QString &code, qint64 rowid);

// True when a flight of the log uses the category, or when the database could not tell.
bool categoryInUse(Database &db, const QString &category);
