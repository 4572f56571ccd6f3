#pragma once

#include "data/backup/backuptables.h"

#include <QByteArray>
#include <QString>

#include <functional>

class Database;

namespace TextFile {
class LineReader;
}

// How the replacement of a table's rows by a backup file's lines ended.
struct ReplaceOutcome
{
    // EmptyFile: the file holds no row and the table holds rows, which it keeps; nothing
    // was done. OtherTable: every line could be a line of the table's yieldsTo, whose file it is
    // taken to be; everything was rolled back.
    enum Result { Replaced, DatabaseFailed, LineFailed, ReadFailed, EmptyFile, OtherTable };
    Result result = Replaced;
    // DatabaseFailed: the database's reason; LineFailed: the database's reason for refusing the
    // line, "" when the line does not fit the table's rows; ReadFailed: the file's.
    QString error;
    QByteArray line; // LineFailed: the line's bytes
    // Time fields whose text was no time, stored as NULL, and the file line of the first of them.
    int unreadableTimes = 0;
    qint64 firstUnreadableLine = 0;
};

// Replaces every row of the table with the rows of a backup file, in one transaction with one
// prepared insert: the table is emptied, each non-empty line inserted, and the whole committed; on
// any failure everything is rolled back, so the table keeps the rows it had. A file of no
// row never empties a table that holds rows. first is the file's first non-empty line (empty when the
// file has none) and firstLineNumber its line number, empty lines counted; reader gives the lines
// after it, one at a time (as their bytes: each field is stored as the file holds it), so that
// neither the file nor its lines are held whole. yield runs after each inserted line.
ReplaceOutcome replaceTableRows(Database &db, const TableDescription &table, TextFile::LineReader &reader,
                                const QByteArray &first, qint64 firstLineNumber, const std::function<void()> &yield = {});
