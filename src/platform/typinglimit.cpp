#include "platform/typinglimit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TypingLimit : public QObject
{
public:
    TypingLimit(QLineEdit *field, int maxChars) : QObject(field), m_field(field), m_max(maxChars) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
            return false;
        // The characters that stay beside the typed one: the selection is replaced.
        const qsizetype kept = m_field->text().size() - m_field->selectedText().size();
        return kept + typed.size() > m_max;
    }

private:
    QLineEdit *m_field;
    int m_max;
};

} // namespace

void limitTyping(QLineEdit *field, int maxChars)
{
    field->installEventFilter(new TypingLimit(field, maxChars));
}
