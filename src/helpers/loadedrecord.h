#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class RecordSet;

// A stored row as a window loaded it: its rowid and the stored values of the columns the window
// shows. An UPDATE or DELETE by rowid then changes that row only while it still holds them, so a
// row renumbered or replaced since (Compress, a reload, another window) is never written over.
class LoadedRecord
{
public:
    LoadedRecord() = default;
    // The current row of a record set that selected rowid and the columns named (names from the
    // code's own tables, never from outside).
    LoadedRecord(qint64 rowid, const QStringList &columns, const RecordSet &rs);
    LoadedRecord(qint64 rowid, QStringList columns, QVariantList values);

    bool isEmpty() const { return m_rowid == 0; }
    qint64 rowid() const { return m_rowid; }
    const QStringList &columns() const { return m_columns; }
    const QVariantList &values() const { return m_values; }
    // The stored value of a column as loaded (null when the column is not kept).
    QVariant value(const QString &column) const;
    void clear();

    enum class Write { Done, Gone, Failed };
    // Runs "update <table> set ..." or "delete from <table>" (statement, with its values bound to
    // its "?" in order) limited to this row while it holds what was loaded. Done: the row changed
    // (the change stays pending until commit); Gone: no row holds it any more, nothing changed;
    // Failed: the database refused the statement (its error() and errorMessage() say why).
    Write write(Database &db, const QString &statement, QVariantList values = {}) const;

    // What the user is told when the record shown was changed or removed elsewhere.
    static QString goneMessage();

private:
    qint64 m_rowid = 0;
    QStringList m_columns;
    QVariantList m_values;
};
