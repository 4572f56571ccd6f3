// Table re-creation: drops the five main tables and timePrefs, creates them anew, reloads each main
// table from a backup file the user picks, stores the time format in force again and compacts the
// file.
// A table whose reload is declined or refused keeps its rows in the new structure.
#include "app/vexa.h"
#include "data/backup/backuptables.h"
#include "data/common/schema.h"
#include "data/common/timeformat.h"
#include "windows/backup/tablereload.h"

namespace {

struct MainTable
{
    const char *name;
    const QString &create;
    const char *dropMessage;
    const char *createTail;
    const TableDescription &(*backup)();
};

// The copy of a table's rows kept while it is re-created, in the connection's temporary database.
const QString kPrevious = QStringLiteral("temp.vexa_previous_rows");

QStringList columnsOf(Database &db, const QString &table)
{
    auto rs = db.select(QStringLiteral("select * from %1 where 0").arg(table));
    return rs ? rs->columns() : QStringList();
}

QString quotedNames(const QStringList &names)
{
    QStringList quoted;
    for (QString name : names)
        quoted << QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

// Puts the kept rows into the re-created table, by column name: columns the new structure does not
// have are left out, new ones stay empty.
bool restorePreviousRows(Database &db, const QString &table)
{
    QStringList shared;
    const QStringList previous = columnsOf(db, kPrevious);
    for (const QString &column : columnsOf(db, table))
        if (previous.contains(column, Qt::CaseInsensitive))
            shared << column;
    const QString names = quotedNames(shared);
    return shared.isEmpty() || db.execute(QStringLiteral("insert into %1 (%2) select %2 from %3").arg(table, names, kPrevious));
}

QString joinedWords(const QStringList &words)
{
    return words.join(QStringLiteral(", "));
}

const char *const kWriteAccess = " Make sure you have write access to the folder containing Vexa.";
const char *const kReport = " Please report this error to the developer.";

} // namespace

void Vexa::recreateTables()
{
    if (!m_prompts->confirmDestructive(
            QStringLiteral("Recreate main tables\n\n"
                           "The main database tables will be deleted and recreated. Are you sure you want to do this?"),
            QStringLiteral("All data in them will be lost. (If you have any data, you should back up first)")))
        return;

    // However the routine ends, the tables it re-created get their look-up indexes back, and an
    // open flight window lists what the table holds now, never flights that no longer exist.
    struct AfterRecreation
    {
        Vexa *app;
        ~AfterRecreation()
        {
            if (app->m_quitCalled)
                return;
            app->createLookupIndexes();
            app->changes().replaceAll();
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
    for (const MainTable &table : tables) {
        const QString name = QString::fromLatin1(table.name);
        const QString word = table.backup().word;
        // The table's rows are copied aside first (committed in the temporary database only), so
        // that a reload which is declined, refused or rolled back costs none of them.
        const bool copied = database().execute(QStringLiteral("drop table if exists ") + kPrevious)
                            && database().execute(QStringLiteral("create table %1 as select * from %2").arg(kPrevious, name))
                            && database().commit();
        if (!copied || !database().execute(QStringLiteral("drop table ") + name)) {
            const QString error = database().errorMessage();
            database().rollback();
            m_prompts->msgBox(QString::fromLatin1(table.dropMessage) + QLatin1Char(' ') + error);
            return;
        }
        auto create = [&] {
            if (database().execute(table.create))
                return true;
            m_prompts->msgBox(QStringLiteral("Table %1 could not be created. ").arg(name) + database().errorMessage()
                              + QStringLiteral("\n\n") + QString::fromLatin1(table.createTail));
            database().rollback();
            Quit();
            return false;
        };
        if (!create())
            return;
        if (reloadTable(table.backup())) {
            // Flights just loaded are shown in the flight window, in front.
            if (table.backup().refreshesFlightWindow)
                showMainWindow();
            loaded << word;
            continue;
        }
        // Declined or refused: the table is re-created with the rows it had. A reload that rolled
        // back has brought the old table back, which is dropped and created anew.
        if (!database().inTransaction() && (!database().execute(QStringLiteral("drop table ") + name) || !create()))
            return;
        if (!restorePreviousRows(database(), name) || !database().commit()) {
            const QString error = database().errorMessage();
            database().rollback();
            m_prompts->msgBox(QStringLiteral("%1 table could not be recreated. ").arg(word) + error
                              + QStringLiteral("\n\nIt keeps its rows and its previous structure.")
                              + QString::fromLatin1(table.createTail));
            return;
        }
        kept << word;
    }
    // The copies live in the temporary database, which goes with the connection: one that cannot
    // be dropped now costs nothing.
    if (!database().execute(QStringLiteral("drop table if exists ") + kPrevious) || !database().commit())
        database().rollback();

    if (!database().execute(QStringLiteral("drop table timePrefs"))) {
        const QString error = database().errorMessage();
        database().rollback();
        m_prompts->msgBox(QStringLiteral("timePrefs table could not be dropped. ") + error);
        return;
    }
    if (!database().execute(Schema::timePrefs)) {
        m_prompts->msgBox(QStringLiteral("Table could not be created. ") + database().errorMessage() + Schema::pleaseReport);
        Quit();
        return;
    }
    // The user's 12- or 24-hour setting outlives the table that stores it; only a setting that is
    // neither takes the system's default.
    if (timeFormat() != QLatin1String("12") && timeFormat() != QLatin1String("24"))
        setTimeFormat(defaultTimeFormat(clock().now().time()));
    if (!database().execute(Schema::insertTimeFormat(timeFormat()))) {
        m_prompts->msgBox(QStringLiteral("Time format could not be stored in table timePrefs. ") + database().errorMessage()
                          + Schema::pleaseReport);
        Quit();
        return;
    }
    if (!database().commit()) {
        const QString error = database().errorMessage();
        database().rollback();
        m_prompts->msgBox(QStringLiteral("Time format could not be stored in table timePrefs. ") + error + Schema::pleaseReport);
        return;
    }
    // Compaction runs only outside a transaction, so it comes after the commit. The tables are
    // re-created whether it works or not; a failure is only told.
    const QString compaction = database().execute(QStringLiteral("vacuum"))
                                   ? QString()
                                   : QStringLiteral("\n\nThe database could not be compacted. ") + database().errorMessage();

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
