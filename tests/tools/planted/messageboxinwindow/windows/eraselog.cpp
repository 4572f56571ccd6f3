// A window that asks its question through QMessageBox's static function instead of the prompts
// service: the function runs an event loop of its own until the answer, which no test can give. It
// compiles; the check the build runs first stops it.
#include <QMessageBox>

bool eraseTheLogAsked()
{
    return QMessageBox::warning(nullptr, "Vexa", "Erase the log?", QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
