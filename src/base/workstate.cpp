/*
 * Two counters: long work entered and left, shared by all threads, and SQLite callbacks running,
 * counted per thread.
 */
#include "base/workstate.h"

namespace WorkState {

namespace {
int g_work = 0;
thread_local int t_callbacks = 0;
} // namespace

bool workUnderway()
{
    return g_work > 0;
}

void enterWork()
{
    ++g_work;
}

void leaveWork()
{
    --g_work;
}

bool inCallback()
{
    return t_callbacks > 0;
}

InCallback::InCallback()
{
    ++t_callbacks;
}

InCallback::~InCallback()
{
    --t_callbacks;
}

} // namespace WorkState
