#include "controls/typinglimit.h"

#include "controls/editfield.h"

void limitTyping(QLineEdit *field, int maxChars)
{
    auto *edit = qobject_cast<EditField *>(field);
    Q_ASSERT(edit);
    if (edit)
        edit->setTypingLimit(maxChars);
    else
        qWarning("limitTyping: %s is no EditField", qPrintable(field->objectName()));
}
