// The UTF-8 rules against Qt's own decoder: bytes are well-formed exactly when QString::fromUtf8
// puts no U+FFFD in where the bytes had none, and decoding sequence by sequence gives the same
// UTF-16 text as QString::fromUtf8.

#include "base/utf8.h"

#include <QRandomGenerator>
#include <QString>
#include <QTest>

namespace {

// Bytes at and around every edge of the rules: ASCII, continuation bytes at both ends and at the
// narrowed ranges after E0, ED, F0 and F4, every kind of lead byte and bytes that lead nothing.
const QByteArray kEdges = QByteArray::fromHex("00417F808F909FA0BFC0C1C2DFE0E1ECEDEEEFF0F1F3F4F5FEFF");

// What Qt makes of the bytes, read one sequence at a time with the helper. Continuation bytes
// follow the end, as the next cell may in a list's storage: a sequence cut short by the end is
// still cut short.
QString decodedByHelper(const QByteArray &bytes)
{
    QString text;
    const QByteArray padded = bytes + "\x80\x80\x80";
    const auto *at = reinterpret_cast<const unsigned char *>(padded.constData());
    const auto *end = at + bytes.size();
    while (at < end) {
        if (*at < 0x80) {
            text += QChar(*at++);
            continue;
        }
        const char32_t c = Utf8::decode(at, end);
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

class TestUtf8 : public QObject
{
    Q_OBJECT

    int m_checked = 0;

    // Checks one byte string; fails with the bytes named, and the test stops at its first failure.
    void check(const QByteArray &bytes)
    {
        if (QTest::currentTestFailed())
            return;
        ++m_checked;
        // A leading letter keeps QString::fromUtf8 from dropping a byte order mark.
        const QByteArray text = 'a' + bytes;
        const QString qt = QString::fromUtf8(text);
        const bool qtValid = qt.count(QChar::ReplacementCharacter) == text.count("\xEF\xBF\xBD");
        if (Utf8::isValid(text) != qtValid)
            QFAIL(
                qPrintable(QStringLiteral("validity of %1: Qt says %2").arg(QString::fromLatin1(bytes.toHex(' '))).arg(qtValid)));
        // The same answer with the bytes given in two pieces, cut anywhere (inside a character too).
        for (qsizetype cut = 1; cut < text.size(); ++cut) {
            Utf8::Check pieces;
            pieces.add(QByteArrayView(text).first(cut));
            pieces.add(QByteArrayView(text).sliced(cut));
            if (pieces.valid() != qtValid)
                QFAIL(qPrintable(QStringLiteral("validity of %1 cut at %2").arg(QString::fromLatin1(bytes.toHex(' '))).arg(cut)));
        }
        if (decodedByHelper(text) != qt)
            QFAIL(qPrintable(QStringLiteral("decoding of %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
    }

private slots:
    // Every string of up to four edge bytes: every sequence of up to four bytes the rules tell apart.
    void edgeStringsAgreeWithQt()
    {
        check({});
        for (const char a : kEdges) {
            check(QByteArray(1, a));
            for (const char b : kEdges) {
                check(QByteArray(1, a) + b);
                for (const char c : kEdges) {
                    check(QByteArray(1, a) + b + c);
                    for (const char d : kEdges)
                        check(QByteArray(1, a) + b + c + d);
                }
            }
        }
        if (QTest::currentTestFailed())
            return;
        const int n = int(kEdges.size());
        QCOMPARE(m_checked, 1 + n + n * n + n * n * n + n * n * n * n);
    }

    // Longer strings of any bytes, most of them well-formed characters of every length, so that
    // a fault after a valid character or far from the start shows.
    void generatedStringsAgreeWithQt()
    {
        QRandomGenerator random(2718);
        const char32_t samples[] = {0x41,   0x7F,   0x80,   0xE9,    0x7FF,   0x800,   0xD7FF,
                                    0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            const int parts = random.bounded(1, 8);
            for (int i = 0; i < parts; ++i) {
                switch (random.bounded(4)) {
                case 0:
                    bytes += char(random.bounded(256));
                    break;
                case 1:
                    bytes += kEdges.at(random.bounded(int(kEdges.size())));
                    break;
                default: {
                    const char32_t c = random.bounded(3) == 0 ? samples[random.bounded(int(std::size(samples)))]
                                                              : char32_t(random.bounded(0x110000));
                    if (c >= 0xD800 && c <= 0xDFFF)
                        break;
                    bytes += QString::fromUcs4(&c, 1).toUtf8();
                }
                }
            }
            check(bytes);
        }
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
