#pragma once

#include <functional>

class Database;
class QString;

// Runs work on a thread of its own and calls pause on the calling thread every few ms meanwhile (at
// least once), so that the caller can let the windows paint while work runs; returns once work has
// returned. Work must touch nothing that pause lets run: in particular no connection the windows
// use, and what pause lets run must touch nothing work uses.
void runApart(const std::function<void()> &work, const std::function<void()> &pause);

// The same for work that succeeds or fails, as it returns; without pause, work runs here. Work may
// use the caller's own connection only where nothing pause lets run can touch it: while the splash
// is the only window, for a statement that cannot be cut into steps (the start-up's commit of an
// upgrade). Once other windows are open it cannot: window events (an activation, say) reach them
// even without input, and some run statements.
bool runApartOrHere(const std::function<bool()> &work, const std::function<void()> &pause);

// Runs work on a connection of its own to db's file, in a thread of its own, while pause is called
// here every few ms (runApart); db itself stays idle meanwhile. False when that connection could not
// be opened (connectError, when given, then says why) or work returned false.
bool runOnOwnConnection(const Database &db, const std::function<bool(Database &own)> &work, const std::function<void()> &pause,
                        QString *connectError = nullptr);
