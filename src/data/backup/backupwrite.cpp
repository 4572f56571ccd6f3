#include "data/backup/backupwrite.h"

#include "base/database.h"
#include "base/textfile.h"
#include "data/backup/backuprows.h"

BackupOutcome writeTableBackup(Database &db, const TableDescription &table, const QString &path,
                               const std::function<void()> &yield)
{
    auto queryFailure = [&db] { return BackupOutcome{BackupOutcome::QueryFailed, db.errorMessage()}; };
    Query rows = db.query(table.backupQuery);
    if (!rows.isValid())
        return queryFailure();

    const RowWriter writer(table, rows);
    TextFile::LineWriter file(path);
    QString error;
    if (!file.open(&error))
        return {BackupOutcome::FileFailed, error};
    QByteArray line;
    while (rows.next()) {
        writer.line(line);
        file.writeLine(QByteArrayView(line));
        if (yield)
            yield();
    }
    if (!rows.ok())
        return queryFailure();
    if (!file.commit(&error))
        return {BackupOutcome::FileFailed, error};
    return {};
}
