#include "controls/codecapitals.h"

#include "data/common/codecase.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

qsizetype commonHead(const QString &a, const QString &b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype head = 0;
    while (head < shorter && a.at(head) == b.at(head))
        ++head;
    return head;
}

qsizetype commonTail(const QString &a, const QString &b, qsizetype head)
{
    const qsizetype room = std::min(a.size(), b.size()) - head;
    qsizetype tail = 0;
    while (tail < room && a.at(a.size() - 1 - tail) == b.at(b.size() - 1 - tail))
        ++tail;
    return tail;
}

} // namespace

bool capitalsInPlace(QLineEdit *field)
{
    const QString typed = field->text();
    const QString capitals = CodeCase::capitals(typed);
    if (capitals == typed)
        return false;
    if (!field->isUndoAvailable()) {
        const int caret = field->cursorPosition();
        field->setText(capitals);
        if (!field->hasSelectedText())
            field->setCursorPosition(caret);
        return true;
    }
    // The edit goes back unseen: the text before it holds capitals already.
    {
        const QSignalBlocker quiet(field);
        field->undo();
    }
    const QString before = field->text();
    // The edit again, in capitals: where the undo put the caret or the selection back, when the text
    // around it is the same; otherwise over the characters that differ.
    qsizetype start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    qsizetype replaced = field->selectionLength();
    qsizetype tail = before.size() - start - replaced;
    const bool inPlace = tail >= 0 && tail <= capitals.size() - start && capitals.left(start) == before.left(start)
                         && capitals.right(tail) == before.right(tail);
    if (!inPlace) {
        start = commonHead(before, capitals);
        tail = commonTail(before, capitals, start);
        replaced = before.size() - start - tail;
        if (replaced > 0)
            field->setSelection(int(start), int(replaced));
        else
            field->setCursorPosition(int(start));
    }
    field->insert(capitals.mid(start, capitals.size() - start - tail));
    return true;
}
