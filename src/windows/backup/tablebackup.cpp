#include "windows/backup/tablebackup.h"

#include "base/dateforms.h"
#include "base/textfile.h"
#include "controls/waitcursor.h"
#include "data/backup/backuprows.h"
#include "windows/general/appservices.h"

#include <optional>

void backupTable(const TableDescription &table)
{
    AppServices &app = *App();
    Prompts &prompts = app.prompts();
    const QString defaultName = table.backupPrefix + DateForms::sqlDate(app.clock().today()) + QStringLiteral(".txt");
    const QString path = prompts.saveFile(app.appFile(defaultName), QString());
    if (path.isEmpty())
        return;

    std::optional<WaitCursor> wait;
    if (table.backupWaitCursor)
        wait.emplace();

    Database &db = app.database();
    auto queryFailure = [&] {
        // The pointer comes back first, so that the message is not shown under a busy pointer.
        wait.reset();
        prompts.msgBox(db.errorMessage() + QStringLiteral(" : Backup process query error. ") + table.word
                       + QStringLiteral(" table not backed up."));
    };
    Query rows = db.query(table.backupQuery);
    if (!rows.isValid())
        return queryFailure();

    // Each row is stepped from the statement and written at once, as one UTF-8 line: memory does
    // not grow with the table. The old file is replaced only at the end.
    const RowWriter writer(table, rows);
    TextFile::LineWriter file(path);
    QString error;
    if (!file.open(&error)) {
        wait.reset();
        prompts.msgBox(table.backupWord + QStringLiteral("\n\nThe backup file could not be written: ") + error);
        return;
    }
    QByteArray line;
    while (rows.next()) {
        writer.line(line);
        file.writeLine(QByteArrayView(line));
        if (wait)
            wait->yield();
    }
    if (!rows.ok())
        return queryFailure(); // the file is left as it was
    if (!file.commit(&error)) {
        wait.reset();
        prompts.msgBox(table.backupWord + QStringLiteral("\n\nThe backup file could not be written: ") + error);
        return;
    }
    wait.reset();
    prompts.msgBox(table.backupWord + QStringLiteral("\n\nTable backup complete."));
}
