/*
 * Hands the limit to the field's EditField, which enforces it on typing and pasting.
 */
#include "controls/typinglimit.h"

#include "controls/editfield.h"

void limitTyping(QLineEdit *field, int maxChars, int loadedLength)
{
    auto *edit = qobject_cast<EditField *>(field);
    // Debug builds stop here; release builds only log a warning.
    Q_ASSERT(edit);
    if (edit)
        edit->setTypingLimit(maxChars, loadedLength);
    else
        qWarning("limitTyping: %s is no EditField", qPrintable(field->objectName()));
}
