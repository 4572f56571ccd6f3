// A window that picks its file through QFileDialog's static function instead of the prompts
// service, whose dialog runs an event loop of its own. It compiles; the check the build runs first
// stops it.
#include <QFileDialog>

QString eraseTheLogFrom()
{
    return QFileDialog::getOpenFileName(nullptr, "Erase the log", QString(), "Text files (*.txt)");
}
