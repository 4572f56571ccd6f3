#pragma once

#include "data/common/loadedrecord.h"
#include "data/flights/flightstatements.h"

#include <QDate>
#include <QString>

#include <optional>

class Database;

// Reading, adding, changing and deleting one flight of the flight log. Each write is checked,
// statement and commit; a write that fails is rolled back whole before the outcome says why.
namespace FlightStore {

// How a write ended, with the database's reason when it failed.
struct Outcome
{
    enum class Result { Done, Gone, Failed };
    Result result = Result::Done;
    // The database's error message, when Failed.
    QString error;
    // insertFlight: the refused INSERT with its values written in; empty when the commit failed.
    QString statement;
    // updateFlight: the changed columns whose UPDATE was refused for that reason, joined by ", "
    // in column order; empty when the commit failed.
    QString column;
    // insertFlight: the new flight's rowid.
    qint64 rowid = 0;
    // Failed because the disk that holds the log is full; column then names the fields that do
    // not fit in the room left (for a new flight: those without which it would), "" when no field
    // can be named.
    bool diskFull = false;

    bool done() const { return result == Result::Done; }
};

// The flight at rowid with the columns the form shows, each as stored; empty when no flight has
// that rowid or the read was refused. remarksShown: the remarks the form shows now, given back
// (shared, not copied) when the flight's remarks are stored as exactly that text.
LoadedRecord loadFlight(Database &db, qint64 rowid, const QString &remarksShown = QString());
// The same, beside the flight the form shows: that is given back, nothing read, while it is the
// flight at rowid and nothing has been written to the file since it was loaded or saved (see
// LoadedRecord::isCurrent); otherwise it is let go and its remarks offered as above.
LoadedRecord loadFlight(Database &db, qint64 rowid, LoadedRecord shown);
// The flight found again by what it held when loaded (its own rowid preferred): after Compress,
// a reload or the import it may have another rowid. None when no flight holds that any more.
std::optional<LoadedRecord> findFlightAgain(Database &db, const LoadedRecord &flight);

// Adds the form's flight, its miles as the form shows them, and commits. Done with the new rowid.
Outcome insertFlight(Database &db, const FlightStatements::FlightForm &form, const QDate &today);
// After a new flight: stores the computed miles for the flights of its date, airline and airports
// (the new one included) and commits.
Outcome storeMiles(Database &db, double miles, const QString &sqlDate, const QString &airline, const QString &fromCity,
                   const QString &toCity);
// Writes the form over the shown flight in one UPDATE of the columns it changes, and commits;
// loaded is the form as it showed the flight when loaded. Refused, the columns it changes are
// written one at a time to name those refused, and everything is rolled back. Stored bytes that
// the form cannot show (text that is not UTF-8) stay as they are unless the user changed the
// field; the miles stored are always those computed. With no stored value to change, nothing is
// written and the row is only checked. Gone when the row no longer holds the flight as loaded:
// nothing changed. Done, shown becomes the flight as now stored, its remarks the text written
// (not read back).
Outcome updateFlight(Database &db, LoadedRecord &shown, const FlightStatements::FlightForm &form,
                     const FlightStatements::FlightForm &loaded, double miles, const QDate &today);
// Deletes the shown flight and commits; Gone when the row no longer holds it: nothing changed.
Outcome deleteFlight(Database &db, const LoadedRecord &shown);

} // namespace FlightStore
