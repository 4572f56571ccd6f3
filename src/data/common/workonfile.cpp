/*
 * Decides whether database work runs on a separate connection in a thread of its own or on the
 * caller's db, and runs it there. runOnFile falls back to db when the separate connection's work
 * never started. runOnFileKept hands that connection back still open.
 */
#include "data/common/workonfile.h"

#include "base/database.h"

bool mayRunApart(const Database &db)
{
    return !db.inTransaction() && !db.databaseFile().isEmpty();
}

bool mayRunApart(const Database &db, const std::function<void()> &turn)
{
    return turn && mayRunApart(db);
}

bool runOnFile(Database &db, const WorkOnFile &work, const std::function<void()> &turn, AfterApart after)
{
    if (mayRunApart(db, turn)) {
        bool opened = false;
        const bool done = runOnOwnConnection(
            db,
            [&](Database &own) {
                // opened records that the callback ran on the own connection; when it did not, the
                // work runs below on db with the caller's turn.
                opened = true;
                return work(own, {});
            },
            turn);
        // With AgainHere the work runs a second time on db, even after it already ran apart, and
        // that second result is returned.
        if (opened && after == AfterApart::Done)
            return done;
    }
    return work(db, turn);
}

KeptApart runOnFileKept(Database &db, const std::function<void(Database &on, const std::function<void()> &turn)> &work,
                        const std::function<void()> &turn)
{
    if (mayRunApart(db, turn)) {
        KeptApart kept{std::make_unique<Database>(), std::make_unique<WorkApart::Underway>()};
        kept.own->setDatabaseFile(db.databaseFile());
        bool opened = false;
        // The worker has the file and the connection to itself: nothing here touches either until
        // it has returned.
        runApart(
            [&] {
                opened = kept.own->connect();
                if (opened)
                    work(*kept.own, {});
            },
            turn);
        if (opened)
            return kept;
    }
    work(db, turn);
    return {};
}
