// A window that includes a file of another kind than .h, which reaches the whole Database by a path
// with "..": the compiler reads it as it would a header, so the include check refuses the file.
#include "eraselog.inc"

bool eraseTheLog(Database &db)
{
    return db.execute("delete from flightlog");
}
