#include "data/utilities/compressdatabase.h"

#include "base/database.h"
#include "base/workapart.h"
#include "data/common/changenotice.h"

namespace {

CompressOutcome vacuum(Database &db)
{
    if (!db.execute(QStringLiteral("vacuum")) || !db.commit())
        return {false, db.errorMessage()};
    return {};
}

CompressOutcome compact(Database &db, const std::function<void()> &pause)
{
    // Pending changes keep a transaction open, inside which VACUUM refuses to run: the connection
    // itself says so.
    if (!pause || db.inTransaction() || db.databaseFile().isEmpty())
        return vacuum(db);
    // The file is rewritten on a connection of its own in a thread of its own, so that the caller
    // can let the windows paint all along, also while the rewritten file is copied back and synced;
    // this connection stays idle meanwhile.
    CompressOutcome outcome;
    QString connectError;
    if (!runOnOwnConnection(
            db,
            [&outcome](Database &own) {
                outcome = vacuum(own);
                return true;
            },
            pause, &connectError))
        outcome = {false, connectError};
    return outcome;
}

} // namespace

CompressOutcome compressDatabase(Database &db, ChangeNotice &changes, const std::function<void()> &pause)
{
    const CompressOutcome outcome = compact(db, pause);
    if (outcome.ok)
        changes.replaceAll();
    return outcome;
}
