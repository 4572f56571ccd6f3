/*
 * Drives Qt widgets in UI tests: it reads list and combo contents, double-clicks rows, fills the
 * clipboard with named kinds of content and types into text fields. The TextFields functions route
 * keys through keyTarget, so an editable combo box is handled through its line edit.
 * typeOverAndBack and checkNothingToUndo combine text, hasHistory, retype and undoAll into checks
 * of a field's undo history.
 */
#include "controls.h"

#include "controls/listbox.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

QStringList listColumn(const ListBox *list, int column)
{
    QStringList cells;
    for (int row = 0; row < list->listCount(); ++row)
        cells << list->cell(row, column);
    return cells;
}

QStringList comboRows(const QComboBox *combo)
{
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows << combo->itemText(i);
    return rows;
}

void doubleClickRow(ListBox *list, int row)
{
    // The point is the centre of the row's first-column cell in viewport coordinates, where the
    // list's mouse events are delivered.
    const QPoint cell = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
}

void putOnClipboard(const QString &content)
{
    QClipboard *board = QGuiApplication::clipboard();
    // content names a kind of clipboard content: "nothing" clears it, "picture" puts a 4x4 red
    // image, "other" puts data of a type no text reader takes, and "empty text" puts an empty
    // string. Any other value is put as text, so the literal words "nothing" or "picture" cannot
    // be put as text.
    if (content == "nothing") {
        board->clear();
    } else if (content == "picture") {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        board->setImage(picture);
    } else if (content == "other") {
        // The clipboard takes ownership of the mime data passed to setMimeData.
        auto *data = new QMimeData;
        data->setData("application/x-other-program", "payload");
        board->setMimeData(data);
    } else if (content == "empty text") {
        board->setText(QString());
    } else {
        board->setText(content);
    }
}

namespace {

// The widget that takes the field's keys.
QWidget *keyTarget(QWidget *field)
{
    auto *combo = qobject_cast<QComboBox *>(field);
    // A non-editable combo box has no line edit, so the combo itself is returned and text then
    // gives "<no text field>".
    return combo && combo->lineEdit() ? combo->lineEdit() : field;
}

const QWidget *keyTarget(const QWidget *field)
{
    return keyTarget(const_cast<QWidget *>(field));
}

} // namespace

namespace TextFields {

QString text(const QWidget *field)
{
    const QWidget *target = keyTarget(field);
    if (auto *line = qobject_cast<const QLineEdit *>(target))
        return line->text();
    if (auto *box = qobject_cast<const QPlainTextEdit *>(target))
        return box->toPlainText();
    return QStringLiteral("<no text field>");
}

bool hasHistory(const QWidget *field)
{
    const QWidget *target = keyTarget(field);
    if (auto *line = qobject_cast<const QLineEdit *>(target))
        return line->isUndoAvailable() || line->isRedoAvailable();
    if (auto *box = qobject_cast<const QPlainTextEdit *>(target))
        return box->document()->isUndoAvailable() || box->document()->isRedoAvailable();
    // A widget that is neither kind reports history, so the checks that require none fail on it
    // instead of passing.
    return true;
}

void retype(QWidget *field, const QString &keys)
{
    QWidget *target = keyTarget(field);
    target->setFocus();
    // selectAll is called by name on whichever editor it is, so the typed keys replace the whole
    // text instead of being added to it.
    QMetaObject::invokeMethod(target, "selectAll");
    QTest::keyClicks(target, keys);
}

int undoAll(QWidget *field, int limit)
{
    QWidget *target = keyTarget(field);
    const auto undoable = [target] {
        if (auto *line = qobject_cast<QLineEdit *>(target))
            return line->isUndoAvailable();
        auto *box = qobject_cast<QPlainTextEdit *>(target);
        return box && box->document()->isUndoAvailable();
    };
    int presses = 0;
    // limit stops a field whose undo never runs out from looping forever; the result is the number
    // of Ctrl+Z presses sent.
    while (presses < limit && undoable()) {
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        ++presses;
    }
    return presses;
}

void typeOverAndBack(QWidget *field)
{
    const QString loaded = text(field);
    QVERIFY(!loaded.isEmpty());
    QVERIFY(!hasHistory(field));
    retype(field, QStringLiteral("97"));
    QVERIFY(text(field) != loaded);
    // One undo run must bring back exactly the text first loaded, not an empty field.
    QVERIFY(undoAll(field) > 0);
    QCOMPARE(text(field), loaded);
    // Typing over and then typing the loaded text back must show it again, even with undo history
    // left behind.
    retype(field, QStringLiteral("97"));
    retype(field, loaded);
    QCOMPARE(text(field), loaded);
}

void checkNothingToUndo(QWidget *field)
{
    const QString shown = text(field);
    QVERIFY(!hasHistory(field));
    // Ctrl+Z goes to the key target, and with no history it must leave the text unchanged.
    QTest::keyClick(keyTarget(field), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(field), shown);
}

} // namespace TextFields
