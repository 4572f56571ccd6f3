#include "data/common/readconnection.h"

#include "base/database.h"
#include "base/sqliteprocess.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace ReadConnection {

// The sorter of a report's connection keeps SqliteProcess::kSortPages of these pages in memory
// before it writes a sorted run to a temporary file, which it then writes and reads a page at a
// time: runs of 64 KB to 256 KB. Small pages keep a small log's report small; pages of at least
// 1 KB keep the temporary file's many small reads and writes from slowing the report down.
int sortPageBytes(qint64 logFileBytes)
{
    const qint64 wanted = logFileBytes / 5000;
    int bytes = 1024;
    while (bytes < 4096 && bytes * 2 <= wanted)
        bytes *= 2;
    return bytes;
}

bool open(Database &db, const QString &databaseFile, Use use)
{
    const QString pageCache = QString::number(-kPageCacheKb);
    bool ok;
    if (use == Use::Query) {
        db.setDatabaseFile(databaseFile);
        ok = db.connectReadOnly() && db.execute(QStringLiteral("pragma cache_size = ") + pageCache);
        if (ok)
            sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, kQueryValueBytes);
    } else {
        // An empty database of the connection's own; the attached log takes the connection's
        // read-only opening, so nothing run here can write it.
        const QFileInfo log(databaseFile);
        db.setDatabaseFile(QString());
        ok = db.connectReadOnly()
             && db.execute(QStringLiteral("pragma page_size = ") + QString::number(sortPageBytes(log.size())))
             && db.execute(QStringLiteral("pragma cache_size = -16"))
             && db.execute(QStringLiteral("attach ? as log"), {log.absoluteFilePath()})
             && db.execute(QStringLiteral("pragma log.cache_size = ") + pageCache);
    }
    // A connection only half set up is not used; its error stays for the caller to show.
    if (!ok)
        db.close();
    return ok;
}

} // namespace ReadConnection
