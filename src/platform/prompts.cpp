/*
 * Shows the application's prompts with Qt widgets, with dialogs parented to the active window. It
 * covers a plain message, a question answered by the clicked button's caption, file pickers that
 * return an empty string when cancelled, a popup menu that returns the chosen item's index, and
 * opening a URL in the desktop's handler.
 */
#include "prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHash>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

void QtPrompts::msgBox(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QString QtPrompts::ask(const Question &question)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Question);
    box.setText(question.message);
    box.setInformativeText(question.explanation);
    QAbstractButton *escape = nullptr;
    QHash<QAbstractButton *, QString> captions;
    // Skips buttons with an empty caption and remembers each caption per button so the click can
    // be mapped back; a button matching escapeCaption becomes the one Escape presses.
    auto add = [&](const QString &caption, QMessageBox::ButtonRole role) -> QPushButton * {
        if (caption.isEmpty())
            return nullptr;
        QPushButton *button = box.addButton(caption, role);
        captions.insert(button, caption);
        if (caption == question.escapeCaption)
            escape = button;
        return button;
    };
    add(question.cancelCaption, QMessageBox::RejectRole);
    add(question.alternateCaption, QMessageBox::NoRole);
    QPushButton *action = add(question.actionCaption, QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // Closing the box without a button and choosing the escape button both answer escapeCaption.
    if (!clicked || clicked == escape)
        return question.escapeCaption;
    return captions.value(clicked, question.escapeCaption);
}

QString QtPrompts::openFile(const QString &title, const QString &prompt, const QString &startFolder, const QString &filter)
{
    // Qt's own dialog, so that the prompt can stand at its top.
    QFileDialog dialog(QApplication::activeWindow(), title, startFolder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!prompt.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::saveFile(const QString &defaultPath, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), defaultPath, filter);
}

int QtPrompts::popupMenu(const QStringList &items, const QPoint &globalPos)
{
    QMenu menu;
    for (const QString &item : items)
        menu.addAction(item);
    QAction *chosen = menu.exec(globalPos);
    // The actions were added in the order of items, so the index matches an item; the result is -1
    // when the menu is dismissed.
    return chosen ? int(menu.actions().indexOf(chosen)) : -1;
}

void QtPrompts::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
