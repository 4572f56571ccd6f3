#include "filesyncs.h"

#include "base/database.h"

#include <sqlite3.h>

#include <QtGlobal>

namespace {

FileSyncs *g_active = nullptr;
sqlite3_io_methods g_counting;

} // namespace

FileSyncs::FileSyncs(Database &db, std::function<void()> each) : m_db(db), m_each(std::move(each))
{
    Q_ASSERT(!g_active);
    if (!db.handle() || sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file
        || !m_file->pMethods)
        qFatal("FileSyncs: the connection has no database file");
    // The file keeps its own methods but one: a copy whose sync is counted first.
    m_original = m_file->pMethods;
    g_counting = *m_original;
    g_counting.xSync = &FileSyncs::synced;
    m_file->pMethods = &g_counting;
    g_active = this;
}

FileSyncs::~FileSyncs()
{
    // A connection closed meanwhile took its file with it.
    sqlite3_file *file = nullptr;
    if (m_db.handle() && sqlite3_file_control(m_db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK
        && file == m_file)
        m_file->pMethods = m_original;
    g_active = nullptr;
}

int FileSyncs::synced(sqlite3_file *file, int flags)
{
    if (g_active->m_each)
        g_active->m_each();
    return g_active->m_original->xSync(file, flags);
}
