#pragma once

#include <QDate>
#include <QString>

class QLineEdit;

// The handling shared by the date entry fields: the whole text is selected when the field gains
// the focus, and an entry ends with Return, Enter or Tab, or when the field loses the focus. The
// text then becomes the date it names (SQLDateFunctions::cvtDate, read on the application's
// clock) in the field's display form; a text that names no date stays as typed, and an empty
// field stays empty.
namespace DateField {

using Form = QString (*)(const QDate &);

// Return, Enter or Tab.
bool endsEntry(int key);
// Replaces a non-empty text by its date in the form; false, the text kept, when it names no date.
bool convert(QLineEdit *field, Form form);

void gotFocus(QLineEdit *field);
// For a key that ends the entry in a non-empty field: converts the text and selects it all. True
// when a date was read and written. The key is never consumed.
bool keyDown(QLineEdit *field, int key, Form form);
// Converts a non-empty text; true when a date was read and written.
bool lostFocus(QLineEdit *field, Form form);

} // namespace DateField
