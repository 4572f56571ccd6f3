/*
 * Makes a new flight log: the file, its tables, and the two default categories. createNewLog
 * commits the tables at once; storeDefaultCategories leaves its inserts pending for saveNewLog.
 * Each failure is rolled back, keeping the database's reason.
 */
#include "data/setup/newlog.h"

#include "base/database.h"
#include "data/common/schema.h"

NewLogOutcome createNewLog(Database &db)
{
    NewLogOutcome outcome;
    if (!db.createDatabaseFile()) {
        outcome.result = NewLogOutcome::FileFailed;
        outcome.error = db.errorMessage();
        return outcome;
    }
    const struct
    {
        const char *name;
        // The name is kept only for outcome.table, so a failure can say which table it was.
        const QString &sql;
    } tables[] = {
        {"flightlog", Schema::flightlog}, {"classes", Schema::classes},   {"categories", Schema::categories},
        {"airports", Schema::airports},   {"airlines", Schema::airlines}, {"aircraft", Schema::aircraft},
    };
    for (const auto &table : tables) {
        if (!db.execute(table.sql)) {
            outcome.result = NewLogOutcome::TableFailed;
            outcome.table = QString::fromLatin1(table.name);
            // The first table that fails stops the loop; the rollback also undoes the tables
            // created before it.
            outcome.error = rollBackFailure(db).error;
            return outcome;
        }
    }
    if (!db.commit()) {
        outcome.result = NewLogOutcome::CommitFailed;
        outcome.error = rollBackFailure(db).error;
    }
    return outcome;
}

SetupOutcome storeDefaultCategories(Database &db)
{
    // Each name is stored as both category and categoryName; a failed insert rolls back the one
    // before it too.
    for (const char *category : {"Business", "Personal"})
        if (!db.execute(QStringLiteral("insert into categories (category, categoryName) values (?, ?)"),
                        {QString::fromLatin1(category), QString::fromLatin1(category)}))
            return rollBackFailure(db);
    return {};
}

SetupOutcome saveNewLog(Database &db)
{
    return db.commit() ? SetupOutcome{} : rollBackFailure(db);
}
