/*
 * Rewrites a date field's text in a chosen form when the entry ends, on Return, Enter, Tab or loss
 * of focus. The text is parsed relative to today's date. Empty or unparsable text stays as typed,
 * and the call returns false.
 */
#include "windows/general/datefield.h"

#include "data/common/sqldatefunctions.h"
#include "windows/general/appservices.h"

#include <QLineEdit>

namespace DateField {

bool endsEntry(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
}

bool convert(QLineEdit *field, Form form)
{
    if (field->text().isEmpty())
        return false;
    const std::optional<QDate> date = SQLDateFunctions::cvtDate(field->text(), App()->clock().today());
    if (!date)
        return false;
    field->setText(form(*date));
    return true;
}

void gotFocus(QLineEdit *field)
{
    field->selectAll();
}

bool keyDown(QLineEdit *field, int key, Form form)
{
    // Other keys, and an empty field, return false without changing anything.
    if (!endsEntry(key) || field->text().isEmpty())
        return false;
    const bool converted = convert(field, form);
    // Selecting all afterwards means the next keystroke replaces the date, whether or not it
    // converted.
    field->selectAll();
    return converted;
}

bool lostFocus(QLineEdit *field, Form form)
{
    return convert(field, form);
}

} // namespace DateField
