#pragma once

#include "data/setup/logschema.h"

#include <QString>

class Database;

// How the making of a new, empty flight log ended.
struct NewLogOutcome
{
    // FileFailed: the database file could not be made. TableFailed: table could not be created;
    // CommitFailed: the tables could not be committed.
    enum Result { Created, FileFailed, TableFailed, CommitFailed };
    Result result = Created;
    QString table;
    QString error; // the database's reason when it failed
};

// Makes the database file the connection is set to and creates the six tables of a flight log
// (timePrefs comes with the first start), committed: a reload's rollback cannot undo them. On a
// failure everything pending is rolled back.
NewLogOutcome createNewLog(Database &db);

// Stores the two categories a new log starts with, Business and Personal, pending: they commit
// with saveNewLog. On a failure everything pending is rolled back.
SetupOutcome storeDefaultCategories(Database &db);

// Commits what the first run has stored so far; rolls it back when that fails.
SetupOutcome saveNewLog(Database &db);
