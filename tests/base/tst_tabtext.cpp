/*
 * Checks the tab-separated line format. Escaping turns a value's tabs into spaces and each line
 * end into U+2028, and the text form and the byte form, which appends to bytes already held, give
 * the same field. Values are joined with tabs, and the UTF-8 line is split back into views. Each
 * view is unescaped through a scratch buffer, with U+2028 read back as a line feed. Splitting
 * keeps empty fields.
 */
#include "base/tabtext.h"

#include <QTest>

class TestTabText : public QObject
{
    Q_OBJECT

private slots:
    // A value, the field that stands for it in a line, and what a reader takes from that field.
    void valueInALine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("readBack");
        // U+2028, the line separator that stands for a line end inside a field so that a value
        // never breaks its line.
        const QString ls(QChar(0x2028));
        // clang-format off
        QTest::newRow("plain") << "London Heathrow" << "London Heathrow" << "London Heathrow";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("tab") << "a\tb" << "a b" << "a b";
        QTest::newRow("tabs only") << "\t\t" << "  " << "  ";
        QTest::newRow("LF") << "a\nb" << "a" + ls + "b" << "a\nb";
        // CR followed by LF counts as one line end, while LF followed by CR counts as two, as the
        // row below shows.
        QTest::newRow("CRLF is one line end") << "a\r\nb" << "a" + ls + "b" << "a\nb";
        QTest::newRow("lone CR") << "a\rb" << "a" + ls + "b" << "a\nb";
        QTest::newRow("LF CR is two") << "a\n\rb" << "a" + ls + ls + "b" << "a\n\nb";
        QTest::newRow("CR at the end") << "a\r" << "a" + ls << "a\n";
        QTest::newRow("line end first") << "\nx" << ls + "x" << "\nx";
        QTest::newRow("non-ASCII around") << QString::fromUtf8("Zürich\t😀\nÅ") << QString::fromUtf8("Zürich 😀") + ls + "Å"
                                          << QString::fromUtf8("Zürich 😀\nÅ");
        // The round trip loses this: a typed U+2028 cannot be told from an escaped line end, so it
        // reads back as LF.
        QTest::newRow("U+2028 typed in") << "a" + ls + "b" << "a" + ls + "b" << "a\nb";
        // clang-format on
    }

    // The text and the byte forms of the escape agree, and the split gives each value back in its
    // own field between its neighbours.
    void valueInALine()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(QString, readBack);

        QCOMPARE(TabText::escapeValue(value), field);
        QByteArray bytes("x");
        // Appending after an existing "x" checks that the byte escape adds to the buffer rather
        // than replacing it.
        TabText::appendEscaped(bytes, value.toUtf8());
        QCOMPARE(bytes, "x" + field.toUtf8());

        const QString line = TabText::joinFields({"before", value, "after"});
        QCOMPARE(line, "before\t" + field + "\tafter");
        const QByteArray utf8 = line.toUtf8();
        TabText::FieldViews fields;
        TabText::splitFields(utf8, fields);
        QCOMPARE(fields.size(), 3);
        // One scratch buffer serves all three fields, each result turned into a QString within its
        // own comparison.
        QByteArray scratch;
        QCOMPARE(QString::fromUtf8(TabText::unescapedField(fields[0], scratch)), QString("before"));
        QCOMPARE(QString::fromUtf8(TabText::unescapedField(fields[1], scratch)), readBack);
        QCOMPARE(QString::fromUtf8(TabText::unescapedField(fields[2], scratch)), QString("after"));
    }

    void splitKeepsEmptyFields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        // clang-format off
        QTest::newRow("empty line") << QByteArray("") << QStringList{""};
        QTest::newRow("only a tab") << QByteArray("\t") << QStringList{"", ""};
        QTest::newRow("empty middle") << QByteArray("a\t\tc") << QStringList{"a", "", "c"};
        QTest::newRow("trailing tab") << QByteArray("a\tb\t") << QStringList{"a", "b", ""};
        // clang-format on
    }

    void splitKeepsEmptyFields()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        TabText::FieldViews views;
        TabText::splitFields(line, views);
        QStringList texts;
        for (const QByteArrayView view : views)
            texts << QString::fromUtf8(view);
        QCOMPARE(texts, fields);
    }
};

QTEST_GUILESS_MAIN(TestTabText)
#include "tst_tabtext.moc"
