#pragma once

#include <QLineEdit>

class QComboBox;
class TypingLimit;

// A single-line field that holds a text of any length. A plain QLineEdit cuts every text, even one
// the program sets, to 32,767 characters, so a longer stored value would be cut on its way back
// to the database.
//
// The field can limit what the user types (setTypingLimit): typing stops at the limit, and a
// paste or a drop keeps only as many of its characters as fit, as a maximum length does, with the
// field's undo history kept. Unlike a maximum length, the limit never cuts a text the program sets:
// such a text stands whole, and the user can shorten it or replace its characters, not lengthen
// it. A value loaded from the database that is longer than the limit is declared with its length:
// the user can then fill the field up to it, until the loader declares another.
class EditField : public QLineEdit
{
    Q_OBJECT

public:
    explicit EditField(QWidget *parent = nullptr);

    // The characters the user can put into the field; 0 for no limit. loadedLength is the length of
    // the stored value the field was loaded with (0 while it holds none): the user can fill the field
    // up to the larger of the two.
    void setTypingLimit(int maxChars, int loadedLength = 0);

public slots:
    // Pastes as much of the clipboard's text as the limit leaves room for; with no text on the
    // clipboard it changes nothing, the selection included. It hides QLineEdit::paste so that the
    // Edit menu, which calls the focused field's "paste" by name, the field's own menu and the
    // keys paste alike; the paste stays one undo step, as QLineEdit's own is.
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The part of `text` that fits when it replaces `replaced` characters of the field's text.
    QString fitting(const QString &text, int replaced) const;
    // Makes the next edit an undo step of its own, as QLineEdit does around a paste.
    void startUndoStep();

    TypingLimit *m_limit = nullptr;
};

// Gives an editable combo box an EditField as its text field.
void useEditField(QComboBox *box);
