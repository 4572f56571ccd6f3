// A window that runs its work on a thread of its own instead of through runApart: nothing would hold
// back the deletion of a window closed meanwhile. It compiles; the check the build runs first stops it.
#include <thread>

void eraseTheLogApart()
{
    std::thread worker([] {});
    worker.join();
}
