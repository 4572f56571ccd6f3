#include "data/common/timeprefs.h"

#include "base/database.h"
#include "data/common/changenotice.h"

namespace TimePrefs {

Outcome storeTimeFormat(Database &db, ChangeNotice &changes, const QString &format)
{
    // Each step is checked; a failure rolls the change back whole.
    if (db.execute(QStringLiteral("delete from timePrefs"))
        && db.execute(QStringLiteral("insert into timePrefs (timeFormat) values (?)"), {format}) && db.commit()) {
        changes.changeTimeFormat(format);
        return {};
    }
    Outcome failed{false, db.errorMessage()};
    db.rollback();
    return failed;
}

} // namespace TimePrefs
