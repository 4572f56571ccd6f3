#include "backup/tablebackup.h"

#include "backup/backuprows.h"
#include "core/vexa.h"
#include "platform/dateforms.h"
#include "platform/textfile.h"
#include "platform/waitcursor.h"

#include <optional>

void backupTable(const TableDescription &table)
{
    Vexa &app = *App();
    Prompts &prompts = app.prompts();
    const QString defaultName = table.backupPrefix + DateForms::sqlDate(app.clock().today()) + QStringLiteral(".txt");
    const QString path = prompts.saveFile(app.appFile(defaultName), QString());
    if (path.isEmpty())
        return;

    std::optional<WaitCursor> wait;
    if (table.backupWaitCursor)
        wait.emplace();

    const std::unique_ptr<RecordSet> records = app.VexaDB->select(table.backupQuery);
    if (!records) {
        // The pointer comes back first, so that the message is not shown under a busy pointer.
        wait.reset();
        prompts.msgBox(app.VexaDB->errorMessage() + QStringLiteral(" : Backup process query error. ") + table.word
                       + QStringLiteral(" table not backed up."));
        return;
    }

    // Each line goes to the file as soon as it is built; the old file is replaced only at the end.
    const RowWriter writer(table, *records);
    TextFile::LineWriter file(path);
    QString error;
    bool written = file.open(&error);
    for (int row = 0; written && row < records->recordCount(); ++row) {
        file.writeLine(writer.line(row));
        if (wait)
            wait->yield();
    }
    if (!written || !file.commit(&error)) {
        // The pointer comes back first, so that the message is not shown under a busy pointer.
        wait.reset();
        prompts.msgBox(table.backupWord + QStringLiteral("\n\nThe backup file could not be written: ") + error);
        return;
    }
    wait.reset();
    prompts.msgBox(table.backupWord + QStringLiteral("\n\nTable backup complete."));
}
