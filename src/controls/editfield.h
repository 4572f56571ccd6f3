#pragma once

#include <QLineEdit>

class QComboBox;

// A single-line field that holds a text of any length. A plain QLineEdit cuts every text, even one
// the program sets, to 32,767 characters, so a longer stored value would be cut on its way back
// to the database. A limit on typing is a separate matter (limitTyping).
class EditField : public QLineEdit
{
    Q_OBJECT

public:
    explicit EditField(QWidget *parent = nullptr);
};

// Gives an editable combo box an EditField as its text field.
void useEditField(QComboBox *box);
