#include "platform/typinglimit.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// Watches every change the user makes (typing, pasting, dropping, the Edit menu) and cuts what
// the change inserted so that the text grows no longer than the limit. A text set by the program
// is never touched, and a change that makes the text shorter always stands.
class TypingLimit : public QObject
{
public:
    TypingLimit(QLineEdit *field, int maxChars) : QObject(field), m_field(field), m_max(maxChars), m_text(field->text())
    {
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_before = m_text;
            m_text = text;
        });
        connect(field, &QLineEdit::textEdited, this, &TypingLimit::edited);
    }

private:
    void edited(const QString &text)
    {
        // The text before this edit, whichever of the two signals came first.
        const QString before = text == m_text ? m_before : m_text;
        if (text.size() <= m_max || text.size() <= before.size())
            return;
        // The edit replaced the middle of the old text by the inserted characters.
        qsizetype head = 0;
        const qsizetype shorter = std::min(before.size(), text.size());
        while (head < shorter && before.at(head) == text.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && before.at(before.size() - 1 - tail) == text.at(text.size() - 1 - tail))
            ++tail;
        const qsizetype kept = head + tail;
        const qsizetype room = std::max<qsizetype>(0, std::max<qsizetype>(m_max, before.size()) - kept);
        QString inserted = text.mid(head, text.size() - kept).left(room);
        // A cut never splits a surrogate pair.
        if (!inserted.isEmpty() && inserted.back().isHighSurrogate())
            inserted.chop(1);
        const QString limited = text.left(head) + inserted + text.right(tail);
        m_field->setText(limited);
        m_field->setModified(true);
        m_field->setCursorPosition(int(head + inserted.size()));
    }

    QLineEdit *m_field;
    int m_max;
    QString m_text;   // the field's text after the last change
    QString m_before; // and before it
};

} // namespace

void limitTyping(QLineEdit *field, int maxChars)
{
    new TypingLimit(field, maxChars);
}
