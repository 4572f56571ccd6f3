#include "data/utilities/tablerecreation.h"

#include "base/database.h"
#include "data/common/changenotice.h"
#include "data/common/schema.h"
#include "data/setup/logschema.h"
#include "data/utilities/rowidsteps.h"
#include "data/utilities/workapart.h"

#include <QStringList>

namespace {

// The copy of a table's rows kept while it is re-created, in the connection's temporary database.
const QString kPreviousName = QStringLiteral("vexa_previous_rows");
const QString kPrevious = QStringLiteral("temp.") + kPreviousName;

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
bool insertPreviousRows(Database &db, const QString &table, const std::function<void()> &yield)
{
    QStringList shared;
    const QStringList previous = columnsOf(db, kPrevious);
    for (const QString &column : columnsOf(db, table))
        if (previous.contains(column, Qt::CaseInsensitive))
            shared << column;
    const QString insert =
        QStringLiteral("insert into %1 (%2) select %2 from %3 where ").arg(table, quotedNames(shared), kPrevious);
    return shared.isEmpty()
           || inRowidSteps(
               db, kPrevious, kRecreationRowsPerStep,
               [&](const QString &range, const QVariantList &values) { return db.execute(insert + range, values); }, yield);
}

// Drops a table. With yield, its rows are first deleted in steps with yield after each: dropping a
// long table in one statement holds the windows as long as its pages take to free.
bool dropInSteps(Database &db, const QString &table, const std::function<void()> &yield)
{
    const QString remove = QStringLiteral("delete from %1 where ").arg(table);
    return (!yield
            || inRowidSteps(
                db, table, kRecreationRowsPerStep,
                [&](const QString &range, const QVariantList &values) { return db.execute(remove + range, values); }, yield))
           && db.execute(QStringLiteral("drop table ") + table);
}

// Drops the rows set aside, when there are any.
bool dropPreviousRows(Database &db, const std::function<void()> &yield)
{
    const auto there =
        db.select(QStringLiteral("select count(*) from temp.sqlite_master where type = 'table' and name = ?"), {kPreviousName});
    return there && (there->idxField(1).integerValue() == 0 || dropInSteps(db, kPrevious, yield));
}

// The database's reason for the last failure, read before the rollback runs on the connection.
QString rolledBack(Database &db)
{
    const QString error = db.errorMessage();
    db.rollback();
    return error;
}

} // namespace

RecreationStep setAsideAndDropTable(Database &db, const QString &table, const std::function<void()> &yield)
{
    const QString copy = QStringLiteral("insert into %1 select * from %2 where ").arg(kPrevious, table);
    const bool copied =
        dropPreviousRows(db, yield)
        && db.execute(QStringLiteral("create table %1 as select * from %2 where 0").arg(kPrevious, table))
        && inRowidSteps(
            db, table, kRecreationRowsPerStep,
            [&](const QString &range, const QVariantList &values) { return db.execute(copy + range, values); }, yield)
        && db.commit();
    if (!copied)
        return {false, rolledBack(db)};
    if (!dropInSteps(db, table, yield))
        return {false, rolledBack(db)};
    return {true, QString(), kPrevious};
}

RecreationStep createTableAnew(Database &db, const QString &createStatement)
{
    if (!db.execute(createStatement))
        return {false, rolledBack(db)};
    return {};
}

PreviousRowsOutcome restorePreviousRows(Database &db, ChangeNotice &changes, const QString &table, const QString &createStatement,
                                        const std::function<void()> &yield)
{
    auto fail = [&db](PreviousRowsOutcome::Result result) { return PreviousRowsOutcome{result, rolledBack(db)}; };
    if (!db.inTransaction()) {
        if (!dropInSteps(db, table, yield))
            return fail(PreviousRowsOutcome::DropFailed);
        if (!db.execute(createStatement))
            return fail(PreviousRowsOutcome::CreateFailed);
    }
    if (!insertPreviousRows(db, table, yield) || !db.commit())
        return fail(PreviousRowsOutcome::RestoreFailed);
    changes.replaceTable(table);
    return {};
}

void dropRowsSetAside(Database &db, const std::function<void()> &yield)
{
    if (!dropPreviousRows(db, yield) || !db.commit())
        db.rollback();
}

TimePrefsOutcome recreateTimePrefs(Database &db, const QString &timeFormat)
{
    auto fail = [&db](TimePrefsOutcome::Result result) { return TimePrefsOutcome{result, rolledBack(db)}; };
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

bool remakeLookupIndexes(Database &db, const std::function<void()> &pause)
{
    if (!pause || db.inTransaction() || db.databaseFile().isEmpty())
        return createLookupIndexes(db);
    bool made = false;
    runApart(
        [&] {
            Database own;
            own.setDatabaseFile(db.databaseFile());
            made = own.connect() && createLookupIndexes(own);
        },
        pause);
    return made;
}
