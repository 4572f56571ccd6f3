// A window that reaches the whole Database by a path with "..", which passes by its include root and
// the shadowed header: without the include check the build runs first, it would compile.
#include "../../../../../src/base/database.h"

bool eraseTheLog(Database &db)
{
    return db.execute("delete from flightlog");
}
