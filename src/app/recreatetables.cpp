// Table re-creation: drops the five main tables and timePrefs, creates them anew, reloads each main
// table from a backup file the user picks, stores the time format in force again and compacts the
// file.
// A table whose reload is declined or refused keeps its rows in the new structure.
#include "app/vexa.h"
#include "base/workapart.h"
#include "controls/waitcursor.h"
#include "data/backup/backuptables.h"
#include "data/common/schema.h"
#include "data/common/timeformat.h"
#include "data/setup/logschema.h"
#include "data/utilities/compressdatabase.h"
#include "data/utilities/tablerecreation.h"
#include "data/utilities/writtenpages.h"
#include "windows/backup/tablereload.h"

#include <QTimer>

#include <optional>
#include <utility>

namespace {

struct MainTable
{
    const char *name;
    const QString &create;
    const char *dropMessage;
    const char *createTail;
    const TableDescription &(*backup)();
};

QString joinedWords(const QStringList &words)
{
    return words.join(QStringLiteral(", "));
}

const char *const kWriteAccess = " Make sure you have write access to the folder containing Vexa.";
const char *const kReport = " Please report this error to the developer.";

// What the user is told after a step failed because the disk is full, in place of the step's
// usual advice: the cause, and the tables not re-created (the one the re-creation stopped at, which
// is back as it was, and those after it).
QString fullDiskAdvice(const QStringList &notRecreated)
{
    return QStringLiteral("\n\nThe disk that holds the flight log is full: free some space on it, then recreate the tables "
                          "again. Not re-created: %1.")
        .arg(joinedWords(notRecreated));
}

// Lets the windows paint while a step runs apart from the connection; no input reaches them.
void pauseWithoutInput()
{
    WorkApart::turnEventLoop();
}

} // namespace

