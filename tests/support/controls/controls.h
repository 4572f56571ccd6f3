#pragma once

#include <QStringList>

class ListBox;
class QComboBox;

// The cells of one column of a list, top to bottom.
QStringList listColumn(const ListBox *list, int column);

// The rows of a combo box or popup, top to bottom (a separator reads as "").
QStringList comboRows(const QComboBox *combo);

// Clicks a row of the list, then double-clicks it, as the user does.
void doubleClickRow(ListBox *list, int row);

class QWidget;

// Puts content on the clipboard: "nothing" clears it, "picture" a small image, "other" data of
// another program only, "empty text" an empty text; anything else is put there as text.
void putOnClipboard(const QString &content);

// A text field as the user meets it: a line edit, an editable combo box (its line edit) or a plain
// text edit. Its text, whether it holds an edit to undo or to redo, and typing into it.
namespace TextFields {
QString text(const QWidget *field);
bool hasHistory(const QWidget *field);
// Gives the field the focus, selects its whole text and types the keys over it.
void retype(QWidget *field, const QString &keys);
// Presses Ctrl+Z in the field until nothing is left to undo (at most `limit` times); the presses.
int undoAll(QWidget *field, int limit = 20);
// In a field just loaded with a non-empty text, nothing to undo or redo; typed over, Undo takes the
// typing back; typed over again and the text typed back, the field ends with the text it was
// loaded with and typing to undo. Fails the test otherwise.
void typeOverAndBack(QWidget *field);
// In a field just loaded, nothing to undo or redo, and Ctrl+Z changes nothing. Fails the test
// otherwise.
void checkNothingToUndo(QWidget *field);
} // namespace TextFields
