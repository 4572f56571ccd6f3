#pragma once

#include "windows/codes/pickkey.h"

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// What a delivered code went into: the field to focus afterwards (none for the category popup).
struct PickTarget
{
    bool delivered = false;
    QWidget *focus = nullptr;
};

// The fields a code window's double-click can deliver a code into. Each window that accepts
// picks registers its fields under their keys; a code window knows only the key it was opened
// for, never the window behind it.
namespace PickTargets {

// Writes the code into its field (opening the field's window when it was closed meanwhile) and
// returns the field to focus afterwards, or nullptr.
using Deliver = std::function<QWidget *(const QString &code)>;

// Registers (or replaces) the field under its key.
void add(PickKey key, Deliver deliver);
// Whether a field is registered under the key.
bool registered(PickKey key);
// Delivers the code to the field registered under the key; not delivered when none is.
PickTarget deliver(PickKey key, const QString &code);

// The usual delivery into a line field: the code replaces the text (which runs the field's own
// change handling), and its first length characters stand selected. Returns the field.
QWidget *replaceText(QLineEdit *field, const QString &code, int length);

} // namespace PickTargets
