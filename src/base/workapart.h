#pragma once

#include <functional>
#include <memory>

class Database;
class QString;

// Long work runs one way: runApart runs it on a thread of its own while the windows' event loop
// turns here. The rules it keeps:
// - the work touches no Qt object and no connection the windows use (it opens its own: see
//   runOnOwnConnection); what it makes comes back through its captures once runApart returns;
// - the loop turns without user input (or through the caller's own turn, which filters it), every
//   few ms and at least once, however fast the work ends;
// - no turn runs off the windows' thread nor inside an SQLite callback (see turnEventLoop);
// - a window closed meanwhile is deleted only once the outermost work has ended, so that nothing
//   that was running in it when its close came (a fill of its list, say) meets it deleted.
namespace WorkApart {

// Turns the windows' event loop once, without user input. Refused (false) off the thread of the
// application object and inside an SQLite callback (Database::setProgress), where a window's slot
// could run a statement inside another. Every turn goes through here (tools/check_long_work.py):
// a window closed in it is deleted once the work that turns the loop has ended, as in runApart,
// also where a caller turns it between steps it does on this thread, outside any Underway.
bool turnEventLoop();
// The same with the user's input, for a caller that filters it itself (one that lets only a stop
// button's press through).
bool turnEventLoopWithInput();

// Whether work is running apart now: a look-up that would wait for the file's lock can wait for
// the work to end instead.
bool running();

// The turns runApart has made since the program started, for tests to count.
int turns();

// Runs done on the windows' thread once no work is running apart any more, at the next turn of the
// event loop after it ended: at once when none is running.
void whenIdle(const std::function<void()> &done);

// Long work under way on the windows' thread, for as long as it lives: runApart makes one, and so
// does a step that turns the loop itself between parts it does here (gathering a list's cells
// before they are sorted apart). Meanwhile running() is true and windows closed are deleted only
// once the outermost one ends.
class Underway
{
public:
    Underway();
    ~Underway();
    Underway(const Underway &) = delete;
    Underway &operator=(const Underway &) = delete;
};

// Work started apart now, ahead of the moment its result is needed (rows read while a window is
// built): wait() then turns the loop as runApart does until it has ended; dropped unwaited, it
// waits for the work without turning the loop (stop the work first). The same rules hold.
class Ahead
{
public:
    explicit Ahead(std::function<void()> work);
    ~Ahead();
    Ahead(const Ahead &) = delete;
    Ahead &operator=(const Ahead &) = delete;

    // Turns the loop by turn (WorkApart::turnEventLoop when empty) every few ms, at least once,
    // until the work has ended.
    void wait(const std::function<void()> &turn = {});

private:
    struct Shared;
    std::unique_ptr<Shared> m_shared;
};

} // namespace WorkApart

// Runs work on a thread of its own and turns the windows' event loop here every few ms meanwhile
// (at least once), without user input; returns once work has returned.
void runApart(const std::function<void()> &work);

// The same with the caller's own turn (one that lets a stop button's press through, say) in
// place of WorkApart::turnEventLoop; without turn, work runs here, at once.
void runApart(const std::function<void()> &work, const std::function<void()> &turn);

// runApart with work that succeeds or fails.
bool runApartOrHere(const std::function<bool()> &work, const std::function<void()> &turn);

// Runs work on a connection of its own to db's file, in a thread of its own, while the event loop
// turns here (runApart); db itself stays idle meanwhile. False when that connection could not be
// opened (connectError, when given, then says why) or work returned false. turn as above; the
// plain turn when it is not given.
bool runOnOwnConnection(const Database &db, const std::function<bool(Database &own)> &work,
                        const std::function<void()> &turn = WorkApart::turnEventLoop, QString *connectError = nullptr);
