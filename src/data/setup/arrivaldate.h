#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// How the upgrade that gives an old flight log its arrival date ended.
struct ArrivalDateOutcome
{
    // AlterFailed: the column could not be added. FileFailed: a failure of the file or the machine
    // (a full disk, an I/O error, a lock) stopped the filling or the commit. Either way everything
    // was rolled back: the log is still the old version.
    enum Result { Added, AlterFailed, FileFailed };
    Result result = Added;
    QString error;         // the database's reason when it failed
    bool diskFull = false; // it failed because the disk that holds the file is full
    // Added: the database's reason for each row whose arrival date could not be filled.
    QStringList rowErrors;
};

// The rows the upgrade fills in one statement: at 500,000 flights a step takes a few tens of ms.
inline constexpr int kArrivalDateRowsPerStep = 8192;

// Adds the arrival date (toDate) to the flight log and fills it with each flight's departure date.
// Whatever was pending before (the time format stored by the start-up) commits with the column and
// the dates, or none of it does. The rows are filled kArrivalDateRowsPerStep at a time, each step
// a statement of its own followed by turn (a turn of the windows' event loop), so that a long log
// leaves the windows room to paint; a step the database refuses is filled row by row (turn after
// each row then), so that each row that cannot be filled costs only itself. With turn, what the
// steps wrote is synced to the disk between them (WrittenPages) while the windows paint, and the
// commit, here, has only the last pages left.
ArrivalDateOutcome addArrivalDate(Database &db, const std::function<void()> &turn = {});
