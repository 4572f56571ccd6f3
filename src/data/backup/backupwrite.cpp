/*
 * Writes one table's backup by stepping its query row by row into a line writer that replaces the
 * file only at commit. Each written line is split again and checked against the reload's rules: a
 * line of tabs alone counts as empty, and one that fitsRow rejects counts as refused. rows.ok() is
 * checked after the last row, so a read error never commits a partial file.
 */
#include "data/backup/backupwrite.h"

#include "base/database.h"
#include "base/tabtext.h"
#include "base/textfile.h"
#include "data/backup/backuprows.h"

BackupOutcome writeTableBackup(Database &db, const TableDescription &table, const QString &path,
                               const std::function<void()> &turn)
{
    auto failure = [](BackupOutcome::Result result, const QString &error) {
        BackupOutcome failed;
        failed.result = result;
        failed.error = error;
        return failed;
    };
    auto queryFailure = [&] { return failure(BackupOutcome::QueryFailed, db.errorMessage()); };
    Query rows = db.query(table.backupQuery);
    if (!rows.isValid())
        return queryFailure();

    const RowWriter writer(table, rows);
    TextFile::LineWriter file(path);
    QString error;
    if (!file.open(&error))
        return failure(BackupOutcome::FileFailed, error);
    BackupOutcome outcome;
    QByteArray line;
    TabText::FieldViews fields;
    for (qint64 number = 1; rows.next(); ++number) {
        writer.line(line);
        file.writeLine(QByteArrayView(line));
        TabText::splitFields(line, fields);
        if (holdsNoRow(line)) {
            // The post-increment counts every empty line but records only the first kRefusedNamed;
            // refused lines are counted the same way.
            if (outcome.emptyLines++ < BackupOutcome::kRefusedNamed)
                outcome.firstEmpty.append(number);
        } else if (!fitsRow(table, fields) && outcome.refusedLines++ < BackupOutcome::kRefusedNamed) {
            outcome.firstRefused.append({number, lineNamed(table, line)});
        }
        if (turn)
            turn();
    }
    if (!rows.ok())
        return queryFailure();
    if (!file.commit(&error))
        return failure(BackupOutcome::FileFailed, error);
    return outcome;
}
