// Pasting into the fields without text on the clipboard: every way to paste (Ctrl+V, Shift+Insert,
// the field's own menu, the Edit menu, which calls the field's "paste") keeps the selection and the
// text, as Edit > Paste does, in every kind of field the windows use (a plain text edit holds the
// database utilities' instructions).

#include "controls.h"
#include "controls/editfield.h"
#include "controls/formattededit.h"
#include "controls/multilinefield.h"
#include "controls/typinglimit.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// A field of the kind, in a shown window, holding "Heathrow" wholly selected; the widget that
// takes its keys comes back in `keys`.
QWidget *makeField(QWidget *window, const QString &kind, QWidget **keys)
{
    QWidget *field = nullptr;
    if (kind == "line") {
        field = new EditField(window);
    } else if (kind == "limited") {
        auto *line = new EditField(window);
        limitTyping(line, 20);
        field = line;
    } else if (kind == "number") {
        field = new FormattedEdit(window);
    } else if (kind == "combo") {
        auto *combo = new QComboBox(window);
        combo->setEditable(true);
        useEditField(combo);
        field = combo;
    } else if (kind == "plain multi-line") {
        field = new QPlainTextEdit(window);
    } else {
        field = new MultiLineField(window);
    }
    *keys = field;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        *keys = combo->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(*keys))
        line->setText("Heathrow");
    else
        static_cast<QPlainTextEdit *>(field)->setPlainText("Heathrow");
    window->show();
    (*keys)->setFocus();
    QMetaObject::invokeMethod(*keys, "selectAll");
    return field;
}

QString textOf(QWidget *keys)
{
    if (auto *line = qobject_cast<QLineEdit *>(keys))
        return line->text();
    return static_cast<QPlainTextEdit *>(keys)->toPlainText();
}

QString selectionOf(QWidget *keys)
{
    if (auto *line = qobject_cast<QLineEdit *>(keys))
        return line->selectedText();
    return static_cast<QPlainTextEdit *>(keys)->textCursor().selectedText();
}

bool undoable(QWidget *keys)
{
    if (auto *line = qobject_cast<QLineEdit *>(keys))
        return line->isUndoAvailable();
    return static_cast<QPlainTextEdit *>(keys)->document()->isUndoAvailable();
}

// Chooses Paste from the field's own menu, enabled or not: the menu may have been opened before
// the clipboard changed.
void pasteFromOwnMenu(QWidget *keys)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), keys->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(keys, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
            action->setEnabled(true);
            action->trigger();
        }
    }
    menu->close();
}

} // namespace

class TestFieldPaste : public QObject
{
    Q_OBJECT

private slots:
    void pasteWithoutTextKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after"); // the field's text after the paste
        for (const char *kind : {"line", "limited", "number", "combo", "multi-line", "plain multi-line"}) {
            for (const char *way : {"Ctrl+V", "Shift+Insert", "own menu", "Edit menu"}) {
                for (const char *clipboard : {"nothing", "picture", "other", "empty text"})
                    QTest::addRow("%s, %s, %s", kind, way, clipboard) << kind << way << clipboard << "Heathrow";
                // clang-format off
                QTest::addRow("%s, %s, text", kind, way) << kind << way << "Gatwick" << "Gatwick";
                // clang-format on
            }
        }
    }

    void pasteWithoutTextKeepsTheSelection()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        QWidget window;
        QWidget *keys = nullptr;
        makeField(&window, kind, &keys);
        putOnClipboard(clipboard);
        if (way == "Ctrl+V")
            QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        else if (way == "Shift+Insert")
            QTest::keyClick(keys, Qt::Key_Insert, Qt::ShiftModifier);
        else if (way == "own menu")
            pasteFromOwnMenu(keys);
        else
            QMetaObject::invokeMethod(keys, "paste");
        QCOMPARE(textOf(keys), after);
        if (after == "Heathrow") {
            QCOMPARE(selectionOf(keys), QString("Heathrow"));
            QVERIFY(!undoable(keys));
        } else {
            QVERIFY(undoable(keys));
        }
    }
};

QTEST_MAIN(TestFieldPaste)
#include "tst_fieldpaste.moc"
