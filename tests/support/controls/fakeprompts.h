#pragma once

#include "controls/prompts.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// Answers the application's prompts from a script and records every text it was shown.
// Messages need no script; a question, file dialog or menu that nothing scripted fails the test.
class FakePrompts : public Prompts
{
public:
    ~FakePrompts() override;

    // Queue the next answers, in order of asking. An answer must be a caption the question offers;
    // "" closes the dialog (the answer is then what Escape means).
    void answer(const QString &caption) { m_answers.enqueue(caption); }
    void chooseFile(const QString &path) { m_files.enqueue(path); } // "" cancels the dialog
    void choosePopup(int index) { m_popups.enqueue(index); }

    // Everything shown, in order: message texts and question messages.
    QStringList shown;
    QStringList messages;
    QList<Question> questions;
    QStringList fileDialogStarts; // the folder or default path each file dialog started from
    QStringList fileDialogTitles; // open dialogs: title, a line end, prompt
    QList<QUrl> urls;
    // What openUrl answers: whether a program took the address.
    bool urlsOpen = true;
    // Runs while a message or question is up, with its text (to look at the screen at that moment).
    std::function<void(const QString &)> whileShown;

    bool allAnswersUsed() const { return m_answers.isEmpty() && m_files.isEmpty() && m_popups.isEmpty(); }
    void clear();

    void msgBox(const QString &text) override;
    QString ask(const Question &question) override;
    QString openFile(const QString &title, const QString &prompt, const QString &startFolder, const QString &filter) override;
    QString saveFile(const QString &defaultPath, const QString &filter) override;
    int popupMenu(const QStringList &items, const QPoint &globalPos) override;
    bool openUrl(const QUrl &url) override;

private:
    void unexpected(const QString &what);

    QQueue<QString> m_answers;
    QQueue<QString> m_files;
    QQueue<int> m_popups;
};
