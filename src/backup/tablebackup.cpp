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
        wait.reset();
        prompts.msgBox(app.VexaDB->errorMessage() + QStringLiteral(" : Backup process query error. ") + table.word
                       + QStringLiteral(" table not backed up."));
        return;
    }

    const RowWriter writer(table, *records);
    QStringList lines;
    lines.reserve(records->recordCount());
    for (int row = 0; row < records->recordCount(); ++row) {
        lines << writer.line(row);
        if (wait)
            wait->yield();
    }

    QString error;
    if (!TextFile::writeLines(path, lines, &error)) {
        wait.reset();
        prompts.msgBox(table.backupWord + QStringLiteral("\n\nThe backup file could not be written: ") + error);
        return;
    }
    wait.reset();
    prompts.msgBox(table.backupWord + QStringLiteral("\n\nTable backup complete."));
}
