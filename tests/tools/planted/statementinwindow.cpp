// A window that runs a statement on the connection itself: built as the windows' library is, where
// the Database is declared but not defined, so the build stops at the call.
#include "windows/general/appservices.h"

bool commitFromAWindow()
{
    auto &db = App()->database();
    return db.commit();
}
