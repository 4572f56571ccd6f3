/*
 * Builds the application's prompts on Qt dialogs: a yes/no confirmation made from the generic ask,
 * a message box that reports the caption of the button pressed, open and save file dialogs widened
 * to show their columns, a popup menu that returns the chosen item's position, and opening a URL
 * with the desktop's handler. Each modal dialog takes the active window as its parent.
 */
#include "prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>

bool Prompts::confirmDestructive(const QString &message, const QString &explanation)
{
    const QString yes = QStringLiteral("Yes");
    Question question;
    question.message = message;
    question.explanation = explanation;
    // No is both the default button and the escape answer, and Yes the alternate, so Enter and
    // Escape both decline; only a click on Yes returns true.
    question.actionCaption = QStringLiteral("No");
    question.alternateCaption = yes;
    question.escapeCaption = question.actionCaption;
    return ask(question) == yes;
}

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
    // An empty caption adds no button. The button whose caption equals escapeCaption becomes the
    // escape button, and when several match, the last one added (cancel, then alternate, then
    // action) wins.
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
    // Closing the box without any button, or pressing the escape button, gives escapeCaption;
    // otherwise the caption of the button clicked, for example "Yes" in confirmDestructive.
    if (!clicked || clicked == escape)
        return question.escapeCaption;
    return captions.value(clicked, question.escapeCaption);
}

namespace {

// Qt's own file dialog (so that a prompt can stand at its top), in its detailed view, large
// enough that names, sizes, types and dates show untruncated: each column is widened to its
// heading and to its widest entry whenever a folder has been read.
void prepareFileDialog(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(820, 520);
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    // Without the detail tree view or its file model, the dialog keeps Qt's own column widths.
    if (!view || !model)
        return;
    // Each section takes the larger of its heading's size hint and its widest entry; the cast
    // reaches the public base declaration of sizeHintForColumn.
    auto fit = [view] {
        QHeaderView *header = view->header();
        for (int column = 0; column < header->count(); ++column)
            header->resizeSection(column, std::max(header->sectionSizeHint(column),
                                                   static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column)));
    };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, fit);
    QObject::connect(model, &QFileSystemModel::layoutChanged, view, fit);
    fit();
}

} // namespace

QString QtPrompts::openFile(const QString &title, const QString &prompt, const QString &startFolder, const QString &filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, startFolder, filter);
    prepareFileDialog(dialog);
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
    QFileDialog dialog(QApplication::activeWindow(), QString(), defaultPath, filter);
    prepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

int QtPrompts::popupMenu(const QStringList &items, const QPoint &globalPos)
{
    QMenu menu;
    for (const QString &item : items) {
        if (item == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(item);
    }
    QAction *chosen = menu.exec(globalPos);
    // Separators are actions too, so the index counts every entry of items, "-" included: for
    // {"Open","-","Close"}, choosing Close gives 2, and a dismissed menu gives -1.
    return chosen ? int(menu.actions().indexOf(chosen)) : -1;
}

bool QtPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
