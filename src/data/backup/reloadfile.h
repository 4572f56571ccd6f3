#pragma once

#include "base/textfile.h"
#include "data/backup/backuptables.h"
#include "data/backup/tablereplace.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class ChangeNotice;
class Database;

// What the first line of a file that holds a row says about the file, by the table's first-line
// rule, which tells the tables' files apart: its number of fields, then whether they make a row.
enum class FirstLine { Fits, WrongCount, NotProper };
FirstLine checkFirstLine(const TableDescription &table, QByteArrayView line);

// The longest line, in bytes, that a row of the table can be written as, where each U+2028 of a
// value counts as the one line end it stands for: all its values together no longer than
// longestValue (SQLite's longest value is also its longest row), and a few bytes more a field for
// a number or a time written longer than stored, and a tab.
qint64 longestLine(const TableDescription &table, qint64 longestValue);
// SQLite's longest value on db.
qint64 longestValue(const Database &db);

// Every file the user picks is read through a reader bounded here: no line is read further than
// the longest a row of the table can be (longestLine), the reading then failing with errorString()
// "Line N is longer than any row of the <table> table can be."; a line too long is refused with
// no more than a few MB of it held, however long it is. A table backup's U+2028 counts as the one
// line end it stands for (lineSeparators); elsewhere it is three bytes like any other.
enum class LineSeparators { AsBytes, AsLineEnds };
void readRowsOf(TextFile::LineReader &reader, const TableDescription &table, qint64 longestValue,
                LineSeparators lineSeparators = LineSeparators::AsBytes);

// A backup file picked for the reload of a table, opened and checked before anything is written:
// the lines that hold no row before the first that does are skipped, and that first line is held
// to the table's first-line rule. A Ready file then replaces the table's rows (replaceRows), read
// on from that line; a file of no row is Ready too, and replaceTableRows decides whether it may
// empty the table. The file is read line by line as the rows go in, never held whole, and no line
// further than the longest a row of the table can be on db (longestLine): the file is then
// Unreadable, or replaceRows ReadFailed, saying which line.
class ReloadFile
{
public:
    enum Status {
        Ready,
        Missing,    // nothing at the path
        Unreadable, // not a regular file, or reading it failed: error() says why
        WrongCount, // the first line that holds a row has the wrong number of fields
        NotProper,  // its fields make no row of the table
    };

    ReloadFile(const TableDescription &table, const QString &path, const Database &db);
    ReloadFile(const ReloadFile &) = delete;
    ReloadFile &operator=(const ReloadFile &) = delete;

    Status status() const { return m_status; }
    QString error() const { return m_error; }
    // True when the first line is the table's old form (a flight without its arrival date), which
    // the user is told about before the rows go in.
    bool isOldForm() const;

    // Replaces the table's rows with the file's; a file that is not Ready changes nothing and gives
    // ReadFailed. Where it may (mayRunApart), it runs apart from db while turn lets the windows
    // paint; otherwise here, inside what db holds pending, turn running after each row
    // (replaceTableRowsApart).
    TableReplacement replaceRows(Database &db, ChangeNotice &changes, const QString &heldIn = {},
                                 const std::function<void()> &turn = {});

private:
    const TableDescription &m_table;
    TextFile::LineReader m_reader;
    Status m_status = Ready;
    QString m_error;
    QByteArray m_first;           // as the file holds it: each field is decoded by itself; empty when no row
    qint64 m_firstLineNumber = 0; // every line of the file counted
    bool m_replaced = false;
};
