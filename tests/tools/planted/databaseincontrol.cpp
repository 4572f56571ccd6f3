// A control that includes the Database's header to run a statement: in the controls' library that
// header is shadowed by one that stops the build.
#include "base/database.h"

bool eraseTheLog(Database &db)
{
    return db.execute("delete from flightlog");
}
