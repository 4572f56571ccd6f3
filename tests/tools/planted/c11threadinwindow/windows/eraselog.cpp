// A window that runs its work on a C11 thread of its own instead of through runApart. It compiles;
// the check the build runs first stops it.
#include <threads.h>

static int erase(void *)
{
    return 0;
}

void eraseTheLogApart()
{
    thrd_t worker;
    if (thrd_create(&worker, erase, nullptr) == thrd_success)
        thrd_join(worker, nullptr);
}
