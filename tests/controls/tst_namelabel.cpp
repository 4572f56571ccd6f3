// Names that do not fit their label end in "…"; pointing at such a label shows the whole name.

#include "controls/namelabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

class TestNameLabel : public QObject
{
    Q_OBJECT

private slots:
    void fitting_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        // The rows expect this name to overflow a 150-pixel line, but to fit when wrapped into 60
        // pixels of height.
        const QString longName = "Boeing 737 MAX 8 with split scimitar winglets and a long name";
        // clang-format off
        QTest::newRow("short, one line") << false << 20 << "Boeing 777" << true;
        QTest::newRow("long, one line") << false << 20 << longName << false;
        QTest::newRow("long, wrapped over room for three lines") << true << 60 << longName << true;
        // At 14 pixels of height only one wrapped line has room, so the name is cut even with
        // wrapping on.
        QTest::newRow("long, wrapped over room for one line") << true << 14 << longName << false;
        // An empty text counts as whole: nothing is cut and no ellipsis is added.
        QTest::newRow("empty") << false << 20 << "" << true;
        // clang-format on
    }

    void fitting()
    {
        QFETCH(bool, wrap);
        QFETCH(int, height);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        NameLabel label;
        label.setWordWrap(wrap);
        label.resize(150, height);
        label.setToolTip("Aircraft type used on the segment");
        label.setText(text);
        // text() keeps the full name whatever is shown.
        QCOMPARE(label.text(), text);
        if (whole) {
            QCOMPARE(label.shownText(), text);
        } else {
            QVERIFY(label.shownText().endsWith(QChar(0x2026)));
            // A cut name is a prefix of the full one with "…" appended.
            QVERIFY(text.startsWith(label.shownText().chopped(1)));
        }
        // Pointing shows the whole name where it was cut, else the help tag.
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        // The tool-tip request is sent straight to the label at (2, 2), so no pointer has to move.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&label, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), whole ? QString("Aircraft type used on the segment") : text);
        // Hidden here so that the next row cannot pass on a tip left visible from this one.
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestNameLabel)
#include "tst_namelabel.moc"
