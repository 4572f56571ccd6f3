#include "data/setup/arrivaldate.h"

#include "base/database.h"
#include "data/setup/logschema.h"
#include "data/utilities/rowidsteps.h"
#include "data/utilities/writtenpages.h"

#include <sqlite3.h>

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

// Fills the rows of the range one by one, each under a savepoint of its own; false when a failure
// of the whole file stopped it.
bool fillRowByRow(Database &db, const QString &range, const QVariantList &values, QStringList &rowErrors,
                  const std::function<void()> &turn)
{
    QVector<qint64> rowids;
    for (Query rows = db.query(QStringLiteral("select rowid from flightlog where ") + range, values); rows.next();)
        rowids << rows.integer(0);
    PreparedStatement savepoint = db.prepare(QStringLiteral("savepoint arrivalDate"));
    PreparedStatement release = db.prepare(QStringLiteral("release arrivalDate"));
    PreparedStatement undo = db.prepare(QStringLiteral("rollback to arrivalDate"));
    PreparedStatement fill = db.prepare(QStringLiteral("update flightlog set toDate = fltDate where rowid = ?"));
    for (qint64 rowid : std::as_const(rowids)) {
        if (!savepoint.execute({}))
            return false;
        if (!fill.execute({rowid})) {
            if (failureOfTheWholeFile(db))
                return false;
            rowErrors << db.errorMessage();
            if (!undo.execute({}))
                return false;
        }
        if (!release.execute({}))
            return false;
        if (turn)
            turn();
    }
    return true;
}

} // namespace

ArrivalDateOutcome addArrivalDate(Database &db, const std::function<void()> &turn)
{
    ArrivalDateOutcome outcome;
    // What the steps write goes to the disk between them, so that the commit, which runs here on
    // the connection's own thread, has only the last pages left to write.
    WrittenPages written(db);
    std::function<void()> syncAndTurn;
    if (turn)
        syncAndTurn = [&written, &turn] {
            written.sync(turn);
            turn();
        };
    auto fail = [&db](ArrivalDateOutcome::Result result) { return failedWith<ArrivalDateOutcome>(db, result); };
    if (!db.execute(QStringLiteral("alter table flightlog add column toDate date")))
        return fail(ArrivalDateOutcome::AlterFailed);
    // A step the database refuses is filled row by row.
    const bool filled = inRowidSteps(
        db, QStringLiteral("flightlog"), kArrivalDateRowsPerStep,
        [&](const QString &range, const QVariantList &values) {
            return db.execute(QStringLiteral("update flightlog set toDate = fltDate where ") + range, values)
                   || (!failureOfTheWholeFile(db) && fillRowByRow(db, range, values, outcome.rowErrors, syncAndTurn));
        },
        syncAndTurn);
    if (!filled)
        return fail(ArrivalDateOutcome::FileFailed);
    if (!db.commit())
        return fail(ArrivalDateOutcome::FileFailed);
    return outcome;
}
