#include "windows/backup/tablebackup.h"

#include "base/dateforms.h"
#include "controls/waitcursor.h"
#include "data/backup/backupwrite.h"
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

    const BackupOutcome outcome = writeTableBackup(app.database(), table, path, [&wait] {
        if (wait)
            wait->yield();
    });
    // The pointer comes back first, so that the message is not shown under a busy pointer.
    wait.reset();
    switch (outcome.result) {
    case BackupOutcome::QueryFailed:
        prompts.msgBox(outcome.error + QStringLiteral(" : Backup process query error. ") + table.word
                       + QStringLiteral(" table not backed up."));
        return;
    case BackupOutcome::FileFailed:
        prompts.msgBox(table.backupWord + QStringLiteral("\n\nThe backup file could not be written: ") + outcome.error);
        return;
    case BackupOutcome::Written:
        break;
    }
    prompts.msgBox(table.backupWord + QStringLiteral("\n\nTable backup complete."));
}
