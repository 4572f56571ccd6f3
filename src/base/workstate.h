#pragma once

// What the thread that asks is doing now, as both the Database and the long-work helper
// (workapart.h) need to know it: whether long work is under way apart from the windows' thread,
// and whether an SQLite callback is running on this thread.
namespace WorkState {

// Long work under way (WorkApart::Underway), counted on the windows' thread.
bool workUnderway();
void enterWork();
void leaveWork();

// A callback of SQLite's (a progress handler) running on this thread, counted while it runs.
bool inCallback();
class InCallback
{
public:
    InCallback();
    ~InCallback();
    InCallback(const InCallback &) = delete;
    InCallback &operator=(const InCallback &) = delete;
};

} // namespace WorkState
