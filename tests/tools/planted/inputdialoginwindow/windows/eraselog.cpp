// A window that asks for a text through QInputDialog's static function, which runs an event loop of
// its own until the answer. It compiles; the check the build runs first stops it.
#include <QInputDialog>

QString eraseTheLogNamed()
{
    return QInputDialog::getText(nullptr, "Vexa", "Name the log to erase:");
}
