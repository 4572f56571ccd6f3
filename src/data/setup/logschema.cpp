/*
 * Start-up helpers that read the flight log's schema and supply what it lacks: its column names, a
 * stored time format, and the look-up indexes. Each failure reads the connection's reason and
 * disk-full flag before rolling back. readOrStoreTimeFormat can leave its insert pending, so that
 * a later upgrade commits it along with its own change.
 */
#include "data/setup/logschema.h"

#include "base/database.h"
#include "data/common/schema.h"

SetupOutcome rollBackFailure(Database &db)
{
    SetupOutcome failed{false, db.errorMessage(), db.diskFull()};
    db.rollback();
    return failed;
}

FlightlogColumns readFlightlogColumns(Database &db)
{
    FlightlogColumns read;
    auto info = db.select(QStringLiteral("pragma table_info(flightlog)"));
    if (!info) {
        read.result = FlightlogColumns::Unreadable;
        read.error = db.errorMessage();
        return read;
    }
    // table_info gives no rows, rather than an error, for a table that does not exist.
    if (info->recordCount() == 0) {
        // The database's own words for what is missing.
        db.select(QStringLiteral("select * from flightlog limit 0"));
        read.result = FlightlogColumns::NoFlightlog;
        read.error = db.errorMessage();
        return read;
    }
    for (; !info->eof(); info->moveNext())
        read.columns << info->field(QStringLiteral("name")).stringValue();
    return read;
}

bool lacksArrivalDate(const QStringList &flightlogColumns)
{
    return !flightlogColumns.contains(QStringLiteral("toDate"), Qt::CaseInsensitive);
}

TimeFormatOutcome readOrStoreTimeFormat(Database &db, const QString &defaultFormat, bool commit)
{
    TimeFormatOutcome outcome;
    auto rs = db.select(QStringLiteral("Select timeformat from timePrefs"));
    // A missing timePrefs makes the select fail (rs is null); an existing but empty one gives zero
    // records and falls through to the insert.
    if (rs && rs->recordCount() > 0) {
        outcome.format = rs->idxField(1).stringValue();
        return outcome;
    }
    auto fail = [&db](TimeFormatOutcome::Result result) { return failedWith<TimeFormatOutcome>(db, result); };
    // The table is created only when the select failed; an empty table is just filled.
    if (!rs && !db.execute(Schema::timePrefs))
        return fail(TimeFormatOutcome::CreateFailed);
    // The insert and the commit are tested each, so that a failed insert is not masked.
    if (!db.execute(Schema::insertTimeFormat(defaultFormat)) || (commit && !db.commit()))
        return fail(TimeFormatOutcome::StoreFailed);
    outcome.result = TimeFormatOutcome::Stored;
    outcome.format = defaultFormat;
    return outcome;
}

bool lookupIndexesInPlace(Database &db)
{
    const auto indexes = db.select(QStringLiteral("select lower(name) from sqlite_master where type = 'index'"));
    if (!indexes)
        return false;
    QStringList there;
    for (; !indexes->eof(); indexes->moveNext())
        there << indexes->idxField(1).stringValue();
    // Each statement names its index after "create index if not exists" or "drop index if exists".
    for (const QString &sql : Schema::lookupIndexes + QStringList{Schema::flightListIndex}) {
        const QStringList words = sql.split(u' ');
        // A create statement needs its index present and a drop statement needs it absent. In
        // "create index if not exists ix on …" the name is word 5; in "drop index if exists ix" it
        // is word 4. It is lower-cased to match the names read above.
        const bool made = words.value(0) == QLatin1String("create");
        if (there.contains(words.value(made ? 5 : 4).toLower()) != made)
            return false;
    }
    return true;
}

bool createLookupIndexes(Database &db)
{
    bool made = true;
    for (const QString &sql : Schema::lookupIndexes)
        made = made && db.execute(sql);
    // The look-up indexes commit together, and one failure rolls them all back; the flight list's
    // index below is still tried in its own transaction.
    if (!made || !db.commit()) {
        db.rollback();
        made = false;
    }
    if (!db.execute(Schema::flightListIndex) || !db.commit()) {
        db.rollback();
        made = false;
    }
    return made;
}
