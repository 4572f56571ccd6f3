#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// How one step of the start-up's work on the flight log ended.
struct SetupOutcome
{
    bool ok = true;
    QString error;         // the database's reason when it failed
    bool diskFull = false; // it failed because the disk that holds the file is full
};

// The failure of the last statement on the connection, read before anything else runs on it; then
// everything pending is rolled back.
SetupOutcome rollBackFailure(Database &db);

// An outcome of that result for the failure of the last statement, rolled back as above.
template <class Outcome>
Outcome failedWith(Database &db, typename Outcome::Result result)
{
    const SetupOutcome failed = rollBackFailure(db);
    Outcome outcome;
    outcome.result = result;
    outcome.error = failed.error;
    outcome.diskFull = failed.diskFull;
    return outcome;
}

// The flight log's column names, read from the schema: no row is read.
struct FlightlogColumns
{
    // Unreadable: the schema could not be read. NoFlightlog: the file holds no flightlog table, so it
    // is no Vexa database; error gives the database's own words for what is missing.
    enum Result { Read, Unreadable, NoFlightlog };
    Result result = Read;
    QStringList columns;
    QString error;
};
FlightlogColumns readFlightlogColumns(Database &db);

// Whether a flight log of those columns was made before the arrival date existed.
bool lacksArrivalDate(const QStringList &flightlogColumns);

// The time format ("12" or "24") stored in timePrefs.
struct TimeFormatOutcome
{
    // Stored: none was stored, and the default now is. CreateFailed: timePrefs was missing and
    // could not be created; StoreFailed: the default could not be stored (or committed).
    enum Result { Read, Stored, CreateFailed, StoreFailed };
    Result result = Read;
    QString format;
    QString error;
    bool diskFull = false;
};

// Reads the stored time format. A log that holds none gets defaultFormat: timePrefs is created
// when missing and the format stored and committed; with commit false it stays pending, for the
// upgrade that follows to commit with its own change. On failure everything pending is rolled back.
TimeFormatOutcome readOrStoreTimeFormat(Database &db, const QString &defaultFormat, bool commit);

// Creates the indexes that the code look-ups and the reports' joins use, and commits; then the
// flight list's, committed by itself. Only speed depends on them: when they cannot be made (a
// read-only file, a full disk) what is pending is rolled back and false returned; the next start
// tries again. A long log takes a moment: run it apart (remakeLookupIndexes) where windows wait.
bool createLookupIndexes(Database &db);
// Whether the file holds every index createLookupIndexes makes and none it drops, so that it has
// nothing to do; read from the schema alone. False when the schema cannot be read.
bool lookupIndexesInPlace(Database &db);