void Vexa::recreateTables()
{
    if (!m_prompts->confirmDestructive(
            QStringLiteral("Recreate main tables\n\n"
                           "The main database tables will be deleted and recreated. Are you sure you want to do this?"),
            QStringLiteral("All data in them will be lost. (If you have any data, you should back up first)")))
        return;

    // However the routine ends, the tables it re-created get their look-up indexes back. Each table
    // re-created has been told on the change notice once its indexes were back.
    struct AfterRecreation
    {
        Vexa *app;
        ~AfterRecreation()
        {
            if (app->m_quitCalled)
                return;
            // Made apart from the connection, so that the windows keep painting without input.
            const WaitCursor wait;
            remakeLookupIndexes(app->database(), pauseWithoutInput);
        }
    } after{this};

    // Each table's drop and create stay pending until its reload commits or rolls back; a reload
    // that fails therefore brings the old table back.
    const MainTable tables[] = {
        {"flightlog", Schema::flightlog, "Flightlog table could not be dropped.", kWriteAccess, &BackupTables::flightlog},
        {"classes", Schema::classes, "Classes table could not be dropped.", kReport, &BackupTables::classes},
        {"airports", Schema::airports, "Airports table could not be dropped.", kReport, &BackupTables::airports},
        {"airlines", Schema::airlines, "Airlines table could not be dropped.", kReport, &BackupTables::airlines},
        {"aircraft", Schema::aircraft, "Aircraft table could not be dropped.", kReport, &BackupTables::aircraft},
    };
    QStringList loaded, kept;
    // The windows paint every few tens of milliseconds all through, also over the short steps of
    // the small tables.
    PeriodicTurn turns;
    const auto paint = [&turns] { turns.turn(); };
    // What the rows put back and the reloads write goes to the disk between their steps, so that the
    // commit of a whole table has only its last pages left to write: after each step of the rows put
    // back, and at the turns of the event loop that the reloads give. The windows paint while the
    // disk is waited for.
    WrittenPages written(database());
    const auto syncAndTurn = [&] {
        written.sync(paint);
        turns.turn();
    };
    QTimer syncing;
    syncing.setInterval(20);
    QObject::connect(&syncing, &QTimer::timeout, [&] { written.sync(paint); });
    syncing.start();
    // Once a table's new rows are committed, the rows set aside go and its look-up indexes come back,
    // apart from this connection, and then the windows are told of its new rows, which they list
    // again through those indexes.
    const auto settle = [&](const QString &table) {
        const WaitCursor wait;
        settleRecreatedTable(database(), changes(), table, paint);
    };
    // The tables not re-created yet, timePrefs last.
    QStringList notRecreated;
    for (const MainTable &table : tables)
        notRecreated << table.backup().word;
    notRecreated << QStringLiteral("timePrefs");
    // A step's advice after a failure: otherwise, unless the disk was full.
    const auto advice = [&notRecreated](bool diskFull, const QString &otherwise) {
        return diskFull ? fullDiskAdvice(notRecreated) : otherwise;
    };
    for (const MainTable &table : tables) {
        const QString name = QString::fromLatin1(table.name);
        const QString word = table.backup().word;
        const QString dropFailed = QString::fromLatin1(table.dropMessage) + QLatin1Char(' ');
        std::optional<WaitCursor> wait(std::in_place);
        const RecreationStep setAside = setAsideAndDropTable(database(), name, paint);
        wait.reset();
        if (!setAside.ok) {
            m_prompts->msgBox(dropFailed + setAside.error + advice(setAside.diskFull, QString()));
            return;
        }
        auto createFailed = [&](const QString &error, bool diskFull) {
            quitWith(QStringLiteral("Table %1 could not be created. ").arg(name) + error
                     + advice(diskFull, QStringLiteral("\n\n") + QString::fromLatin1(table.createTail)));
        };
        const RecreationStep created = createTableAnew(database(), table.create);
        if (!created.ok)
            return createFailed(created.error, created.diskFull);
        // The reload is held to the rows set aside, not to the empty table just created.
        if (reloadTable(table.backup(), setAside.keptIn)) {
            loaded << word;
            notRecreated.removeFirst();
            settle(name);
            // Flights just loaded are shown in the flight window, in front.
            if (table.backup().refreshesFlightWindow)
                showMainWindow();
            continue;
        }
        // Declined or refused: the table is re-created with the rows it had.
        wait.emplace();
        const PreviousRowsOutcome restored = restorePreviousRows(database(), name, table.create, syncAndTurn);
        wait.reset();
        switch (restored.result) {
        case PreviousRowsOutcome::Restored:
            break;
        case PreviousRowsOutcome::DropFailed:
            // The reload's rollback brought the old table back, which could not be set aside again:
            // it keeps its rows, and the re-creation stops here as at a table's first drop.
            m_prompts->msgBox(dropFailed + restored.error + advice(restored.diskFull, QString()));
            return;
        case PreviousRowsOutcome::CreateFailed:
            return createFailed(restored.error, restored.diskFull);
        case PreviousRowsOutcome::RestoreFailed:
            m_prompts->msgBox(QStringLiteral("%1 table could not be recreated. ").arg(word) + restored.error
                              + QStringLiteral("\n\nIt keeps its rows and its previous structure.")
                              + advice(restored.diskFull, QString::fromLatin1(table.createTail)));
            return;
        }
        kept << word;
        notRecreated.removeFirst();
        settle(name);
    }
    syncing.stop();

    // The user's 12- or 24-hour setting outlives the table that stores it; only a setting that is
    // neither takes the system's default.
    if (timeFormat() != QLatin1String("12") && timeFormat() != QLatin1String("24"))
        setTimeFormat(defaultTimeFormat(clock().now().time()));
    const TimePrefsOutcome timePrefs = recreateTimePrefs(database(), timeFormat());
    switch (timePrefs.result) {
    case TimePrefsOutcome::Recreated:
        break;
    case TimePrefsOutcome::DropFailed:
        m_prompts->msgBox(QStringLiteral("timePrefs table could not be dropped. ") + timePrefs.error
                          + advice(timePrefs.diskFull, QString()));
        return;
    case TimePrefsOutcome::CreateFailed:
        quitWith(QStringLiteral("Table could not be created. ") + timePrefs.error
                 + advice(timePrefs.diskFull, Schema::pleaseReport));
        return;
    case TimePrefsOutcome::StoreFailed:
    case TimePrefsOutcome::CommitFailed: {
        const QString message = QStringLiteral("Time format could not be stored in table timePrefs. ") + timePrefs.error
                                + advice(timePrefs.diskFull, Schema::pleaseReport);
        // A format that could not be stored ends the run; one whose commit failed leaves timePrefs as it was.
        if (timePrefs.result == TimePrefsOutcome::StoreFailed)
            quitWith(message);
        else
            m_prompts->msgBox(message);
        return;
    }
    }
    // Compaction runs only outside a transaction, so it comes after the commit. The tables are
    // re-created whether it works or not; a failure is only told.
    CompressOutcome compressed;
    {
        const WaitCursor wait;
        compressed = compressDatabase(database(), changes(), pauseWithoutInput);
    }
    const QString compaction =
        compressed.ok ? QString() : QStringLiteral("\n\nThe database could not be compacted. ") + compressed.error;

    QString outcome;
    if (kept.isEmpty())
        outcome = QStringLiteral("Table recreation and load complete.");
    else if (loaded.isEmpty())
        outcome = QStringLiteral("The tables were recreated. No table was loaded; every table kept its previous rows.");
    else
        outcome = QStringLiteral("The tables were recreated. Loaded from backup files: %1. Kept their previous rows: %2.")
                      .arg(joinedWords(loaded), joinedWords(kept));
    m_prompts->msgBox(QStringLiteral("Finished\n\n") + outcome + compaction);
}
