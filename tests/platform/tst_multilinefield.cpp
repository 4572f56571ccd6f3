// The multi-line field: lines break at words as in any text box, and a very long word is laid out
// in time linear in its length.

#include "controls/multilinefield.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Milliseconds to set the text and paint the field, the best of two runs.
qint64 setAndPaint(MultiLineField &field, const QString &text)
{
    qint64 best = -1;
    for (int run = 0; run < 2; ++run) {
        field.clear();
        QElapsedTimer timer;
        timer.start();
        field.setPlainText(text);
        field.repaint();
        const qint64 ms = timer.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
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

    // Four times the word takes about four times as long, not sixteen.
    void longWordIsLinear()
    {
        MultiLineField field;
        field.resize(291, 70);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const qint64 small = setAndPaint(field, QString(50000, u'x'));
        const qint64 large = setAndPaint(field, QString(200000, u'x'));
        QVERIFY2(large < 8 * std::max<qint64>(small, 20), qPrintable(QString("%1 ms, then %2 ms").arg(small).arg(large)));
    }
};

QTEST_MAIN(TestMultiLineField)
#include "tst_multilinefield.moc"
