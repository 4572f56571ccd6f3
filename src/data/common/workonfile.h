#pragma once

#include <functional>

class Database;

// Where long work on the database file runs, decided the same way for every such step (Compress,
// the rows set aside dropped and the look-up indexes made again, the import, a table's reload):
// apart from db, on a connection of its own in a thread of its own while turn is called here every
// few ms (runOnOwnConnection), when the caller gives a turn, db holds nothing pending (which that
// connection could not see, and whose lock would keep it out) and db is a file another connection
// can open. Otherwise the work runs here on db, inside what it holds pending, calling turn between
// its own steps where it has any. So it does, too, when the connection of its own cannot be opened:
// the windows then paint less often, and the work is done all the same.
bool mayRunApart(const Database &db, const std::function<void()> &turn);

// The work of runOnFile: on is the connection it runs on; turn is what it calls between its steps,
// empty when it runs apart (the loop turns meanwhile).
using WorkOnFile = std::function<bool(Database &on, const std::function<void()> &turn)>;

// Runs work where mayRunApart says, on a connection of its own or on db; true when work returned
// true.
bool runOnFile(Database &db, const WorkOnFile &work, const std::function<void()> &turn);
