#include "windows/backup/tablereload.h"

#include "controls/waitcursor.h"
#include "data/backup/backupformat.h"
#include "data/backup/backuprows.h"
#include "data/backup/reloadfile.h"
#include "data/common/counted.h"
#include "windows/general/appservices.h"

#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

bool confirmed(const TableDescription &table)
{
    return App()->prompts().confirmDestructive(
        QStringLiteral("Reload %1 Table\n\nThe %2 table will be recreated from a backup file. Do you want to do this?")
            .arg(table.word, table.table),
        table.explanation);
}

// The line's values, then the database's reason when the insert itself failed.
QString lineFailure(const TableDescription &table, QByteArrayView line, const QString &databaseError)
{
    const QString reason = databaseError.isEmpty() ? QString() : QStringLiteral("\n\n") + databaseError;
    return table.word + QStringLiteral(" table load error. line : ") + lineNamed(table, line) + reason
           + QStringLiteral("\n\nLoad not performed.");
}

QString databaseFailure(const TableDescription &table, const QString &error)
{
    return table.word + QStringLiteral(" table load error. ") + error + QStringLiteral("\n\nLoad not performed.");
}

// What the completion message adds when some times were stored as NULL because they were no time.
QString unreadableTimesNote(int count, qint64 firstLine)
{
    if (count == 0)
        return QString();
    if (count == 1)
        return QStringLiteral("\n\n1 time could not be read and was stored as no time: line %1.").arg(firstLine);
    return QStringLiteral("\n\n%1 times could not be read and were stored as no time; the first is on line %2.")
        .arg(count)
        .arg(firstLine);
}

// A refusal of the file: its subject, what is wrong with it (" has ..."), and that the table is
// untouched.
QString refusal(const TableDescription &table, const QString &fileName, const QString &what)
{
    const QString subject = table.refusalNamesFile ? fileName : QStringLiteral("The file you selected");
    return subject + what + QStringLiteral(" Please check it. %1 table not modified.").arg(table.word);
}

// The refusal of a file whose first line that holds a row does not fit the table.
QString firstLineRefusal(const TableDescription &table, ReloadFile::Status status, const QString &fileName)
{
    return refusal(table, fileName,
                   status == ReloadFile::WrongCount ? QStringLiteral(" has the wrong number of elements.")
                                                    : QStringLiteral(" is not of the proper format."));
}

} // namespace

bool reloadTable(const TableDescription &table, const QString &heldIn)
{
    AppServices &app = *App();
    Prompts &prompts = app.prompts();
    if (!confirmed(table))
        return false;

    const QString path = prompts.openFile(QStringLiteral("Load ") + table.word,
                                          QStringLiteral("Select a valid %1 file you wish to load.").arg(table.table),
                                          app.appDir(), kTextFileFilter);
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    auto unreadable = [&](const QString &reason) {
        return QStringLiteral("The file could not be read: ") + file.absoluteFilePath() + QStringLiteral("\n\n") + reason;
    };
    ReloadFile reloadFile(table, path, app.database());
    switch (reloadFile.status()) {
    case ReloadFile::Missing:
        prompts.msgBox(QStringLiteral("File does not exist: ") + file.absoluteFilePath());
        return false;
    case ReloadFile::Unreadable:
        prompts.msgBox(unreadable(reloadFile.error()));
        return false;
    case ReloadFile::WrongCount:
    case ReloadFile::NotProper:
        prompts.msgBox(firstLineRefusal(table, reloadFile.status(), file.fileName()));
        return false;
    case ReloadFile::Ready:
        break;
    }
    if (reloadFile.isOldForm())
        prompts.msgBox(QStringLiteral("Importing from an old backup that doesn't include the arrival date. "
                                      "The departure date will be assigned as the arrival date for all records."));

    // The windows paint at once, then every 50 ms at most while the rows go in, without user input;
    // also while a commit or rollback that waited for the answer below runs.
    PeriodicTurn turns;
    const auto turn = [&turns] { turns.turn(); };
    std::optional<WaitCursor> wait(std::in_place);
    TableReplacement replacement = reloadFile.replaceRows(app.database(), app.changes(), heldIn, turn);
    // The pointer comes back first, so that the message is not shown under a busy pointer.
    wait.reset();
    // Fewer rows than the table held, or rows that carry few of its codes, replace them only on an
    // explicit "Yes"; otherwise they are rolled back.
    if (replacement.isPending()) {
        const bool replace = prompts.confirmDestructive(replaceQuestion(
            file.fileName() + QStringLiteral(" holds ") + counted(replacement.outcome().fileRows, u"row", u"rows"), table,
            replacement.outcome()));
        wait.emplace();
        if (!replace) {
            replacement.rollBack();
            return false;
        }
        replacement.keep();
        wait.reset();
    }
    const ReplaceOutcome &outcome = replacement.outcome();
    switch (outcome.result) {
    case ReplaceOutcome::DatabaseFailed:
        prompts.msgBox(databaseFailure(table, outcome.error));
        return false;
    case ReplaceOutcome::LineFailed:
        prompts.msgBox(lineFailure(table, outcome.line, outcome.error));
        return false;
    case ReplaceOutcome::ReadFailed:
        prompts.msgBox(unreadable(outcome.error));
        return false;
    case ReplaceOutcome::EmptyFile:
        prompts.msgBox(refusal(table, file.fileName(),
                               QStringLiteral(" is empty. Loading it would delete every row of the %1 table.").arg(table.table)));
        return false;
    case ReplaceOutcome::OtherTable:
        prompts.msgBox(firstLineRefusal(table, ReloadFile::NotProper, file.fileName()));
        return false;
    case ReplaceOutcome::FewerRows:
    case ReplaceOutcome::FewCodesKept:
    case ReplaceOutcome::Replaced:
        break;
    }

    prompts.msgBox(table.word + QStringLiteral("\n\nTable load complete.")
                   + unreadableTimesNote(outcome.unreadableTimes, outcome.firstUnreadableLine));
    return true;
}
