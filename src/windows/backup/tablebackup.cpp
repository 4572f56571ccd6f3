/*
 * Backs up one table to a text file the user names and reports the outcome in a message box.
 * backupTable asks for the path and runs writeTableBackup with an optional busy pointer, which it
 * turns on each progress call. It then shows an error, a warning built by unreloadableRows, or the
 * completion message.
 */
#include "windows/backup/tablebackup.h"

#include "base/dateforms.h"
#include "controls/waitcursor.h"
#include "data/backup/backupwrite.h"
#include "windows/general/appservices.h"

#include <QStringList>

#include <optional>

namespace {

// "and 3 more." after the lines named, when there are more than were named.
QString moreLines(qint64 count, qsizetype named)
{
    // E.g. a count of 12 with 5 lines named gives "and 7 more."; with 5 of 5 it gives nothing.
    return count > named ? QStringLiteral("\nand %1 more.").arg(count - named) : QString();
}

// What the user is told of a backup file whose reload would refuse it or give back fewer rows.
QString unreloadableRows(const TableDescription &table, const BackupOutcome &outcome)
{
    QStringList parts;
    // Each kind of problem makes its own paragraph, refused lines first, and the paragraphs are
    // joined by a blank line.
    if (const qint64 count = outcome.refusedLines; count > 0) {
        const QString rows = count == 1 ? QStringLiteral("1 row does not") : QStringLiteral("%1 rows do not").arg(count);
        QString text = QStringLiteral("%1 fit the %2 table as Load %3 reads it back, and the reload refuses the whole file:")
                           .arg(rows, table.table, table.word);
        for (const RefusedLine &line : outcome.firstRefused)
            text += QStringLiteral("\nline %1: %2").arg(QString::number(line.number), line.named);
        parts << text + moreLines(count, outcome.firstRefused.size());
    }
    if (const qint64 count = outcome.emptyLines; count > 0) {
        const QString rows = count == 1 ? QStringLiteral("1 row has") : QStringLiteral("%1 rows have").arg(count);
        QString text = QStringLiteral("%1 every field empty, and Load %2 skips such a line as no row, so that the "
                                      "reload gives back fewer rows than the %3 table holds:")
                           .arg(rows, table.word, table.table);
        // Only the lines listed in firstEmpty are named; the count in the text comes from
        // emptyLines.
        for (const qint64 number : outcome.firstEmpty)
            text += QStringLiteral("\nline %1").arg(number);
        parts << text + moreLines(count, outcome.firstEmpty.size());
    }
    return QStringLiteral("The backup file was written, but ") + parts.join(QStringLiteral("\n\n"))
           + QStringLiteral("\n\nCorrect these rows, then back up the table again.");
}

} // namespace

void backupTable(const TableDescription &table)
{
    AppServices &app = *App();
    Prompts &prompts = app.prompts();
    // The default name is the table's prefix, today's date in SQL form and ".txt".
    const QString defaultName = table.backupPrefix + DateForms::sqlDate(app.clock().today()) + QStringLiteral(".txt");
    const QString path = prompts.saveFile(app.appFile(defaultName), QString());
    // An empty path ends the backup with no message.
    if (path.isEmpty())
        return;

    // Held in an optional because only some tables show a busy pointer; the progress callback
    // turns it only when one exists.
    std::optional<WaitCursor> wait;
    if (table.backupWaitCursor)
        wait.emplace();

    const BackupOutcome outcome = writeTableBackup(app.database(), table, path, [&wait] {
        if (wait)
            wait->turn();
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
    // A written file with refused or empty lines ends with this warning instead of the completion
    // message.
    if (outcome.refusedLines > 0 || outcome.emptyLines > 0) {
        prompts.msgBox(table.backupWord + QStringLiteral("\n\n") + unreloadableRows(table, outcome));
        return;
    }
    prompts.msgBox(table.backupWord + QStringLiteral("\n\nTable backup complete."));
}
