// A data-layer source that starts a QThread of its own for long work instead of using runApart.
#include <QThread>

void eraseTheLogApart()
{
    QThread *worker = QThread::create([] {});
    worker->start();
    worker->wait();
    delete worker;
}
