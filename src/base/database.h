#pragma once

#include "base/changestamp.h"
#include "base/records.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_blob;

// A connection to an SQLite file (the flight log). Each call compiles exactly one statement; writes stay
// pending until commit() (the layer opens a transaction before the first write); error() and
// errorMessage() describe the last operation with SQLite's own text.
class Database
{
public:
    // How long a statement waits for a lock held by another connection before it fails.
    static constexpr int kBusyTimeoutMs = 5000;
    // The busy timeout of the connections opened from now on (kBusyTimeoutMs until set): a test
    // that holds a lock on purpose need not wait seconds for it.
    static void setBusyTimeout(int ms);

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void setDatabaseFile(const QString &path) { m_path = path; }
    QString databaseFile() const { return m_path; }

    // Creates the file (it must not exist yet) and opens it.
    bool createDatabaseFile();
    // Opens the existing file named by databaseFile(). Opening an open connection succeeds.
    bool connect();
    // Opens it read-only, with extension loading off: nothing run on it can change the file.
    bool connectReadOnly();
    void close();
    bool isOpen() const { return m_db != nullptr; }

    [[nodiscard]] bool execute(const QString &sql, const QVariantList &values = {});
    // Rows changed by the last INSERT, UPDATE or DELETE that ran.
    int changes() const;
    std::unique_ptr<RecordSet> select(const QString &sql, const QVariantList &values = {});
    // The same statement stepped through without a copy; see Query.
    Query query(const QString &sql, const QVariantList &values = {});
    PreparedStatement prepare(const QString &sql);

    // The text stored in a column of a table's row, read from its bytes a piece at a time straight
    // into the string: no whole copy of the value is made besides it. Call it while a statement
    // that reads the row is still stepping (its rows not all read), so that both see the same
    // state of the file. None when the value cannot be read so (no such row, not text or blob) or
    // its bytes are not exactly the UTF-8 of a string (see decodesExactly): the caller then
    // selects it.
    std::optional<QString> readText(const QString &table, const QString &column, qint64 rowid);
    // Whether the bytes stored there are exactly the UTF-8 of text (a text value or a blob alike),
    // compared a piece at a time: no copy of either is made. False when there is no such value.
    bool holdsText(const QString &table, const QString &column, qint64 rowid, QStringView text);

    // The file's state now, as far as this connection can tell (see ChangeStamp). Taken inside a
    // transaction, it holds for what the transaction wrote only once that is committed. None when
    // the counts cannot be read, or off the thread the connection is kept to. Quiet: error() and lastStatement() are left as they were.
    std::optional<ChangeStamp> changeStamp() const;

    // Opens the transaction that pending writes stay in, taking the file's write lock at once, so
    // that no other connection writes until it ends (reads made in it then see what the writes
    // will change). Does nothing, and succeeds, with one open or on a read-only connection.
    [[nodiscard]] bool beginWriting();
    [[nodiscard]] bool commit();
    bool rollback();
    bool inTransaction() const;

    bool error() const { return m_error; }
    QString errorMessage() const { return m_errorMessage; }
    // Whether the last call SQLite made on the connection failed because the disk is full.
    bool diskFull() const;
    // The last statement run, for showing to the user; when it failed in the database, with its
    // bound values written in as literals.
    QString lastStatement() const { return m_lastStatement; }

    sqlite3 *handle() const { return m_db; }

    // Called every few thousand steps of SQLite's machine while a statement of the open connection
    // runs, so that a long statement can keep a window painting; returning false interrupts the
    // statement, which then fails with SQLite's "interrupted". An empty function removes it. The
    // callback must not use this connection.
    void setProgress(std::function<bool()> keepGoing);
    // Whether a keepGoing callback of a connection is running on this thread now: nothing there may
    // turn the windows' event loop (WorkApart::turnEventLoop refuses), as a window's slot could
    // then run a statement on the connection inside its own statement.
    static bool inCallback();

    // Keeps the connection to the thread that calls this (the windows' thread, for the main
    // connection): every call that compiles, steps or ends a statement or reads the file asked for
    // on any other thread fails at once, running nothing, with an error that says so (a statement
    // prepared here and run there, a query made here and stepped there, a commit or rollback, a
    // value read in pieces, the file's state). A lock held by another connection is waited
    // for as with the busy timeout, except while long work runs apart (WorkApart::running): its
    // worker may hold the file for long, and the windows would freeze meanwhile, so the statement
    // fails at once ("database is locked") and the caller can try again once the work has ended.
    void keepToThisThread();

private:
    friend class PreparedStatement;
    friend class Query;
    bool open(int flags);
    // Closes the connection being opened after a step of it failed with rc, with SQLite's error
    // for that step; false.
    bool closeWithError(int rc);
    sqlite3_stmt *compile(const QString &sql);
    bool bind(sqlite3_stmt *stmt, const QVariantList &values, BoundValues &kept);
    bool beginIfWriting(sqlite3_stmt *stmt);
    // The stored value there opened for reading in pieces; null when there is none (NULL, a
    // number, no such row).
    sqlite3_blob *openValue(const QString &table, const QString &column, qint64 rowid);
    bool endTransaction(const char *statement);
    void rememberFailedStatement(sqlite3_stmt *stmt);
    bool run(const char *statement);
    void setError(const QString &message);
    void setSqliteError();
    void clearError();

    static int progress(void *self);
    static int busy(void *self, int count);
    std::function<bool()> m_keepGoing;
    // False, with the error set, when the connection is closed or kept to another thread.
    bool reachable();
    // Whether this thread may use the connection: the one it is kept to, or any when it is kept to none.
    bool onItsThread() const;
    Qt::HANDLE m_owner = nullptr;

    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_readOnly = false; // opened by connectReadOnly: it opens no transaction before a write
    bool m_error = false;
    QString m_errorMessage;
    QString m_lastStatement;
};
