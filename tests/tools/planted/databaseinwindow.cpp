// A window that includes the Database's header to reach its statement calls: in the windows'
// library that header is shadowed by one that stops the build.
#include "base/database.h"
