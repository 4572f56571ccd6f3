#pragma once

#include "data/backup/backuptables.h"

#include <QByteArray>
#include <QString>

#include <array>

struct sqlite3;
struct sqlite3_stmt;

// Inserts the lines of a backup file into their table through one prepared INSERT, reading each
// line's bytes in place: fields are bound straight from the line, with no copy into text or
// variant lists. A text field is stored as text of exactly its bytes, as the backup wrote them:
// valid UTF-8 as the text it is, and a value that is not (written by another tool) as its bytes,
// whatever the other fields of the line hold. The statement runs inside the transaction the
// caller opened.
class LineInserter
{
public:
    LineInserter(sqlite3 *db, const TableDescription &table);
    ~LineInserter();
    LineInserter(const LineInserter &) = delete;
    LineInserter &operator=(const LineInserter &) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    enum class Result { Inserted, NotARow, Failed };
    // NotARow: the line does not fit its table's rows (fitsRow). Failed: the database refused the
    // row; error() gives its reason.
    Result insert(const QByteArray &line);
    QString error() const { return m_error; }
    // Time fields that held text that is no time, stored as NULL, over every line inserted.
    int unreadableTimes() const { return m_unreadableTimes; }

private:
    sqlite3 *m_db;
    const TableDescription &m_table;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
    int m_unreadableTimes = 0;
    std::array<QByteArray, 24> m_scratch; // converted fields, kept until the row is stepped
};
