#include "controls/typinglimit.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

// The text after an edit of `before`, with the characters the edit inserted cut so that the text
// is no longer than maxChars, or than before when that is already longer. The cursor goes to the
// end of what was kept of the insertion.
QString cutInsertion(const QString &before, const QString &text, int maxChars, int &cursor)
{
    // The edit replaced the middle of the old text by the inserted characters.
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), text.size());
    while (head < shorter && before.at(head) == text.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == text.at(text.size() - 1 - tail))
        ++tail;
    const qsizetype kept = head + tail;
    const qsizetype room = std::max<qsizetype>(0, std::max<qsizetype>(maxChars, before.size()) - kept);
    QString inserted = text.mid(head, text.size() - kept).left(room);
    // A cut never splits a surrogate pair.
    if (!inserted.isEmpty() && inserted.back().isHighSurrogate())
        inserted.chop(1);
    cursor = int(head + inserted.size());
    return text.left(head) + inserted + text.right(tail);
}

// Sees every change of the field's text before the field takes it: a user's typing, paste, drop,
// cut, undo and redo, whether by key, mouse, context menu or the Edit menu, and the program's
// setText alike. A user's change that makes the text longer than the limit keeps only as many of
// its inserted characters as fit; a text set by the program stands whole, and a change that makes
// the text no longer than it was always stands (so a longer stored value can still be shortened or
// have its characters replaced).
//
// The text before each change is the text this validator last let through, so a change it cut
// never counts as the starting point of the next one.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit *field, int maxChars) : QValidator(field), m_field(field), m_max(maxChars), m_text(field->text()) {}

    State validate(QString &text, int &cursor) const override
    {
        // A text the program sets clears the field's undo history, while every user's change
        // leaves a step to undo (an undo back to the first step returns to the program's text).
        if (m_field->isUndoAvailable() && text.size() > m_max && text.size() > m_text.size()) {
            text = cutInsertion(m_text, text, m_max, cursor);
        }
        m_text = text;
        return Acceptable;
    }

private:
    QLineEdit *m_field;
    int m_max;
    mutable QString m_text; // the text as last let through
};

} // namespace

void limitTyping(QLineEdit *field, int maxChars)
{
    field->setValidator(new TypingLimit(field, maxChars));
}
