// A window that shows its long work's progress in a window-modal QProgressDialog: each setValue
// turns the event loop, where a window closed meanwhile is deleted inside the work. It compiles; the
// check the build runs first stops it.
#include <QProgressDialog>

void eraseTheLogShowingProgress(QWidget *window)
{
    QProgressDialog progress("Erasing the log...", "Stop", 0, 100, window);
    progress.setWindowModality(Qt::WindowModal);
    for (int step = 0; step <= 100 && !progress.wasCanceled(); ++step)
        progress.setValue(step);
}
