/*
 * Stands in for the application's prompts with scripted answers kept in three queues (question
 * answers, file paths, popup indexes), each consumed in the order the code asks. Every message,
 * question and menu is recorded before it is answered. A question, file dialog or menu that finds
 * its queue empty fails the test and returns what a dismissed dialog would give, so the code under
 * test keeps running. The destructor fails the test if any queued entry is left, so a script must
 * match the prompts exactly. clear empties both the records and the queues.
 */
#include "fakeprompts.h"

#include <QTest>

FakePrompts::~FakePrompts()
{
    // Catches scripts that queued more answers, files or popup choices than the code under test
    // asked for.
    if (!allAnswersUsed())
        QTest::qFail("scripted answers were left unused", __FILE__, __LINE__);
}

void FakePrompts::clear()
{
    shown.clear();
    messages.clear();
    questions.clear();
    fileDialogStarts.clear();
    fileDialogTitles.clear();
    urls.clear();
    m_answers.clear();
    m_files.clear();
    m_popups.clear();
}

void FakePrompts::unexpected(const QString &what)
{
    // The UTF-8 bytes are held in a named array so that constData stays valid for the whole qFail
    // call.
    const QByteArray text = ("unexpected prompt: " + what).toUtf8();
    QTest::qFail(text.constData(), __FILE__, __LINE__);
}

void FakePrompts::msgBox(const QString &text)
{
    shown << text;
    messages << text;
    // The text is recorded first, so the callback already finds the current text at the end of
    // shown.
    if (whileShown)
        whileShown(text);
}

QString FakePrompts::ask(const Question &question)
{
    shown << question.message;
    questions << question;
    if (whileShown)
        whileShown(question.message);
    // With nothing scripted, the test fails and the escape caption comes back, as if the dialog
    // had been closed.
    if (m_answers.isEmpty()) {
        unexpected(question.message);
        return question.escapeCaption;
    }
    const QString answer = m_answers.dequeue();
    // "" closes the dialog, which answers what Escape means, as the real dialog does.
    if (answer.isEmpty())
        return question.escapeCaption;
    // Any other answer must be a button the question offers, so that a misspelt answer fails the
    // test instead of silently reading as "declined".
    QStringList offered;
    // Collects the distinct non-empty captions in the order action, alternate, cancel, escape:
    // captions "Yes", "No", "" and "No" give "Yes/No" in the failure text.
    for (const QString &caption :
         {question.actionCaption, question.alternateCaption, question.cancelCaption, question.escapeCaption})
        if (!caption.isEmpty() && !offered.contains(caption))
            offered << caption;
    if (!offered.contains(answer)) {
        unexpected(QStringLiteral("answer \"%1\" is not a button of \"%2\" (%3)")
                       .arg(answer, question.message, offered.join(QLatin1Char('/'))));
        return question.escapeCaption;
    }
    return answer;
}

QString FakePrompts::openFile(const QString &title, const QString &prompt, const QString &startFolder, const QString &)
{
    fileDialogStarts << startFolder;
    // Title and prompt are joined by "\n", the form fileDialogTitles documents.
    fileDialogTitles << title + QLatin1Char('\n') + prompt;
    if (m_files.isEmpty()) {
        unexpected(QStringLiteral("open dialog"));
        return QString();
    }
    return m_files.dequeue();
}

QString FakePrompts::saveFile(const QString &defaultPath, const QString &)
{
    // A save dialog has no title or prompt, so only its starting path is recorded.
    fileDialogStarts << defaultPath;
    if (m_files.isEmpty()) {
        unexpected(QStringLiteral("save dialog"));
        return QString();
    }
    return m_files.dequeue();
}

int FakePrompts::popupMenu(const QStringList &items, const QPoint &)
{
    shown << items.join(QLatin1Char('|'));
    if (m_popups.isEmpty()) {
        unexpected(QStringLiteral("menu ") + items.join(QLatin1Char(',')));
        return -1;
    }
    const int chosen = m_popups.dequeue();
    // items.value gives an empty string for an index out of range, so only an in-range "-" entry
    // is flagged; a negative index is returned without the check.
    if (chosen >= 0 && items.value(chosen) == QLatin1String("-"))
        unexpected(QStringLiteral("a separator chosen in menu ") + items.join(QLatin1Char(',')));
    return chosen;
}

bool FakePrompts::openUrl(const QUrl &url)
{
    urls << url;
    // Every address is recorded, and urlsOpen is the answer whatever the address is.
    return urlsOpen;
}
