#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// What a statement of the Database gives back: a field, a record set read into memory, a statement
// compiled for bulk loads, and a SELECT stepped row by row. Defined with the Database (database.cpp);
// a file that only reads results includes this header, not the Database's.

struct sqlite3_stmt;

class Database;
class RecordSet;

// The bytes of the text and blob values bound to a statement, kept by the statement's wrapper
// while SQLite may read them (it binds them without a copy of its own).
using BoundValues = QList<QByteArray>;

// True when text is the decoding of these bytes (as QString::fromUtf8 gives it) and encodes back to
// exactly them: the bytes are valid UTF-8 that does not start with a byte order mark, which the
// decoding drops. Looked at without a copy unless the text holds a replacement character.
bool decodesExactly(QStringView text, QByteArrayView bytes);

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
    BoundValues m_bound;
};

// A SELECT stepped through row by row straight from SQLite, for fills that keep no copy of the
// whole result. The current row's values are valid until the next call to next(). When next()
// returns false the statement has ended: ok() tells whether it ended well, and on a failure the
// Database's error() and errorMessage() describe it as for select(); next() asked for off the thread
// the Database is kept to takes no step and returns false, ok() false, the statement left where it
// was. The Database must outlive it.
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
    // The value's type, and for text or a blob its bytes as utf8() gives them, taken together: for
    // a reader of many cells, with fewer calls into SQLite than type() and utf8().
    Type typeAndBytes(int column, QByteArrayView &bytes) const;
    qint64 integer(int column) const;
    // The value as a record set holds it (integer, double, text, byte array or null).
    QVariant value(int column) const;

private:
    friend class Database;
    Query(class Database *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt), m_ok(true) {}
    void finish();
    class Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    BoundValues m_bound;
    bool m_ok = false;
    bool m_done = false;
};
