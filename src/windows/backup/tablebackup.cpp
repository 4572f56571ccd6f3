#include "windows/backup/tablebackup.h"

#include "base/dateforms.h"
#include "controls/waitcursor.h"
#include "data/backup/backupwrite.h"
#include "windows/general/appservices.h"

#include <optional>

namespace {

// What the user is told of a backup file that its reload would refuse.
QString refusedRows(const TableDescription &table, const BackupOutcome &outcome)
{
    const qint64 count = outcome.refusedLines;
    const QString rows = count == 1 ? QStringLiteral("1 row does not") : QStringLiteral("%1 rows do not").arg(count);
    QString text = QStringLiteral("The backup file was written, but %1 fit the %2 table as Load %3 reads it back, and "
                                  "the reload refuses the whole file:")
                       .arg(rows, table.table, table.word);
    for (const RefusedLine &line : outcome.firstRefused)
        text += QStringLiteral("\nline %1: %2").arg(QString::number(line.number), line.named);
    if (count > outcome.firstRefused.size())
        text += QStringLiteral("\nand %1 more.").arg(count - outcome.firstRefused.size());
    return text + QStringLiteral("\n\nCorrect these rows, then back up the table again.");
}

} // namespace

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
    if (outcome.refusedLines > 0) {
        prompts.msgBox(table.backupWord + QStringLiteral("\n\n") + refusedRows(table, outcome));
        return;
    }
    prompts.msgBox(table.backupWord + QStringLiteral("\n\nTable backup complete."));
}
