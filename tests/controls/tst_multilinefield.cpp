// The multi-line field: lines break at words as in any text box, a very long word is laid out in
// time linear in its length, and a very long paragraph is laid out only where it is seen, while the
// text read back is always exactly the text put in, typed or pasted.

#include "controls/multilinefield.h"
#include "peakmemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <malloc.h>

namespace {

// A paragraph of `length` characters with no blank, so no place to break a line.
QString paragraph(qsizetype length)
{
    QString text(length, u'x');
    for (qsizetype i = 0; i < length; i += 7)
        text[i] = QChar(char16_t(u'a' + i % 26));
    return text;
}

// The characters in the paragraphs the field has laid out so far.
qsizetype laidOut(const MultiLineField &field)
{
    qsizetype count = 0;
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        if (block.layout() && block.layout()->lineCount() > 0)
            count += block.length();
    return count;
}

// Scrolls the field to its end and paints it, until the end stays where it is.
void scrollToEnd(MultiLineField &field)
{
    QScrollBar *bar = field.verticalScrollBar();
    for (int i = 0; i < 20; ++i) {
        const int end = bar->maximum();
        bar->setValue(end);
        field.repaint();
        if (bar->maximum() == end)
            return;
    }
}

void placeCaret(MultiLineField &field, int position)
{
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(position);
    field.setTextCursor(cursor);
}

void press(MultiLineField &field, int position, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    placeCaret(field, position);
    QTest::keyClick(&field, key, modifiers);
}

// The characters on each laid-out line of the field's first paragraph.
QStringList lines(MultiLineField &field)
{
    field.repaint();
    const QTextBlock block = field.document()->firstBlock();
    QStringList out;
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
        const QTextLine line = block.layout()->lineAt(i);
        out << block.text().mid(line.textStart(), line.textLength());
    }
    return out;
}

} // namespace

