// A window that calls the data layer as it should, through a header that includes the Database's.
#include "data/eraselog.h"

bool eraseFromTheWindow(Database &db)
{
    return eraseTheLog(db);
}
