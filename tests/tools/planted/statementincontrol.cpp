// A control that runs a statement on the connection it was handed: built as the controls' library
// is, where the Database is declared but not defined, so the build stops at the call.
#include "base/databaseowner.h"

bool eraseTheLog(Database &db)
{
    return db.execute("delete from flightlog");
}
