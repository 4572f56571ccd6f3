#include "data/utilities/tablerecreation.h"

#include "base/database.h"
#include "data/common/changenotice.h"
#include "data/common/schema.h"

#include <QStringList>

namespace {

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

// Puts the kept rows into the re-created table, by column name.
bool insertPreviousRows(Database &db, const QString &table)
{
    QStringList shared;
    const QStringList previous = columnsOf(db, kPrevious);
    for (const QString &column : columnsOf(db, table))
        if (previous.contains(column, Qt::CaseInsensitive))
            shared << column;
    const QString names = quotedNames(shared);
    return shared.isEmpty() || db.execute(QStringLiteral("insert into %1 (%2) select %2 from %3").arg(table, names, kPrevious));
}

// The database's reason for the last failure, read before the rollback runs on the connection.
QString rolledBack(Database &db)
{
    const QString error = db.errorMessage();
    db.rollback();
    return error;
}

} // namespace

RecreationStep setAsideAndDropTable(Database &db, const QString &table)
{
    const bool copied = db.execute(QStringLiteral("drop table if exists ") + kPrevious)
                        && db.execute(QStringLiteral("create table %1 as select * from %2").arg(kPrevious, table)) && db.commit();
    if (!copied)
        return {false, rolledBack(db)};
    if (!db.execute(QStringLiteral("drop table ") + table))
        return {false, rolledBack(db)};
    return {true, QString(), kPrevious};
}

RecreationStep createTableAnew(Database &db, const QString &createStatement)
{
    if (!db.execute(createStatement))
        return {false, rolledBack(db)};
    return {};
}

PreviousRowsOutcome restorePreviousRows(Database &db, ChangeNotice &changes, const QString &table, const QString &createStatement)
{
    auto fail = [&db](PreviousRowsOutcome::Result result) { return PreviousRowsOutcome{result, rolledBack(db)}; };
    if (!db.inTransaction()) {
        if (!db.execute(QStringLiteral("drop table ") + table))
            return fail(PreviousRowsOutcome::DropFailed);
        if (!db.execute(createStatement))
            return fail(PreviousRowsOutcome::CreateFailed);
    }
    if (!insertPreviousRows(db, table) || !db.commit())
        return fail(PreviousRowsOutcome::RestoreFailed);
    changes.replaceTable(table);
    return {};
}

void dropRowsSetAside(Database &db)
{
    if (!db.execute(QStringLiteral("drop table if exists ") + kPrevious) || !db.commit())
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