class TestMultiLineField : public QObject
{
    Q_OBJECT

private slots:
    void longRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("longRun");
        const QString shorter(MultiLineField::longRun - 1, u'x');
        const QString longer(MultiLineField::longRun + 1, u'x');
        // clang-format off
        QTest::newRow("words") << QString("Upgraded at the gate. ").repeated(200) << false;
        QTest::newRow("a word within the limit") << "a " + shorter + " b" << false;
        QTest::newRow("a longer word") << "a " + longer + " b" << true;
        QTest::newRow("a longer word alone") << longer << true;
        QTest::newRow("hyphens are places to break") << QString("ab-").repeated(1000) << false;
        QTest::newRow("short") << "x" << false;
        // clang-format on
    }

    void longRun()
    {
        QFETCH(QString, text);
        QFETCH(bool, longRun);
        QCOMPARE(MultiLineField::holdsLongRun(text), longRun);
    }

    // Ordinary text breaks at words; a long word is broken across lines; when it goes, lines
    // break at words again.
    void wrapping()
    {
        MultiLineField field;
        field.resize(150, 200);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QString words = "Window seat over the wing, upgraded at the gate";
        field.setPlainText(words);
        for (const QString &line : lines(field))
            QVERIFY2(line.endsWith(u' ') || words.endsWith(line), qPrintable(line));

        field.setPlainText(words + " " + QString(5000, u'x'));
        QVERIFY(lines(field).size() > 10);

        QTextCursor cursor(field.document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 5000);
        cursor.removeSelectedText();
        for (const QString &line : lines(field))
            QVERIFY2(line.endsWith(u' ') || words.endsWith(line), qPrintable(line));
    }

    // A word too long for a line, however it comes in, makes the field break every line anywhere,
    // which lays the word out in time linear in its length (bench_longfields has the times); once
    // it has gone, lines break at words again.
    void longWordBreaksAnywhere()
    {
        MultiLineField field;
        field.resize(291, 70);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QString word(200000, u'x');
        const QString words = "a " + QString(MultiLineField::longRun, u'x');
        QGuiApplication::clipboard()->setText(word);
        const std::pair<const char *, std::function<void()>> ways[] = {
            {"setPlainText", [&] { field.setPlainText(word); }},
            {"setText", [&] { field.setText(word); }},
            {"paste", [&] { field.paste(); }},
            {"a letter typed onto a word at the limit",
             [&] {
                 field.setPlainText(words);
                 QCOMPARE(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
                 field.moveCursor(QTextCursor::End);
                 QTest::keyClick(&field, Qt::Key_X);
             }},
        };
        for (const auto &[way, put] : ways) {
            field.clear();
            QCOMPARE(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
            put();
            QVERIFY2(field.wordWrapMode() == QTextOption::WrapAnywhere, way);
        }
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), words);
        QCOMPARE(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // A paragraph of millions of characters is laid out only where it is seen, at the start and at
    // the end, and reads back whole; the memory grows by a few times the text at most.
    void longParagraph()
    {
        MultiLineField field;
        field.resize(407, 104);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QString text = paragraph(4'000'000);
        malloc_trim(0);
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        field.setText(text);
        field.repaint();
        const qsizetype atStart = laidOut(field);
        scrollToEnd(field);
        const qsizetype atEnd = laidOut(field);
        const bool whole = field.text() == text;
        const qint64 growth = PeakMemory::bytes() - before;
        QVERIFY2(atStart < 50'000 && atEnd < 50'000, qPrintable(QString("%1, then %2").arg(atStart).arg(atEnd)));
        const QTextBlock last = field.document()->lastBlock();
        QVERIFY(last.layout()->lineCount() > 0);
        QVERIFY(field.cursorForPosition(QPoint(5, field.viewport()->height() - 5)).block() == last);
        QVERIFY(whole);
        VEXA_VERIFY_PEAK_GROWTH(growth, text.size() * qsizetype(sizeof(QChar)), "text");
    }

    // While megabytes go in (set or pasted), the windows keep repainting: the text goes in a few
    // pieces at a time, with the events handled between the steps. Here they are handled after
    // every step; a timer standing for the event loop counts how much went in between two of its
    // ticks, which does not grow with the text. (How long the windows wait with the usual interval
    // is in bench_longfields.)
    void windowsPaintWhileMegabytesGoIn()
    {
        MultiLineField field;
        field.resize(407, 104);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setRepaintInterval(0);
        const QString text = paragraph(1'000'000);
        QGuiApplication::clipboard()->setText(text);
        const auto set = [&] { field.setText(text); };
        const auto pasted = [&] {
            field.clear();
            field.paste();
        };
        const std::pair<const char *, std::function<void()>> ways[] = {{"set", set}, {"pasted", pasted}};
        for (const auto &[way, put] : ways) {
            QList<int> sizes{field.document()->characterCount()};
            QTimer ticks;
            ticks.setInterval(0);
            QObject::connect(&ticks, &QTimer::timeout, [&] { sizes << field.document()->characterCount(); });
            ticks.start();
            put();
            ticks.stop();
            sizes << field.document()->characterCount();
            QCOMPARE(field.text().size(), text.size());
            int largestStep = 0;
            for (qsizetype i = 1; i < sizes.size(); ++i)
                largestStep = std::max(largestStep, sizes.at(i) - sizes.at(i - 1));
            constexpr int step = MultiLineField::stepPieces * (MultiLineField::pieceLength + 1);
            QVERIFY2(
                sizes.size() > text.size() / step && largestStep <= step,
                qPrintable(
                    QString("%1: %2 ticks, at most %3 characters between two").arg(way).arg(sizes.size() - 2).arg(largestStep)));
        }
        // The paste, taken in between repaints, is still one step to undo.
        field.undo();
        QCOMPARE(field.text(), QString());

        // However long the windows wait, the document takes the text in steps of the same few pieces
        // (taken in all at once, a step of megabytes would keep them waiting however often they
        // are let in).
        field.setRepaintInterval(std::numeric_limits<int>::max());
        int changes = 0, largestChange = 0;
        QObject::connect(field.document(), &QTextDocument::contentsChange, [&](int, int, int added) {
            ++changes;
            largestChange = std::max(largestChange, added);
        });
        field.setText(text);
        QVERIFY2(changes > text.size() / (MultiLineField::stepPieces * (MultiLineField::pieceLength + 1))
                     && largestChange <= MultiLineField::stepPieces * (MultiLineField::pieceLength + 1),
                 qPrintable(QString("%1 changes, the largest %2 characters").arg(changes).arg(largestChange)));
    }

    // A character typed into a long text of words costs what it costs in a short one: the field
    // looks again only at the paragraph it changed for a word too long for a line. Each paragraph
    // it looks at gets its note anew, so a mark left on every paragraph shows which it looked at.
    // (The times are in bench_longfields.)
    void typingInALongTextOfWords()
    {
        MultiLineField field;
        field.resize(407, 104);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setText(QString("Window seat over the wing, upgraded at the gate. ").repeated(20'000));
        QVERIFY(field.document()->blockCount() > 100);
        constexpr int mark = 42;
        for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
            block.setUserState(mark);
        field.moveCursor(QTextCursor::End);
        QTest::keyClick(&field, Qt::Key_Y);
        field.repaint();
        int lookedAt = 0;
        for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
            lookedAt += block.userState() != mark;
        QCOMPARE(lookedAt, 1);
        QVERIFY(field.text().endsWith(". y"));
    }

    // A text of many short lines costs work in proportion to its length however it comes in, and an
    // edit in proportion to the edit: the field looks at each paragraph a change touched once, and
    // at no other (it used to walk every paragraph from the start at every step, which made a
    // text of 10 million characters take minutes).
    void manyLinesCostWorkInProportion()
    {
        MultiLineField field;
        field.resize(291, 70);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setRepaintInterval(std::numeric_limits<int>::max());
        const QString line =
            QStringLiteral("Window seat over the wing, upgraded at the gate; the crew were kind and the landing soft.\n");
        for (const int lines : {2'000, 8'000}) {
            const QString text = line.repeated(lines);
            const auto examined = [&](const std::function<void()> &edit) {
                const qint64 before = field.paragraphsExamined();
                edit();
                return field.paragraphsExamined() - before;
            };
            const qint64 set = examined([&] { field.setText(text); });
            QCOMPARE(field.document()->blockCount(), lines + 1);
            QVERIFY2(set <= 2 * lines, qPrintable(QString("%1 paragraphs looked at for %2 lines").arg(set).arg(lines)));
            field.clear();
            QGuiApplication::clipboard()->setText(text);
            const qint64 pasted = examined([&] { field.paste(); });
            QVERIFY2(pasted <= 2 * lines, qPrintable(QString("%1 paragraphs looked at for %2 lines").arg(pasted).arg(lines)));
            QCOMPARE(field.text(), text);
            placeCaret(field, field.document()->characterCount() / 2);
            QCOMPARE(examined([&] { QTest::keyClick(&field, Qt::Key_Y); }), 1);
            QCOMPARE(examined([&] { QTest::keyClick(&field, Qt::Key_Return); }), 2);
            QCOMPARE(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        }
    }

    // Setting the text the field holds, unchanged since it was set, takes nothing in again (a
    // flight shown again after Save); changed since, it is set anew. The caret goes to the start.
    void settingTheSameTextAgain()
    {
        MultiLineField field;
        field.resize(291, 70);
        field.show();
        const QString text = QStringLiteral("Window seat over the wing\r\n").repeated(1000);
        field.setText(text);
        field.moveCursor(QTextCursor::End);
        const qint64 before = field.paragraphsExamined();
        const QString again = QString(text.constData(), text.size());
        field.setText(again);
        QCOMPARE(field.paragraphsExamined(), before);
        QVERIFY(field.text().constData() == again.constData());
        QCOMPARE(field.textCursor().position(), 0);

        QTest::keyClick(&field, Qt::Key_Y);
        QCOMPARE(field.text(), u'y' + text);
        field.setText(again);
        QVERIFY(field.paragraphsExamined() > before + 1000);
        QCOMPARE(field.text(), text);
        QVERIFY(!field.document()->isUndoAvailable());
    }

    // Typed over and put back, then read (as a Save reads it), the text set again is that of
    // another record: what was typed cannot be undone or redone into it.
    void settingTheSameTextClearsTheHistory()
    {
        MultiLineField field;
        field.show();
        field.setFocus();
        field.setText("Window seat");
        QTest::keyClicks(&field, "secret");
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QString("Window seat"));
        QVERIFY(field.document()->isUndoAvailable());
        field.setText("Window seat");
        QVERIFY(!field.document()->isUndoAvailable());
        QVERIFY(!field.document()->isRedoAvailable());
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field.text(), QString("Window seat"));
        // Typing in the text set undoes as before.
        QTest::keyClicks(&field, "x");
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field.text(), QString("Window seat"));
    }

    // However a paragraph that holds a long word goes (deleted, joined to another, undone, the
    // text replaced), the field counts it out, and lines break at words once no such paragraph is
    // left; undone, redone or joined into another, it counts again.
    void longWordParagraphsCounted_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("the paragraph selected and deleted") << 0;
        QTest::newRow("joined to the one before, then the word deleted") << 1;
        QTest::newRow("the text set anew") << 2;
        QTest::newRow("cleared") << 3;
    }

    void longWordParagraphsCounted()
    {
        QFETCH(int, way);
        MultiLineField field;
        field.resize(291, 70);
        field.show();
        const QString word(MultiLineField::longRun + 1, u'x');
        const QString words = QStringLiteral("upgraded at the gate\n").repeated(50);
        // Two paragraphs hold a long word: one goes, the other keeps the field breaking anywhere.
        field.setPlainText(words + word + u'\n' + words + word);
        QCOMPARE(field.wordWrapMode(), QTextOption::WrapAnywhere);
        const QTextBlock first = field.document()->findBlockByNumber(50);
        QCOMPARE(first.text(), word);
        QTextCursor cursor(field.document());
        const auto removeFirst = [&] {
            switch (way) {
            case 0:
                cursor.setPosition(first.position() - 1);
                cursor.setPosition(first.position() + first.length() - 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            case 1:
                cursor.setPosition(first.position());
                cursor.deletePreviousChar();
                cursor.movePosition(QTextCursor::EndOfBlock);
                cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, word.size());
                cursor.removeSelectedText();
                break;
            case 2:
                field.setText(words + word);
                break;
            case 3:
                field.clear();
                field.setPlainText(words + word);
                break;
            }
        };
        removeFirst();
        QCOMPARE(field.text().count(word), 1);
        QCOMPARE(field.wordWrapMode(), QTextOption::WrapAnywhere);
        // The other goes too: lines break at words.
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, word.size());
        cursor.removeSelectedText();
        QCOMPARE(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Undone, it is back; redone, gone again.
        field.undo();
        QCOMPARE(field.wordWrapMode(), QTextOption::WrapAnywhere);
        field.redo();
        QCOMPARE(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // What is set reads back exactly: every line end as it was given, characters a document treats
    // as line ends, and paragraphs long enough to be held in pieces, with line ends where a piece
    // would end.
    void exactText_data()
    {
        QTest::addColumn<QString>("text");
        const int piece = MultiLineField::pieceLength;
        // clang-format off
        QTest::newRow("empty") << QString();
        QTest::newRow("lines") << "select *\nfrom flightlog\n";
        QTest::newRow("blank lines") << "\n\na\n\n";
        QTest::newRow("CRLF and lone CR") << "a\r\nb\rc\r\n\r\n";
        QTest::newRow("separators") << QString("a") + QChar(0x2029) + "b" + QChar(0x2028) + "c" + QChar(0xfdd0) + QChar(0xfdd1) + "d";
        QTest::newRow("no-break space") << QString("a") + QChar(0xa0) + "b";
        QTest::newRow("a long paragraph") << paragraph(10 * piece + 17);
        QTest::newRow("line ends at piece lengths") << paragraph(piece) + "\n" + paragraph(piece) + "\r\n" + paragraph(2 * piece) + "\n";
        QTest::newRow("long words") << QString("Window seat over the wing, upgraded at the gate. ").repeated(500);
        QTest::newRow("surrogate pairs") << QString("\U0001F6EB").repeated(3 * piece);
        QTest::newRow("combining marks") << QString("e\u0301").repeated(3 * piece);
        // clang-format on
    }

    void exactText()
    {
        QFETCH(QString, text);
        MultiLineField field;
        field.resize(200, 100);
        field.show();
        field.setText(text);
        field.repaint();
        QCOMPARE(field.text(), text);
        // Until a change, the text read back is the string given, not a copy of it; after one, it
        // is read from the document, which must hold it exactly too.
        if (!text.isEmpty())
            QVERIFY(field.text().constData() == text.constData());
        QTextCursor cursor(field.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("y"));
        QCOMPARE(field.text(), text + u'y');
        cursor.deletePreviousChar();
        QCOMPARE(field.text(), text);
        QCOMPARE(field.textPosition(field.document()->characterCount() - 1), text.size());
        // Every piece is drawn, so a character split between pieces would show as a wrong glyph.
        for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
            QVERIFY(block.length() <= 2 * MultiLineField::pieceLength);
            QVERIFY(!block.text().startsWith(QChar(0x301)) && !(block.text().size() && block.text().front().isLowSurrogate()));
        }
    }

    // Texts made of lines with every kind of line end, and of paragraphs longer than a piece, in
    // random order: set whole, and pasted into the middle of a text whose paragraphs follow each
    // kind of line end, the field reads back exactly what went in, also from its document.
    void mixedLineEndsSetAndPasted()
    {
        const QString ends[] = {"\n", "\r\n", "\r", QString(QChar(0x2029)), QString()};
        QRandomGenerator random(42);
        const auto generated = [&] {
            QString text;
            const int parts = int(random.bounded(1, 40));
            for (int i = 0; i < parts; ++i) {
                const int kind = int(random.bounded(10));
                text += kind == 0 ? paragraph(MultiLineField::pieceLength + random.bounded(3 * MultiLineField::pieceLength))
                                  : paragraph(random.bounded(12));
                text += ends[random.bounded(kind < 6 ? 1 : 5)];
            }
            return text;
        };
        MultiLineField field;
        field.resize(200, 100);
        field.show();
        for (int round = 0; round < 60; ++round) {
            const QString text = generated();
            field.setText(text);
            QTextCursor cursor(field.document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("y"));
            cursor.deletePreviousChar();
            QCOMPARE(field.text(), text);

            const QString pasted = generated();
            QGuiApplication::clipboard()->setText(pasted);
            const int position = int(random.bounded(field.document()->characterCount()));
            const qsizetype place = field.textPosition(position);
            placeCaret(field, position);
            field.paste();
            QCOMPARE(field.text(), text.left(place) + pasted + text.mid(place));
        }
    }

    // Typing, Backspace and Delete where one piece of a long paragraph meets the next, Enter and a
    // paste there, each undone and redone: the text is at every step exactly what the user made.
    void editingWherePiecesMeet()
    {
        MultiLineField field;
        field.resize(407, 104);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setFocus();
        const QString start = paragraph(3 * MultiLineField::pieceLength);
        field.setText(start);
        QVERIFY(field.document()->blockCount() > 1);
        const QTextBlock second = field.document()->firstBlock().next();
        const int at = field.textPosition(second.position());
        QCOMPARE(at, second.position() - 1);

        QStringList states{start};
        auto expect = [&](const QString &text) {
            states << text;
            QCOMPARE(field.text(), text);
        };
        placeCaret(field, second.position());
        QTest::keyClicks(&field, "AB");
        expect(QString(start).insert(at, "AB"));
        // Backspace at the start of a piece takes the character before it, as the user sees it.
        press(field, second.position(), Qt::Key_Backspace);
        expect(QString(states.last()).remove(at - 1, 1));
        // Delete at the end of a piece takes the first character of the next.
        press(field, second.position() - 1, Qt::Key_Delete);
        expect(QString(states.last()).remove(at - 1, 1));
        // Enter and Shift+Enter break the line where the text says.
        press(field, second.position(), Qt::Key_Return);
        expect(QString(states.last()).insert(at - 1, "\n"));
        press(field, second.position() - 1, Qt::Key_Return, Qt::ShiftModifier);
        expect(QString(states.last()).insert(at - 1, "\n"));
        // A paste of lines and of a long line keeps them as they were.
        const QString pasted = "one\r\ntwo\n" + paragraph(2 * MultiLineField::pieceLength + 5) + "\rthree";
        QGuiApplication::clipboard()->setText(pasted);
        placeCaret(field, 10);
        field.paste();
        expect(QString(states.last()).insert(10, pasted));

        // Undo may join neighbouring steps, but each text it shows is one the user had.
        qsizetype i = states.size() - 1;
        while (field.document()->isUndoAvailable()) {
            field.undo();
            const QString now = field.text();
            while (i > 0 && states.at(--i) != now) {
            }
            QCOMPARE(now, states.at(i));
        }
        QCOMPARE(i, 0);
        while (field.document()->isRedoAvailable()) {
            field.redo();
            const QString now = field.text();
            while (i < states.size() - 1 && states.at(++i) != now) {
            }
            QCOMPARE(now, states.at(i));
        }
        QCOMPARE(i, states.size() - 1);
    }

    // A selection across pieces copies exactly the characters selected, and the arrow keys step
    // over the place where two pieces meet as over nothing.
    void copyAndArrowsWherePiecesMeet()
    {
        MultiLineField field;
        field.resize(407, 104);
        field.show();
        field.setFocus();
        const QString text = "a\r\n" + paragraph(3 * MultiLineField::pieceLength);
        field.setText(text);
        const QTextBlock third = field.document()->firstBlock().next().next();
        // One more character for the CRLF, one less for the place where the pieces meet.
        QCOMPARE(field.textPosition(third.position()), third.position());

        QTextCursor cursor = field.textCursor();
        cursor.setPosition(1);
        cursor.setPosition(third.position() + 3, QTextCursor::KeepAnchor);
        field.setTextCursor(cursor);
        field.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(1, third.position() + 2));

        press(field, third.position() - 1, Qt::Key_Right);
        QCOMPARE(field.textPosition(field.textCursor().position()), third.position() + 1);
        press(field, third.position(), Qt::Key_Left);
        QCOMPARE(field.textPosition(field.textCursor().position()), third.position() - 1);
    }
};

QTEST_MAIN(TestMultiLineField)
#include "tst_multilinefield.moc"
