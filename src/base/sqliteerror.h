#pragma once

#include <QString>

struct sqlite3;

// The text a failed statement shows the user: SQLite's own, with the cause named where SQLite's
// text hides it.
namespace SqliteError {

// Whether a write refused with this extended result code failed because the folder that holds
// the database is read-only: SQLite writes a journal file beside the database before it changes
// it, so a writable file in a read-only folder cannot be changed either. SQLite reports that case
// as SQLITE_READONLY_DIRECTORY; a plain "read-only" or "cannot open" counts as well while the
// folder is not writable and the file is.
bool readOnlyFolder(int extendedCode, bool folderWritable, bool fileWritable);

// SQLite's message for the connection's last error; for a read-only folder it names the folder.
QString text(sqlite3 *db);

} // namespace SqliteError
