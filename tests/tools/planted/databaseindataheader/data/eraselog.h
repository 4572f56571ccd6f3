#pragma once

// A data header that includes the Database's, where it should only declare it: every control and
// window that includes this header would see the Database.
#include "base/database.h"

bool eraseTheLog(Database &db);
