// The start-up's database steps: reading the time format and upgrading an old flight log.
#include "app/vexa.h"
#include "controls/waitcursor.h"
#include "data/common/schema.h"
#include "data/common/timeformat.h"

#include <sqlite3.h>

namespace {

// What the user is told after a write of the start-up failed, read before anything else runs on
// the connection: a full disk is theirs to mend; otherwise is told for any other failure.
QString adviceAfterFailure(Database &db, const QString &otherwise = Schema::pleaseReport)
{
    if (sqlite3_errcode(db.handle()) == SQLITE_FULL)
        return QStringLiteral("\n\nThe disk that holds the flight log is full. Nothing was changed: free some space on "
                              "it, then start Vexa again.");
    return otherwise;
}

} // namespace

bool Vexa::readTimeFormat(bool upgradeFollows)
{
    auto rs = database().select(QStringLiteral("Select timeformat from timePrefs"));
    if (rs && rs->recordCount() > 0) {
        setTimeFormat(rs->idxField(1).stringValue());
        return true;
    }
    if (!rs && !database().execute(Schema::timePrefs)) {
        m_prompts->msgBox(QStringLiteral("Table could not be created. ") + database().errorMessage()
                          + adviceAfterFailure(database()));
        Quit();
        return false;
    }
    const QString format = defaultTimeFormat(clock().now().time());
    // The insert and the commit are tested each, so that a failed insert is not masked. An old log
    // commits the new setting with its upgrade.
    if (!database().execute(Schema::insertTimeFormat(format)) || (!upgradeFollows && !database().commit())) {
        const QString error = database().errorMessage() + adviceAfterFailure(database());
        database().rollback();
        m_prompts->msgBox(QStringLiteral("Time format could not be stored in table timePrefs. ") + error);
        Quit();
        return false;
    }
    setTimeFormat(format);
    return true;
}

bool Vexa::readFlightlogColumns(QStringList &columns)
{
    // The table's column list, read from the schema: no row of the log is read.
    auto info = database().select(QStringLiteral("pragma table_info(flightlog)"));
    if (!info) {
        m_prompts->msgBox(QStringLiteral("The VexaDB.rbd database could not be read. ") + database().errorMessage()
                          + Schema::pleaseReport);
        Quit();
        return false;
    }
    if (info->recordCount() == 0) {
        // The database's own words for what is missing.
        database().select(QStringLiteral("select * from flightlog limit 0"));
        m_prompts->msgBox(QStringLiteral("The VexaDB.rbd file in the folder with Vexa is not a Vexa database. ")
                          + database().errorMessage() + QStringLiteral("\n\n Please move it out of the folder with Vexa."));
        Quit();
        return false;
    }
    for (; !info->eof(); info->moveNext())
        columns << info->field(QStringLiteral("name")).stringValue();
    return true;
}

void Vexa::createLookupIndexes()
{
    // Only speed depends on them: a file where they cannot be made (read-only, full) is used
    // without them, and the next start tries again.
    bool made = true;
    for (const QString &sql : Schema::lookupIndexes)
        made = made && database().execute(sql);
    if (!made || !database().commit())
        database().rollback();
}

namespace {

// Failures that say nothing about one row but about the file or the machine (a full disk, an I/O
// error, a lock, no memory): going on row by row would only fail the same way on every row.
bool failureOfTheWholeFile(Database &db)
{
    if (!db.inTransaction())
        return true;
    switch (sqlite3_errcode(db.handle())) {
    case SQLITE_CONSTRAINT: // a trigger's RAISE(ABORT/FAIL) or a check on the row
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        return false;
    default:
        return true;
    }
}

} // namespace

bool Vexa::isOldVersion(const QStringList &flightlogColumns)
{
    return !flightlogColumns.contains(QStringLiteral("toDate"), Qt::CaseInsensitive);
}

bool Vexa::upgradeArrivalDate(const QStringList &flightlogColumns)
{
    if (!isOldVersion(flightlogColumns))
        return true;

    m_prompts->msgBox(QStringLiteral(
        "This VexaDB is an old version.\n\nThe new Arrival Date (toDate) column will be added to the flightlog table."));
    if (m_quitCalled)
        return false;

    // The column, the time format stored before it and the dates commit together or not at all:
    // a file left by a failure, a kill or a full disk is still the old version, and the next start
    // upgrades it again.
    auto giveUp = [&](const QString &message) {
        database().rollback();
        m_prompts->msgBox(message);
        Quit();
        return false;
    };
    auto fileFailure = [&](const QString &error) {
        return giveUp(QStringLiteral("The flight log could not be upgraded: ") + error
                      + adviceAfterFailure(database(), QStringLiteral("\n\nNothing was changed. Vexa will try the upgrade "
                                                                      "again at its next start.")));
    };
    QStringList failures;
    {
        WaitCursor wait;
        if (!database().execute(QStringLiteral("alter table flightlog add column toDate date")))
            return giveUp(QStringLiteral("Table flightlog could not be altered to add toDate column. ")
                          + database().errorMessage() + adviceAfterFailure(database()));

        // Every row at once; only when that fails, row by row, so that each row that cannot be
        // filled is named and costs only itself.
        if (!database().execute(QStringLiteral("update flightlog set toDate = fltDate"))) {
            if (failureOfTheWholeFile(database()))
                return fileFailure(database().errorMessage());
            QVector<qint64> rowids;
            for (Query rows = database().query(QStringLiteral("select rowid from flightlog")); rows.next();)
                rowids << rows.integer(0);
            PreparedStatement savepoint = database().prepare(QStringLiteral("savepoint arrivalDate"));
            PreparedStatement release = database().prepare(QStringLiteral("release arrivalDate"));
            PreparedStatement undo = database().prepare(QStringLiteral("rollback to arrivalDate"));
            PreparedStatement fill = database().prepare(QStringLiteral("update flightlog set toDate = fltDate where rowid = ?"));
            for (qint64 rowid : std::as_const(rowids)) {
                if (!savepoint.execute({}))
                    return fileFailure(database().errorMessage());
                if (!fill.execute({rowid})) {
                    if (failureOfTheWholeFile(database()))
                        return fileFailure(database().errorMessage());
                    failures << QStringLiteral("A new arrival date field could not be updated") + database().errorMessage()
                                    + Schema::pleaseReport;
                    if (!undo.execute({}))
                        return fileFailure(database().errorMessage());
                }
                if (!release.execute({}))
                    return fileFailure(database().errorMessage());
                wait.yield();
            }
        }
        if (!database().commit())
            return fileFailure(database().errorMessage());
    }
    // The messages wait until the pointer is back.
    for (const QString &failure : std::as_const(failures)) {
        m_prompts->msgBox(failure);
        if (m_quitCalled)
            return false;
    }
    m_prompts->msgBox(QStringLiteral("Arrival dates have been assigned the value of the Departure date. "
                                     "You can manually update records where this is not the case."));
    return !m_quitCalled;
}
