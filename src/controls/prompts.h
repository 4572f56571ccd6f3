#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

// A modal question with up to three buttons. The answer is the caption of the button pressed;
// closing the dialog or pressing Escape answers escapeCaption.
struct Question
{
    QString message;
    QString explanation;
    QString actionCaption;    // the default button
    QString alternateCaption; // "" when absent
    QString cancelCaption;    // "" when absent
    QString escapeCaption;    // what Escape or closing the dialog means
};

// Every message box, question, file dialog, contextual menu and opened web address goes through
// this service, so that tests can answer it.
class Prompts
{
public:
    virtual ~Prompts() = default;

    virtual void msgBox(const QString &text) = 0;
    virtual QString ask(const Question &question) = 0;
    // The chosen file's path, or "" when the dialog was cancelled. The prompt tells the user what to pick.
    virtual QString openFile(const QString &title, const QString &prompt, const QString &startFolder, const QString &filter) = 0;
    virtual QString saveFile(const QString &defaultPath, const QString &filter) = 0;
    // The index of the chosen item, or -1 when the menu was dismissed. An item "-" shows as a
    // separator line: it cannot be chosen but counts in the indexes.
    virtual int popupMenu(const QStringList &items, const QPoint &globalPos) = 0;
    // Hands the address to the program that opens such addresses; false when none took it.
    virtual bool openUrl(const QUrl &url) = 0;

    // The question before something that cannot be undone: No is the default button and what
    // Escape or closing means, so only an explicit Yes confirms.
    bool confirmDestructive(const QString &message, const QString &explanation = QString());
};

// The real dialogs.
class QtPrompts : public Prompts
{
public:
    void msgBox(const QString &text) override;
    QString ask(const Question &question) override;
    QString openFile(const QString &title, const QString &prompt, const QString &startFolder, const QString &filter) override;
    QString saveFile(const QString &defaultPath, const QString &filter) override;
    int popupMenu(const QStringList &items, const QPoint &globalPos) override;
    bool openUrl(const QUrl &url) override;
};

// The file dialogs' filter for the table backup and import files.
inline const QString kTextFileFilter = QStringLiteral("Text (*.txt);;All files (*)");
