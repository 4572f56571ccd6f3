#include "data/utilities/compressdatabase.h"

#include "base/database.h"

CompressOutcome compressDatabase(Database &db)
{
    if (!db.execute(QStringLiteral("vacuum")) || !db.commit())
        return {false, db.errorMessage()};
    return {};
}
