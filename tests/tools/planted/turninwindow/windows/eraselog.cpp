// A window that turns the event loop itself between its steps instead of through
// WorkApart::turnEventLoop: a window closed in that turn would be deleted inside it. It compiles; the
// check the build runs first stops it.
#include <QCoreApplication>

void eraseTheLogPainting()
{
    QCoreApplication::processEvents();
}
