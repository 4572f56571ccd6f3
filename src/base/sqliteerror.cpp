/*
 * Turns a SQLite connection's last error into the text shown to the user, adding the database's
 * folder when a read-only or cannot-open failure comes from that folder rather than the file.
 * text() asks the kernel whether the folder and file are writable and lets readOnlyFolder()
 * decide.
 */
#include "base/sqliteerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether this process may write the file or folder, as the kernel decides for it now.
bool writable(const QString &path)
{
    // AT_EACCESS tests with the process's effective user and group, the ones an open would use.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

namespace SqliteError {

bool readOnlyFolder(int extendedCode, bool folderWritable, bool fileWritable)
{
    if (extendedCode == SQLITE_READONLY_DIRECTORY)
        return true;
    // The low byte of an extended code is its primary code, so any SQLITE_READONLY variant counts.
    const int primary = extendedCode & 0xff;
    return (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && !folderWritable && fileWritable;
}

QString text(sqlite3 *db)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_extended_errcode(db);
    const int primary = code & 0xff;
    const char *file = sqlite3_db_filename(db, "main");
    // Any other error, or a database with no file name (null or empty), keeps SQLite's message
    // unchanged.
    if ((primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN) || !file || !*file)
        return message;
    const QString path = QFile::decodeName(file);
    const QString folder = QFileInfo(path).absolutePath();
    if (!readOnlyFolder(code, writable(folder), writable(path)))
        return message;
    return QStringLiteral("The folder %1 is read-only, so the flight log in it cannot be changed (each change needs a "
                          "journal file beside the log): %2")
        .arg(QDir::toNativeSeparators(folder), message);
}

} // namespace SqliteError
