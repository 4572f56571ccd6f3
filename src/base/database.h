#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class RecordSet;

// One column of the current row of a record set. A NULL reads as "" through stringValue()
// and is still testable with isNull().
class DatabaseField
{
public:
    DatabaseField() = default;
    explicit DatabaseField(QVariant value) : m_value(std::move(value)) {}

    bool isNull() const { return m_value.isNull(); }
    QVariant value() const { return m_value; }
    QString stringValue() const { return m_value.isNull() ? QString() : m_value.toString(); }
    double doubleValue() const;
    qint64 integerValue() const;

private:
    QVariant m_value;
};

// The result of a SELECT, read fully into memory and positioned on its first row.
class RecordSet
{
public:
    // cells holds the rows one after another, each with one value per column.
    RecordSet(QStringList columns, QVector<QVariant> cells);

    int recordCount() const { return m_columns.isEmpty() ? 0 : int(m_cells.size() / m_columns.size()); }
    int fieldCount() const { return int(m_columns.size()); }
    bool eof() const { return m_row >= recordCount(); }
    void moveNext()
    {
        if (!eof())
            ++m_row;
    }
    void moveFirst() { m_row = 0; }
    int position() const { return int(m_row); }

    // The current row's column by name (case ignored) or by 1-based index. Past the end,
    // or for an unknown column, the field reads as NULL.
    DatabaseField field(const QString &name) const;
    DatabaseField idxField(int index) const;
    QString columnName(int index) const;        // 1-based
    int columnIndex(const QString &name) const; // 0-based, -1 when absent

    // Direct access for bulk fills: row and column both 0-based.
    const QVariant &value(int row, int column) const { return m_cells[qsizetype(row) * m_columns.size() + column]; }
    const QStringList &columns() const { return m_columns; }

private:
    QStringList m_columns;
    QVector<QVariant> m_cells;
    int m_row = 0;
};

// A statement compiled once and run many times with new bound values; for bulk loads.
class PreparedStatement
{
public:
    PreparedStatement(PreparedStatement &&other) noexcept;
    PreparedStatement &operator=(PreparedStatement &&other) noexcept;
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;
    ~PreparedStatement();

    bool isValid() const { return m_stmt != nullptr; }
    // Binds the values (a null QVariant binds NULL), runs the statement to its end and resets it.
    // Errors are reported through the owning Database's error()/errorMessage().
    bool execute(const QVariantList &values);

private:
    friend class Database;
    PreparedStatement(class Database *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    class Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// A SELECT stepped through row by row straight from SQLite, for fills that keep no copy of the
// whole result. The current row's values are valid until the next call to next(). When next()
// returns false the statement has ended: ok() tells whether it ended well, and on a failure the
// Database's error() and errorMessage() describe it as for select(). The Database must outlive it.
class Query
{
public:
    Query() = default;
    Query(Query &&other) noexcept;
    Query &operator=(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    // False when the statement could not be compiled or bound (the Database says why), and once
    // its rows have all been read.
    bool isValid() const { return m_stmt != nullptr; }
    bool next();
    // True when the statement would write (sqlite3_stmt_readonly false), asked before its first step.
    bool writes() const;
    // True while no error happened; false for a statement that could not be run or failed.
    bool ok() const { return m_ok; }

    int columnCount() const;
    QString columnName(int column) const;       // 0-based
    int columnIndex(const QString &name) const; // 0-based, case ignored, -1 when absent

    // The current row's values, 0-based columns.
    enum Type { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 }; // SQLite's type codes
    Type type(int column) const;
    bool isNull(int column) const;
    // True when the value is text or a blob: its bytes are then what utf8() gives.
    bool isText(int column) const;
    bool isInteger(int column) const;
    // SQLite's own type of the value (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or
    // SQLITE_NULL): one call where a writer tells several types apart.
    int columnType(int column) const;
    // The bytes of a text or blob value (the text of another value as SQLite writes it).
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;
    // The value as a record set holds it (integer, double, text, byte array or null).
    QVariant value(int column) const;

private:
    friend class Database;
    Query(class Database *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt), m_ok(true) {}
    void finish();
    class Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_ok = false;
    bool m_done = false;
};

// The one connection to the flight log. Each call compiles exactly one statement; writes stay
// pending until commit() (the layer opens a transaction before the first write); error() and
// errorMessage() describe the last operation with SQLite's own text.
class Database
{
public:
    // How long a statement waits for a lock held by another connection before it fails.
    static constexpr int kBusyTimeoutMs = 5000;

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

    [[nodiscard]] bool commit();
    bool rollback();
    bool inTransaction() const;

    bool error() const { return m_error; }
    QString errorMessage() const { return m_errorMessage; }
    // The last statement run, for showing to the user; when it failed in the database, with its
    // bound values written in as literals.
    QString lastStatement() const { return m_lastStatement; }

    sqlite3 *handle() const { return m_db; }

    // Called every few thousand steps of SQLite's machine while a statement of the open connection
    // runs, so that a long statement can keep a window painting; returning false interrupts the
    // statement, which then fails with SQLite's "interrupted". An empty function removes it. The
    // callback must not use this connection.
    void setProgress(std::function<bool()> keepGoing);

private:
    friend class PreparedStatement;
    friend class Query;
    bool open(int flags);
    // Closes the connection being opened after a step of it failed with rc, with SQLite's error
    // for that step; false.
    bool closeWithError(int rc);
    sqlite3_stmt *compile(const QString &sql);
    bool bind(sqlite3_stmt *stmt, const QVariantList &values);
    bool beginIfWriting(sqlite3_stmt *stmt);
    bool endTransaction(const char *statement);
    void rememberFailedStatement(sqlite3_stmt *stmt);
    bool run(const char *statement);
    void setError(const QString &message);
    void setSqliteError();
    void clearError();

    static int progress(void *self);
    std::function<bool()> m_keepGoing;

    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_readOnly = false; // opened by connectReadOnly: it opens no transaction before a write
    bool m_error = false;
    QString m_errorMessage;
    QString m_lastStatement;
};
