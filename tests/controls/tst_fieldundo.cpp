// Undo and redo in limited and capitalised fields, against plain line edits: a limited EditField
// must undo as a QLineEdit with that maximum length does, and a field that puts what is typed in
// capitals as a QLineEdit into which the capitals were typed.

#include "controls/codecapitals.h"
#include "controls/editfield.h"
#include "controls/typinglimit.h"
#include "data/common/codecase.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

// One step of a user's editing, as keys or as the Edit menu and the field's menu call it.
struct Step
{
    enum Kind { Type, Paste, MenuPaste, Drop, Backspace, Left, SelectLeft, Home, Undo, Redo, RedoY, MenuUndo };
    Kind kind;
    QString text; // typed, pasted or dropped
};

QString describe(const Step &step)
{
    static const char *const names[] = {"type",       "paste", "menu paste", "drop",         "backspace", "left",
                                        "shift+left", "home",  "ctrl+z",     "ctrl+shift+z", "ctrl+y",    "menu undo"};
    return QString::fromLatin1(names[step.kind]) + (step.text.isEmpty() ? QString() : " \"" + step.text + "\"");
}

// The step applied to the field, whose clipboard text is the step's text for a paste.
void apply(QLineEdit *field, const Step &step)
{
    switch (step.kind) {
    case Step::Type:
        QTest::keyClicks(field, step.text);
        break;
    case Step::Paste:
        QGuiApplication::clipboard()->setText(step.text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Step::MenuPaste:
        // The Edit menu calls the focused field's "paste" by name.
        QGuiApplication::clipboard()->setText(step.text);
        QMetaObject::invokeMethod(field, "paste");
        break;
    case Step::Drop: {
        QMimeData data;
        data.setText(step.text);
        const QPoint end(field->width() - 2, field->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &drop);
        break;
    }
    case Step::Backspace:
        QTest::keyClick(field, Qt::Key_Backspace);
        break;
    case Step::Left:
        QTest::keyClick(field, Qt::Key_Left);
        break;
    case Step::SelectLeft:
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        break;
    case Step::Home:
        QTest::keyClick(field, Qt::Key_Home);
        break;
    case Step::Undo:
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        break;
    case Step::Redo:
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case Step::RedoY:
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        break;
    case Step::MenuUndo:
        QMetaObject::invokeMethod(field, "undo");
        break;
    }
}

// A random editing session over a small alphabet.
QList<Step> session(QRandomGenerator &random, const QString &alphabet)
{
    auto word = [&](int longest) {
        QString w;
        const int size = 1 + int(random.bounded(longest));
        for (int i = 0; i < size; ++i)
            w += alphabet.at(random.bounded(int(alphabet.size())));
        return w;
    };
    QList<Step> steps;
    for (int i = 0; i < 40; ++i) {
        const auto kind = static_cast<Step::Kind>(random.bounded(Step::MenuUndo + 1));
        steps.append({kind, kind == Step::Type ? word(2) : (kind <= Step::Drop ? word(6) : QString())});
    }
    return steps;
}

} // namespace

class TestFieldUndo : public QObject
{
    Q_OBJECT

    // The two fields side by side, shown so that key clicks reach them.
    struct Pair
    {
        QWidget window;
        EditField *field = new EditField(&window);
        QLineEdit *plain = new QLineEdit(&window);
        Pair()
        {
            plain->move(0, 40);
            window.show();
        }
    };

    // Applies the steps to both fields and compares them after each one: the text, the caret, what
    // can be undone and redone. The plain field gets `plainText` of each step's text.
    static void compare(Pair &pair, const QList<Step> &steps, QString (*plainText)(const QString &))
    {
        QString done;
        for (const Step &step : steps) {
            done += describe(step) + "; ";
            pair.field->setFocus();
            apply(pair.field, step);
            pair.plain->setFocus();
            apply(pair.plain, {step.kind, plainText(step.text)});
            QVERIFY2(pair.field->text() == pair.plain->text(),
                     qPrintable(done + "\n" + pair.field->text() + " != " + pair.plain->text()));
            QVERIFY2(pair.field->cursorPosition() == pair.plain->cursorPosition(), qPrintable(done));
            QVERIFY2(pair.field->selectedText() == pair.plain->selectedText(), qPrintable(done));
            QVERIFY2(pair.field->isUndoAvailable() == pair.plain->isUndoAvailable(), qPrintable(done));
            QVERIFY2(pair.field->isRedoAvailable() == pair.plain->isRedoAvailable(), qPrintable(done));
            if (!consistent(pair.plain))
                return;
        }
    }

