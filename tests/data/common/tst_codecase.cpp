/*
 * Checks that CodeCase::capitals raises a code to capitals without changing its length in UTF-16
 * units. A sweep over every code point compares it with QString::toUpper wherever toUpper keeps
 * the length. Data rows pin the cases toUpper would lengthen, such as sharp s and a ligature,
 * along with surrogate pairs and a lone surrogate.
 */
#include "data/common/codecase.h"

#include <QTest>

class TestCodeCase : public QObject
{
    Q_OBJECT

private slots:
    // Over every code point: the capitals of a code are as long as the code, and each letter with a
    // single-character capital (as QString::toUpper gives it) becomes that capital.
    void everyCharacterKeepsItsLength()
    {
        // Code point 0 is left out of the sweep, and the surrogate range is skipped since those
        // values are not characters that fromUcs4 can stand alone.
        for (char32_t u = 1; u <= 0x10FFFF; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const QString text = QString::fromUcs4(&u, 1);
            const QString capitals = CodeCase::capitals(text);
            QVERIFY2(capitals.size() == text.size(), qPrintable(QString::number(uint(u), 16)));
            const QString qtUpper = text.toUpper();
            // Where toUpper lengthens a character (sharp s gives "SS"), only the unchanged length
            // is required.
            if (qtUpper.size() == text.size())
                QVERIFY2(capitals == qtUpper, qPrintable(QString::number(uint(u), 16)));
        }
    }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << "lhr"
                               << "LHR";
        QTest::newRow("sharp s stays one letter") << QString::fromUtf8("ßßß") << QString::fromUtf8("ßßß");
        QTest::newRow("mixed") << QString::fromUtf8("zürßa") << QString::fromUtf8("ZÜRßA");
        QTest::newRow("ligature stays") << QString::fromUtf8("ﬃ") << QString::fromUtf8("ﬃ");
        // A letter outside the basic plane is a surrogate pair, and it is still raised as one
        // character.
        QTest::newRow("outside the basic plane") << QString::fromUtf8("𐐨x") << QString::fromUtf8("𐐀X");
        // A lone high surrogate is kept as it is, and the letter after it is still raised.
        QTest::newRow("lone surrogate kept") << QString(QChar(0xD801)) + u'a' << QString(QChar(0xD801)) + u'A';
    }

    void codes()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(CodeCase::capitals(code), expected);
    }
};

QTEST_APPLESS_MAIN(TestCodeCase)
#include "tst_codecase.moc"
