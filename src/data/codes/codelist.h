#pragma once

#include "base/listrows.h"
#include "data/codes/codelookup.h"

#include <QStringList>

#include <optional>

class Database;

// Fills a code window's list with the rows a look-up asks for: one cell per field named, in that
// order, and, when the table's look-up selects the rowid, the rowid as each row's key and as the text
// of a last cell. None when a column of the request is not one of its table's (nothing runs then), or
// when the database refused the statement (its error() and errorMessage() say why).
std::optional<ListRows> listCodeRows(Database &db, const CodeLookup::Request &request, const QStringList &fields);