    // QLineEdit's redo can leave the caret past the end of the text (where the next insertion pads
    // the text with blanks) or away from the selection it restores (after which undo writes null
    // characters): a session that comes to such a state ends there.
    static bool consistent(const QLineEdit *field)
    {
        const int caret = field->cursorPosition();
        if (caret > field->text().size())
            return false;
        return !field->hasSelectedText() || caret == field->selectionStart() || caret == field->selectionEnd();
    }

    static QString same(const QString &text) { return text; }
    static QString capitals(const QString &text) { return CodeCase::capitals(text); }

private slots:
    // Random sessions of typing, pasting and dropping past the limit, deleting, moving the caret,
    // undoing and redoing by key and by menu: the limited field and a QLineEdit with that maximum
    // length go through the same texts. A loaded text longer than the limit stands whole, and its
    // length, declared by the loader, is the length the user can fill.
    void limitUndoesAsAMaximumLength_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("2, empty") << 2 << "";
        QTest::newRow("3, empty") << 3 << "";
        QTest::newRow("4, a shorter text") << 4 << "AB";
        QTest::newRow("3, a longer text") << 3 << "XLONG";
    }

    void limitUndoesAsAMaximumLength()
    {
        QFETCH(int, limit);
        QFETCH(QString, loaded);
        QRandomGenerator random(7);
        for (int run = 0; run < 60; ++run) {
            Pair pair;
            pair.field->setText(loaded);
            limitTyping(pair.field, limit, int(loaded.size()));
            pair.plain->setMaxLength(std::max<int>(limit, int(loaded.size())));
            pair.plain->setText(loaded);
            QCOMPARE(pair.field->text(), loaded);
            compare(pair, session(random, "ABCDE"), same);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The program's text is never cut, whatever the limit, and sets the room anew.
    void programTextStandsWhole()
    {
        EditField field;
        limitTyping(&field, 2);
        field.show();
        field.setFocus();
        field.setText("ABCDE");
        QCOMPARE(field.text(), "ABCDE");
        field.setSelection(1, 1);
        QTest::keyClicks(&field, "xy");
        QCOMPARE(field.text(), "AxCDE");
        field.setText("Q");
        QTest::keyClicks(&field, "RST");
        QCOMPARE(field.text(), "QR");
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field.text(), "Q");
    }

    // The field's own menu pastes what fits, and its Undo takes the paste back.
    void contextMenuPastesWhatFits()
    {
        EditField field;
        limitTyping(&field, 3);
        field.show();
        field.setFocus();
        QTest::keyClicks(&field, "A");
        QGuiApplication::clipboard()->setText("BCDE");
        auto choose = [&field](const QString &item) {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), field.mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(&field, &event);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QList<QAction *> actions = menu->actions();
            const auto found =
                std::find_if(actions.begin(), actions.end(), [&item](QAction *a) { return a->text().startsWith(item); });
            QVERIFY(found != actions.end());
            (*found)->trigger();
            menu->close();
        };
        choose("&Paste");
        QCOMPARE(field.text(), "ABC");
        choose("&Undo");
        QCOMPARE(field.text(), "A");
        choose("&Redo");
        QCOMPARE(field.text(), "ABC");
    }

    // A field whose change handler puts it in capitals goes through the same texts as a plain field
    // into which the capitals are typed: each typed or pasted change is one undo step with its
    // capitals, an undo or redo lands on capitals, and no letter turns into two.
    void capitalsUndoAsTyped()
    {
        QRandomGenerator random(11);
        for (int run = 0; run < 60; ++run) {
            Pair pair;
            QObject::connect(pair.field, &QLineEdit::textChanged, pair.field, [field = pair.field] { capitalsInPlace(field); });
            compare(pair, session(random, QString::fromUtf8("abßA")), capitals);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A text set by the program is put in capitals with no undo history, as setText leaves it.
    void capitalsOfASetText()
    {
        QLineEdit field;
        QObject::connect(&field, &QLineEdit::textChanged, &field, [&field] { capitalsInPlace(&field); });
        field.setText(QString::fromUtf8("lhß"));
        QCOMPARE(field.text(), QString::fromUtf8("LHß"));
        QVERIFY(!field.isUndoAvailable());
    }
};

QTEST_MAIN(TestFieldUndo)
#include "tst_fieldundo.moc"
