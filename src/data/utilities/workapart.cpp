/*
 * Runs work on a worker thread while the calling thread keeps calling pause, until the worker
 * flags that it has finished. runApartOrHere wraps this for work that reports success.
 * runOnOwnConnection opens a fresh connection to the same file inside the worker.
 */
#include "data/utilities/workapart.h"

#include "base/database.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

void runApart(const std::function<void()> &work, const std::function<void()> &pause)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread worker([&] {
        work();
        const std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    for (;;) {
        // pause comes before each check, so it runs at least once even when work ends at once.
        pause();
        std::unique_lock lock(mutex);
        // Woken as soon as the work ends, so that a short piece of work costs no idle wait.
        if (done.wait_for(lock, std::chrono::milliseconds(5), [&] { return finished; }))
            break;
    }
    // finished is set just before the thread returns, so this join waits only for the thread's
    // end.
    worker.join();
}

bool runApartOrHere(const std::function<bool()> &work, const std::function<void()> &pause)
{
    if (!pause)
        return work();
    bool ok = false;
    runApart([&] { ok = work(); }, pause);
    return ok;
}

bool runOnOwnConnection(const Database &db, const std::function<bool(Database &own)> &work, const std::function<void()> &pause,
                        QString *connectError)
{
    bool done = false;
    runApart(
        [&] {
            // The connection is made and used only inside the worker; db's own connection is
            // untouched.
            Database own;
            own.setDatabaseFile(db.databaseFile());
            if (!own.connect()) {
                if (connectError)
                    *connectError = own.errorMessage();
                // done stays false, so a failed connection reads as failed work.
                return;
            }
            done = work(own);
        },
        pause);
    return done;
}
