#pragma once

struct sqlite3;

// SQLite's printf() (and format()) gives NULL, as if it had succeeded, when its result would pass
// the connection's longest value: a query would show an empty cell in place of the text asked for.
namespace PrintfLimit {

// Puts printf() and format() on the connection in place of SQLite's own: the same result, worked
// out by SQLite's own function on a spare in-memory connection of the same longest value, except
// that a result past it fails the statement with SQLITE_TOOBIG ("string or blob too big"). True
// when they are in place; the longest value is the connection's at this call.
bool install(sqlite3 *db);

} // namespace PrintfLimit
