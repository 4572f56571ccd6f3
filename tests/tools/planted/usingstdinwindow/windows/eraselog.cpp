// A window that starts a std::thread by its bare name, std being in scope. It compiles; the check
// the build runs first stops it.
#include <thread>

using namespace std;

void eraseTheLogApart()
{
    thread worker([] {});
    worker.join();
}
