#pragma once

#include "data/backup/backuptables.h"

#include <QList>
#include <QString>

#include <functional>

class Database;

// A line of a backup that its reload would refuse: its line number in the file and the line as
// messages name it.
struct RefusedLine
{
    qint64 number = 0;
    QString named;
};

// How a table's backup ended.
struct BackupOutcome
{
    enum Result { Written, QueryFailed, FileFailed };
    Result result = Written;
    QString error; // QueryFailed: the database's reason; FileFailed: the file's
    // Written: the rows whose lines the reload refuses (rows stored by other tools or an older
    // version), each of which makes it refuse the whole file; the first few of them.
    qint64 refusedLines = 0;
    QList<RefusedLine> firstRefused;
    // Written: the rows whose every field is written empty, whose lines the reload skips as no row,
    // so that it gives back fewer rows than the table holds; the line numbers of the first few.
    qint64 emptyLines = 0;
    QList<qint64> firstEmpty;
    static constexpr qsizetype kRefusedNamed = 5;
};

// Writes every row of the table's backup query to the file at path, one backup line a row, each
// stepped from the statement and written at once: memory does not grow with the table. The query
// is compiled before the file is opened, and the file is replaced only when every row was read and
// written; on a failure it is left as it was. Each line is held to the rule the reload reads every
// line by, and the outcome names the lines that break it and those it skips. turn runs after each
// line.
BackupOutcome writeTableBackup(Database &db, const TableDescription &table, const QString &path,
                               const std::function<void()> &turn = {});
