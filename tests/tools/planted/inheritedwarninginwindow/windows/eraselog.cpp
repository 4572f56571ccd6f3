// A window's own message box that asks with the static function it inherits from QMessageBox, by
// its bare name: it runs an event loop of its own until the answer, as QMessageBox::warning does. It
// compiles; the check the build runs first stops it.
#include <QMessageBox>

class EraseConfirm : public QMessageBox
{
public:
    bool eraseAsked() { return warning(this, "Vexa", "Erase the log?", Yes | No) == Yes; }
};
