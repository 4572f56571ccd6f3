#include "controls/editfield.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// Whether QLineEdit takes the key as text to insert.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    if (event->modifiers() == Qt::ControlModifier || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || (c.isHighSurrogate() && text.size() > 1);
}

} // namespace

// The limit on typing. It refuses a user's change that makes the text longer than the room (the
// larger of the limit and the length of the value loaded into the field) and longer than the text
// the field held before; QLineEdit then takes the change back and keeps its undo history, where a
// validator that rewrote the text would clear it. The room comes from whoever loads the field,
// never from the field's history: a field emptied in any way is held to the limit again, while a
// longer text the program set can still be shortened or have its letters replaced.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit *field, int maxChars, int loadedLength)
        : QValidator(field), m_field(field), m_max(maxChars), m_loaded(loadedLength), m_held(int(field->text().size()))
    {
    }

    void set(int maxChars, int loadedLength)
    {
        m_max = maxChars;
        m_loaded = loadedLength;
    }

    // The length the user can fill the field up to.
    int room() const { return std::max(m_max, m_loaded); }

    State validate(QString &text, int &) const override
    {
        // A text the program sets comes with no undo history at all; after an undo there is a step
        // to redo. Neither is the user's typing, and a redo only repeats a change let through.
        const bool userChange = m_field->isUndoAvailable() && !m_field->isRedoAvailable();
        if (userChange && text.size() > std::max(room(), m_held))
            return Invalid;
        m_held = int(text.size());
        return Acceptable;
    }

private:
    QLineEdit *m_field;
    int m_max;
    int m_loaded;
    mutable int m_held; // the length of the text last let through
};

EditField::EditField(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

void EditField::setTypingLimit(int maxChars, int loadedLength)
{
    if (m_limit && maxChars > 0) {
        m_limit->set(maxChars, loadedLength);
        return;
    }
    delete m_limit;
    m_limit = maxChars > 0 ? new TypingLimit(this, maxChars, loadedLength) : nullptr;
    setValidator(m_limit);
}

QString EditField::fitting(const QString &text, int replaced) const
{
    if (!m_limit)
        return text;
    // A text longer than the room can have its characters replaced, never grow.
    const qsizetype full = std::max<qsizetype>(m_limit->room(), this->text().size());
    const qsizetype room = std::max<qsizetype>(0, full - (this->text().size() - replaced));
    if (text.size() <= room)
        return text;
    QString kept = text.left(room);
    // A cut never splits a surrogate pair.
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

void EditField::startUndoStep()
{
    // Removing a selection starts a step already.
    if (hasSelectedText())
        return;
    // Moving the caret ends the current step; clearing an empty field only does that.
    if (text().isEmpty()) {
        clear();
        return;
    }
    const int caret = cursorPosition();
    setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    setCursorPosition(caret);
}

void EditField::paste()
{
    // No text on the clipboard (a picture, another program's data, empty text) leaves the field
    // as it is; QLineEdit would replace the selection with nothing.
    const QString clip = QGuiApplication::clipboard()->text();
    if (isReadOnly() || clip.isEmpty())
        return;
    const QString kept = fitting(clip, int(selectedText().size()));
    if (kept.size() == clip.size()) {
        QLineEdit::paste();
        return;
    }
    startUndoStep();
    insert(kept);
    startUndoStep();
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    // A key typed into a full field changes nothing, not even what can be redone.
    if (m_limit && !isReadOnly() && typesText(event) && fitting(event->text(), int(selectedText().size())).isEmpty()) {
        emit inputRejected();
        event->accept();
        return;
    }
    // Ctrl+V and Shift+Insert paste as the Edit menu does. Under X11, Ctrl+Shift+Insert pastes the
    // selection, not the clipboard: QLineEdit's own, unless it holds no text either.
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        const bool selectionPaste = event->key() == Qt::Key_Insert
                                    && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                    && QGuiApplication::platformName() == QLatin1String("xcb");
        if (!selectionPaste)
            paste();
        else if (!QGuiApplication::clipboard()->text(QClipboard::Selection).isEmpty())
            QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The menu's Paste item pastes as the keys and the Edit menu do: what fits, and only text.
    const QString pasteItem = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(pasteItem)) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, &EditField::paste);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EditField::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    const QString kept = fitting(dropped, 0);
    if (isReadOnly() || kept.size() == dropped.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A drop goes in at the drop point, replacing nothing: the same drop, with what fits.
    QMimeData fitted;
    fitted.setText(kept);
    QDropEvent cut(event->position(), event->possibleActions(), &fitted, event->buttons(), event->modifiers(), event->type());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

void useEditField(QComboBox *box)
{
    box->setLineEdit(new EditField(box));
}
