#include "controls/editfield.h"

#include <QComboBox>

#include <limits>

EditField::EditField(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

void useEditField(QComboBox *box)
{
    box->setLineEdit(new EditField(box));
}
