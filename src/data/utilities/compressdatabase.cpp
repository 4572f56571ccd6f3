#include "data/utilities/compressdatabase.h"

#include "base/database.h"
#include "data/common/changenotice.h"
#include "data/common/fulldisk.h"
#include "data/common/workonfile.h"

namespace {

CompressOutcome vacuum(Database &db)
{
    if (!db.execute(QStringLiteral("vacuum")) || !db.commit())
        return {false, db.errorMessage(), db.diskFull()};
    return {};
}

// The file is rewritten on a connection of its own in a thread of its own where it may be
// (mayRunApart), so that the caller can let the windows paint all along, also while the rewritten
// file is copied back and synced; this connection stays idle meanwhile. Pending changes keep a
// transaction open, inside which VACUUM refuses to run: the connection itself says so.
CompressOutcome compact(Database &db, const std::function<void()> &turn)
{
    CompressOutcome outcome;
    runOnFile(
        db,
        [&outcome](Database &on, const std::function<void()> &) {
            outcome = vacuum(on);
            return outcome.ok;
        },
        turn);
    return outcome;
}

} // namespace

CompressOutcome compressDatabase(Database &db, ChangeNotice &changes, const std::function<void()> &turn)
{
    const CompressOutcome outcome = compact(db, turn);
    if (outcome.ok)
        changes.replaceAll();
    return outcome;
}

QString compressFailure(const CompressOutcome &outcome)
{
    if (!outcome.diskFull)
        return outcome.error;
    // The file is rewritten through a copy in the folder for temporary files, which may lie on
    // another disk than the log.
    return outcome.error
           + FullDisk::cause(FullDisk::logDisk() + QStringLiteral(", or the one that holds temporary files,"),
                             QStringLiteral("the flight log was not compressed"))
           + FullDisk::freeSomeSpace(QStringLiteral("Compress Database"));
}
