/*
 * Checks that MessageQuote::quoted cuts text to a given length and marks the cut with a trailing
 * ellipsis. It must give the same quote whether it gets a QStringView or the text's UTF-8 bytes. A
 * very large value must still give a short quote.
 */
#include "data/common/messagequote.h"

#include <QTest>

class TestMessageQuote : public QObject
{
    Q_OBJECT

private slots:
    void quotedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("short") << "LHR"
                               << "LHR";
        QTest::newRow("exactly the length") << QString(10, u'x') << QString(10, u'x');
        // With a limit of 10, the eleven characters keep their first 10 and gain one ellipsis, so
        // the quote is 11 long.
        QTest::newRow("one more") << QString(11, u'x') << QString(10, u'x') + u'…';
        // A character outside the basic plane is never cut in half.
        QTest::newRow("surrogate pair at the cut") << QString(9, u'x') + QString::fromUtf8("😀😀") << QString(9, u'x') + u'…';
        QTest::newRow("non-ASCII") << QString::fromUtf8("ÄÖÜäöüßÄÖÜäöü") << QString::fromUtf8("ÄÖÜäöüßÄÖÜ…");
        // clang-format on
    }

    // Text and its UTF-8 bytes are quoted alike.
    void quotedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MessageQuote::quoted(QStringView(text), 10), expected);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(MessageQuote::quoted(QByteArrayView(utf8), 10), expected);
    }

    void hugeValueGivesAShortQuote()
    {
        // No length is passed here, so kQuotedLength applies, and the quote is that many
        // characters plus the ellipsis.
        const QByteArray huge(50'000'000, 'x');
        const QString quote = MessageQuote::quoted(QByteArrayView(huge));
        QCOMPARE(quote.size(), MessageQuote::kQuotedLength + 1);
        QVERIFY(quote.endsWith(u'…'));
    }
};

QTEST_GUILESS_MAIN(TestMessageQuote)
#include "tst_messagequote.moc"
