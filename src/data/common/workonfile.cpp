#include "data/common/workonfile.h"

#include "base/database.h"
#include "base/workapart.h"

bool mayRunApart(const Database &db, const std::function<void()> &turn)
{
    return turn && !db.inTransaction() && !db.databaseFile().isEmpty();
}

bool runOnFile(Database &db, const WorkOnFile &work, const std::function<void()> &turn)
{
    if (mayRunApart(db, turn)) {
        bool opened = false;
        const bool done = runOnOwnConnection(
            db,
            [&](Database &own) {
                opened = true;
                return work(own, {});
            },
            turn);
        if (opened)
            return done;
    }
    return work(db, turn);
}
