#pragma once

#include "base/changestamp.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;
class Query;
class RecordSet;

// A stored row as a window loaded it: its rowid and the stored values of the columns the window
// shows. An UPDATE or DELETE by rowid then changes that row only while it still holds them, so a
// row renumbered or replaced since (Compress, a reload, another window) is never written over.
// Values are compared as stored: the same type and the same bytes. Text is kept once, as the value
// the window shows (shared, not copied, with the field it fills), and matched by its UTF-8.
class LoadedRecord
{
public:
    LoadedRecord() = default;
    // The current row of a record set that selected rowid and the columns named (names from the
    // code's own tables, never from outside). A record set holds text as read, so text that is not
    // valid UTF-8 is compared as it reads; the Query form keeps its bytes.
    LoadedRecord(qint64 rowid, const QStringList &columns, const RecordSet &rs);
    // The current row of a query that selected the columns named: each value exactly as stored.
    LoadedRecord(qint64 rowid, const QStringList &columns, const Query &q);
    LoadedRecord(qint64 rowid, QStringList columns, QVariantList values);

    // Gives a text column the value its stored bytes decode to exactly (decodesExactly), read apart
    // from the statement the record was made from, which read a stand-in for it.
    void setStoredText(const QString &column, QString text);

    // The file's state when the record was read, or when the write that made it was committed: see
    // isCurrent. None (the default) where the record may already be out of date.
    void setStamp(std::optional<ChangeStamp> stamp) { m_stamp = stamp; }
    // True when the record carries a stamp and nothing has been written to the file since: the row
    // at its rowid then holds exactly what the record does, and need not be read again.
    bool isCurrent(const Database &db) const;

    bool isEmpty() const { return m_rowid == 0; }
    qint64 rowid() const { return m_rowid; }
    const QStringList &columns() const { return m_columns; }
    // The values as a record set reads them (text decoded from UTF-8).
    const QVariantList &values() const { return m_values; }
    // The stored value of a column as loaded (null when the column is not kept).
    QVariant value(const QString &column) const;
    // The same as text, as a record set's field reads it: NULL (or a column not kept) as "".
    QString text(const QString &column) const;
    void clear();

    enum class Write { Done, Gone, Failed };
    // Runs "update <table> set ..." or "delete from <table>" (statement, with its values bound to
    // its "?" in order) limited to this row while it holds what was loaded. Done: the row changed
    // (the change stays pending until commit); Gone: no row holds it any more, nothing changed;
    // Failed: the database refused the statement (its error() and errorMessage() say why). With
    // long text to match, it opens the write transaction (if none is open) before it compares.
    Write write(Database &db, const QString &statement, QVariantList values = {}) const;

    // Whether the row at its rowid still holds what was loaded, found by a read: nothing is
    // written. None when the read failed (the database's error() says why).
    std::optional<bool> isHeld(Database &db, const QString &table) const;

    // The record at the rowid of a row of the table that holds exactly what was loaded (its own
    // rowid preferred where several do); none when no row does or the look-up failed. With an
    // indexed column (kept by the record), the rows that hold its value are looked at first,
    // through its index; the whole table is read only when none of them matches.
    std::optional<LoadedRecord> foundAgain(Database &db, const QString &table, const QString &indexed = QString()) const;

    // True when the column was loaded as text whose bytes are not valid UTF-8: its value() is not
    // what is stored, so writing value() back would change it.
    bool isUnreadable(const QString &column) const;

    // What the user is told when the record shown was changed or removed elsewhere.
    static QString goneMessage();

private:
    // One loaded value as stored: SQLite's type and the value to bind; for text, its bytes only
    // where the value does not encode to them (else none: the value is bound).
    struct Stored
    {
        int type = 0;
        QVariant bound;
    };
    static Stored storedFrom(const QVariant &value);
    // The value bound to match column i.
    QVariant bound(qsizetype i) const;
    // Text at least this long is compared by isHeld and write in pieces, apart from their statement.
    static constexpr qsizetype kLongText = 4096;
    // " and <column> ..." for each column, with the values it binds appended. Given `apart`, the
    // long text columns only have their type matched and their indexes appended there.
    QString matchCondition(QVariantList &values, QList<qsizetype> *apart = nullptr) const;
    qsizetype indexOf(const QString &column) const;

    qint64 m_rowid = 0;
    QStringList m_columns;
    QVariantList m_values;
    QList<Stored> m_stored;
    std::optional<ChangeStamp> m_stamp;
};
