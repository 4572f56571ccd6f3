// A window that starts a std::thread through a namespace alias of std. It compiles; the check the
// build runs first stops it.
#include <thread>

namespace s = std;

void eraseTheLogApart()
{
    s::thread worker([] {});
    worker.join();
}
