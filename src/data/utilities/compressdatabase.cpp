#include "data/utilities/compressdatabase.h"

#include "base/database.h"

CompressOutcome compressDatabase(Database &db, const std::function<void()> &pause)
{
    if (pause)
        db.setProgress([&pause] {
            pause();
            return true;
        });
    const bool done = db.execute(QStringLiteral("vacuum")) && db.commit();
    const QString error = done ? QString() : db.errorMessage();
    if (pause)
        db.setProgress({});
    if (!done)
        return {false, error};
    return {};
}
