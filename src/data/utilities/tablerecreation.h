#pragma once

#include <QString>

#include <functional>

class ChangeNotice;
class Database;

// The statements of the main tables' re-creation. A table is re-created in steps between which the
// user reloads it from a backup: its rows are set aside and it is dropped, created anew (both
// pending, settled by the reload's commit or rollback), and, when no reload replaced its rows, it
// gets back the rows set aside. Once its new rows are committed, the rows set aside are dropped.

struct RecreationStep
{
    bool ok = true;
    QString error;         // the database's reason when it failed
    QString keptIn = {};   // setAsideAndDropTable: the table holding the rows set aside, which the table's reload is held to
    bool diskFull = false; // it failed because the disk that holds the file is full
};

// The rows each statement of the copy back below takes: at 500,000 flights a step takes a few tens of ms.
inline constexpr int kRecreationRowsPerStep = 8192;

// The table that holds a table's rows while it is re-created, in the database file itself.
QString rowsSetAsideIn(const QString &table);

// Sets the table's rows aside by renaming the table to rowsSetAsideIn(table), which drops it under
// its own name: pending, and as quick at 500,000 flights as at ten, as nothing is copied or freed.
// A reload that is declined, refused or rolled back costs none of the rows. Rows a broken-off
// re-creation left set aside are dropped first, as dropRowsSetAside drops them (with turn). On a
// failure everything pending is rolled back.
RecreationStep setAsideAndDropTable(Database &db, const QString &table, const std::function<void()> &turn = {});

// Creates a table by its create statement, pending. On a failure everything pending is rolled back.
RecreationStep createTableAnew(Database &db, const QString &createStatement);

// How a table whose reload was declined or refused got its rows back.
struct PreviousRowsOutcome
{
    // DropFailed, CreateFailed: a reload that rolled back had brought the old table back, which
    // could not be set aside again or created anew. RestoreFailed: the rows could not be put back
    // or committed. Each failure rolls everything pending back.
    enum Result { Restored, DropFailed, CreateFailed, RestoreFailed };
    Result result = Restored;
    QString error;
    bool diskFull = false; // it failed because the disk that holds the file is full
};

// Gives the re-created table the rows set aside, by column name (columns the new structure does
// not have are left out, new ones stay empty), and commits. A table still pending from its drop
// and create is filled as it is; one that a rolled-back reload has brought back is set aside and
// created anew first. The rows may be renumbered: settleRecreatedTable says so. The rows are put
// back kRecreationRowsPerStep at a time, each step a statement of its own followed by turn.
PreviousRowsOutcome restorePreviousRows(Database &db, const QString &table, const QString &createStatement,
                                        const std::function<void()> &turn = {});

// Ends a table's re-creation once its new rows are committed (its reload's, or the rows set aside
// given back): drops the rows set aside (dropRowsSetAside), whose indexes' names the table's own
// then take (remakeLookupIndexes), both with turn; then says on changes that the table's rows were
// replaced, so that the windows list them again through its indexes. Rows that could not be
// dropped give way at the next re-creation; indexes that could not be made cost only speed.
void settleRecreatedTable(Database &db, ChangeNotice &changes, const QString &table, const std::function<void()> &turn = {});

// Drops the rows set aside for the table, once nothing is pending on this connection, and commits;
// true when they are gone (or there were none). Dropping a long table frees every page it held: with
// turn, it is dropped on a connection of its own in a thread of its own (mayRunApart) while turn
// is called here every few ms, as Compress does, this connection staying idle; where that
// connection cannot drop it, and without turn, it is dropped here.
bool dropRowsSetAside(Database &db, const QString &table, const std::function<void()> &turn = {});

// How timePrefs was re-created.
struct TimePrefsOutcome
{
    enum Result { Recreated, DropFailed, CreateFailed, StoreFailed, CommitFailed };
    Result result = Recreated;
    QString error;
    bool diskFull = false; // it failed because the disk that holds the file is full
};

// Drops timePrefs, creates it anew holding the time format ("12" or "24"), and commits. On a failure
// everything pending is rolled back.
TimePrefsOutcome recreateTimePrefs(Database &db, const QString &timeFormat);

// Gives the re-created tables their look-up indexes back (createLookupIndexes), each committed. With
// turn, and nothing pending on this connection, they are made on a connection of their own in a
// thread of their own (mayRunApart) while turn is called here every few ms, as Compress does; this
// connection stays idle meanwhile. False when they could not be made (only speed depends on them).
bool remakeLookupIndexes(Database &db, const std::function<void()> &turn = {});
