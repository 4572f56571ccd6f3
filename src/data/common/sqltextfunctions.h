#pragma once

#include <QString>

// Texts made safe to stand inside SQL string literals.
namespace SQLTextFunctions {

// s with every single quote doubled; the caller writes the enclosing quotes.
QString reQuote(const QString &s);

// A comma-separated code list ("AA, UA,DL") as the body of an SQL IN list ("'AA','UA','DL'"):
// each item quoted, blanks removed everywhere, single quotes inside an item doubled. Empty items
// stay as empty quoted items ("JFK," gives "'JFK',''").
QString multiQuote(const QString &s);

} // namespace SQLTextFunctions
