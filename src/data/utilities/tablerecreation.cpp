#include "data/utilities/tablerecreation.h"

#include "base/database.h"
#include "data/common/changenotice.h"
#include "data/common/schema.h"
#include "data/common/workonfile.h"
#include "data/setup/logschema.h"
#include "data/utilities/rowidsteps.h"

#include <QStringList>

#include <optional>

namespace {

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

// Puts the kept rows into the re-created table, by column name, in steps.
bool insertPreviousRows(Database &db, const QString &table, const std::function<void()> &turn)
{
    const QString kept = rowsSetAsideIn(table);
    QStringList shared;
    const QStringList previous = columnsOf(db, kept);
    for (const QString &column : columnsOf(db, table))
        if (previous.contains(column, Qt::CaseInsensitive))
            shared << column;
    const QString insert = QStringLiteral("insert into %1 (%2) select %2 from %3 where ").arg(table, quotedNames(shared), kept);
    return shared.isEmpty()
           || inRowidSteps(
               db, kept, kRecreationRowsPerStep,
               [&](const QString &range, const QVariantList &values) { return db.execute(insert + range, values); }, turn);
}

// Renames the table to the name that keeps its rows aside, pending: nothing is copied or freed.
bool setAside(Database &db, const QString &table)
{
    return db.execute(QStringLiteral("alter table %1 rename to %2").arg(table, rowsSetAsideIn(table)));
}

bool keptTableExists(Database &db, const QString &kept)
{
    const auto there = db.select(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"), {kept});
    return there && there->idxField(1).integerValue() > 0;
}

bool dropAndCommit(Database &db, const QString &kept)
{
    if (db.execute(QStringLiteral("drop table if exists ") + kept) && db.commit())
        return true;
    db.rollback();
    return false;
}

// The database's reason for the last failure, and whether the disk was full, read before the
// rollback runs on the connection.
struct Failure
{
    QString error;
    bool diskFull = false;
};

Failure rolledBack(Database &db)
{
    Failure failure{db.errorMessage(), db.diskFull()};
    db.rollback();
    return failure;
}

RecreationStep failedStep(Database &db)
{
    const Failure failure = rolledBack(db);
    return {false, failure.error, {}, failure.diskFull};
}

} // namespace

QString rowsSetAsideIn(const QString &table)
{
    return QStringLiteral("vexa_previous_") + table;
}

RecreationStep setAsideAndDropTable(Database &db, const QString &table, const std::function<void()> &turn)
{
    // Rows a broken-off re-creation left set aside are the table's no longer: they give way.
    const QString kept = rowsSetAsideIn(table);
    if (keptTableExists(db, kept) && !dropRowsSetAside(db, table, turn))
        return failedStep(db);
    if (!setAside(db, table))
        return failedStep(db);
    return {true, QString(), kept};
}

RecreationStep createTableAnew(Database &db, const QString &createStatement)
{
    if (!db.execute(createStatement))
        return failedStep(db);
    return {};
}

PreviousRowsOutcome restorePreviousRows(Database &db, const QString &table, const QString &createStatement,
                                        const std::function<void()> &turn)
{
    auto fail = [&db](PreviousRowsOutcome::Result result) {
        const Failure failure = rolledBack(db);
        return PreviousRowsOutcome{result, failure.error, failure.diskFull};
    };
    if (!db.inTransaction()) {
        if (!setAside(db, table))
            return fail(PreviousRowsOutcome::DropFailed);
        if (!db.execute(createStatement))
            return fail(PreviousRowsOutcome::CreateFailed);
    }
    if (!insertPreviousRows(db, table, turn) || !db.commit())
        return fail(PreviousRowsOutcome::RestoreFailed);
    return {};
}

bool dropRowsSetAside(Database &db, const QString &table, const std::function<void()> &turn)
{
    const QString kept = rowsSetAsideIn(table);
    if (db.inTransaction())
        return false;
    if (!keptTableExists(db, kept))
        return true;
    // Dropping a long table frees every page it holds, which takes as long as reading them: on a
    // connection of its own it holds neither the windows nor this connection. What that connection
    // could not drop is dropped here after it, in one statement.
    std::optional<bool> droppedApart;
    return runOnFile(
        db,
        [&](Database &on, const std::function<void()> &) {
            if (&on != &db)
                return *(droppedApart = dropAndCommit(on, kept));
            // Read through this connection, which also learns that the table is gone: a statement
            // prepared on the schema it knew would still find the table.
            if (droppedApart.value_or(false) && !keptTableExists(db, kept))
                return true;
            return dropAndCommit(db, kept);
        },
        turn, AfterApart::AgainHere);
}

void settleRecreatedTable(Database &db, ChangeNotice &changes, const QString &table, const std::function<void()> &turn)
{
    dropRowsSetAside(db, table, turn);
    remakeLookupIndexes(db, turn);
    changes.replaceTable(table);
}

TimePrefsOutcome recreateTimePrefs(Database &db, const QString &timeFormat)
{
    auto fail = [&db](TimePrefsOutcome::Result result) {
        const Failure failure = rolledBack(db);
        return TimePrefsOutcome{result, failure.error, failure.diskFull};
    };
    if (!db.execute(QStringLiteral("drop table timePrefs")))
        return fail(TimePrefsOutcome::DropFailed);
    if (!db.execute(Schema::timePrefs))
        return fail(TimePrefsOutcome::CreateFailed);
    if (!db.execute(Schema::insertTimeFormat(timeFormat)))
        return fail(TimePrefsOutcome::StoreFailed);
    if (!db.commit())
        return fail(TimePrefsOutcome::CommitFailed);
    return {};
}

bool remakeLookupIndexes(Database &db, const std::function<void()> &turn)
{
    return runOnFile(
        db, [](Database &on, const std::function<void()> &) { return createLookupIndexes(on); }, turn);
}
