// A data-layer source that opens a connection of its own to the log through a pointer to
// Database::connect and erases it there, deciding for itself where the work runs instead of
// through runOnFile.
#include "base/database.h"

bool eraseTheLogApart(const Database &db)
{
    Database own;
    own.setDatabaseFile(db.databaseFile());
    bool (Database::*open)() = &Database::connect;
    return (own.*open)() && own.execute("delete from flightlog") && own.commit();
}
