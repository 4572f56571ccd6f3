#pragma once

#include <QString>

#include <functional>

class ChangeNotice;
class Database;

// The statements of the main tables' re-creation. A table is re-created in steps between which the
// user reloads it from a backup: its rows are set aside and it is dropped, created anew (both
// pending, settled by the reload's commit or rollback), and, when no reload replaced its rows, it
// gets back the rows set aside.

struct RecreationStep
{
    bool ok = true;
    QString error;       // the database's reason when it failed
    QString keptIn = {}; // setAsideAndDropTable: the table holding the rows set aside, which the table's reload is held to
};

// The rows each statement of the copies below takes: at 500,000 flights a step takes a few tens of ms.
inline constexpr int kRecreationRowsPerStep = 8192;

// Copies the table's rows aside (committed in the connection's temporary database, so that a
// reload which is declined, refused or rolled back costs none of them), then drops the table,
// pending. On a failure everything pending is rolled back. The rows are copied
// kRecreationRowsPerStep at a time, each step a statement of its own followed by yield; with
// yield, the table's rows are deleted so too before it is dropped.
RecreationStep setAsideAndDropTable(Database &db, const QString &table, const std::function<void()> &yield = {});

// Creates a table by its create statement, pending. On a failure everything pending is rolled back.
RecreationStep createTableAnew(Database &db, const QString &createStatement);

// How a table whose reload was declined or refused got its rows back.
struct PreviousRowsOutcome
{
    // DropFailed, CreateFailed: a reload that rolled back had brought the old table back, which
    // could not be dropped or created anew. RestoreFailed: the rows could not be put back or
    // committed. Each failure rolls everything pending back.
    enum Result { Restored, DropFailed, CreateFailed, RestoreFailed };
    Result result = Restored;
    QString error;
};

// Gives the re-created table the rows set aside, by column name (columns the new structure does
// not have are left out, new ones stay empty), and commits. A table still pending from its drop
// and create is filled as it is; one that a rolled-back reload has brought back is dropped and
// created anew first. The rows may be renumbered: once they are committed, changes says so. The
// rows are put back in steps as they were set aside, with yield after each; a table dropped first
// is dropped as setAsideAndDropTable drops it.
PreviousRowsOutcome restorePreviousRows(Database &db, ChangeNotice &changes, const QString &table, const QString &createStatement,
                                        const std::function<void()> &yield = {});

// Drops the rows set aside, as setAsideAndDropTable drops its table. They live in the temporary
// database, which goes with the connection: a failure here costs nothing and is rolled back.
void dropRowsSetAside(Database &db, const std::function<void()> &yield = {});

// How timePrefs was re-created.
struct TimePrefsOutcome
{
    enum Result { Recreated, DropFailed, CreateFailed, StoreFailed, CommitFailed };
    Result result = Recreated;
    QString error;
};

// Drops timePrefs, creates it anew holding the time format ("12" or "24"), and commits. On a failure
// everything pending is rolled back.
TimePrefsOutcome recreateTimePrefs(Database &db, const QString &timeFormat);

// Gives the re-created tables their look-up indexes back (createLookupIndexes), each committed. With
// pause, and nothing pending on this connection, they are made on a connection of their own in a
// thread of their own while pause is called here every few ms, as Compress does; this connection
// stays idle meanwhile. False when they could not be made (only speed depends on them).
bool remakeLookupIndexes(Database &db, const std::function<void()> &pause = {});
