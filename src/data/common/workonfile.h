#pragma once

#include "base/workapart.h"

#include <functional>
#include <memory>

class Database;

// Where long work on the database file runs, decided here for every such step (Compress, the rows
// set aside dropped and the look-up indexes made again, the import, a table's reload, the flight
// list read ahead): apart from db, on a connection of its own in a thread of its own, when db holds
// nothing pending (which that connection could not see, and whose lock would keep it out) and db is
// a file another connection can open. Otherwise the work runs here on db, inside what it holds
// pending. So it does, too, when the connection of its own cannot be opened: the windows then paint
// less often, and the work is done all the same.
bool mayRunApart(const Database &db);

// The same for work that turns the loop while it runs apart: only when the caller gives a turn
// (called here every few ms meanwhile, as runOnOwnConnection does); without one, it runs here.
bool mayRunApart(const Database &db, const std::function<void()> &turn);

// The work of runOnFile: on is the connection it runs on; turn is what it calls between its steps,
// empty when it runs apart (the loop turns meanwhile).
using WorkOnFile = std::function<bool(Database &on, const std::function<void()> &turn)>;

// What runOnFile does once work has run apart: nothing more (Done), or run it again here on db
// (AgainHere), which then sees the file as the connection of its own left it and does what that one
// could not (a table it could not drop); work on db finds nothing left to do when it did it all.
enum class AfterApart { Done, AgainHere };

// Runs work where mayRunApart says, on a connection of its own or on db; true when work returned
// true (the last time it ran).
bool runOnFile(Database &db, const WorkOnFile &work, const std::function<void()> &turn, AfterApart after = AfterApart::Done);

// The connection of its own that work left pending (runOnFileKept), with the work under way
// (WorkApart::Underway: look-ups that meet the file locked wait for its end) until both are let go:
// empty when the work ran here on db.
struct KeptApart
{
    std::unique_ptr<Database> own;
    std::unique_ptr<WorkApart::Underway> underway;
};

// Runs work where mayRunApart says, as runOnFile does, for work that leaves what it did pending on
// its connection past the call (a table's rows put in, kept or rolled back once the user has
// answered): where it ran apart, the connection of its own is handed back open, inside its
// transaction.
KeptApart runOnFileKept(Database &db, const std::function<void(Database &on, const std::function<void()> &turn)> &work,
                        const std::function<void()> &turn);
