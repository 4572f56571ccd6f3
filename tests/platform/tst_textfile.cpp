/*
 * Checks that TextFile reads the same lines from UTF-8 (with or without a byte-order mark) and
 * from Latin-1, with LF, CRLF or CR line ends. It also checks that written lines come out as UTF-8
 * with a line end after each one, and that a missing file or folder fails with a message.
 * writeFile and readFile move raw bytes in and out of the temporary folder.
 */
#include "platform/textfile.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void linesAreSplitAtEveryKindOfLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList two = {"LHR\tHeathrow", "ZRH\tZürich"};
        // The UTF-8 rows spell ü with two bytes and the Latin-1 row with one; each must come back
        // as the same "Zürich".
        QTest::newRow("LF") << QByteArray("LHR\tHeathrow\nZRH\tZ\xC3\xBCrich\n") << two;
        QTest::newRow("CRLF") << QByteArray("LHR\tHeathrow\r\nZRH\tZ\xC3\xBCrich\r\n") << two;
        QTest::newRow("CR") << QByteArray("LHR\tHeathrow\rZRH\tZ\xC3\xBCrich\r") << two;
        QTest::newRow("BOM, no final line end") << QByteArray("\xEF\xBB\xBFLHR\tHeathrow\nZRH\tZ\xC3\xBCrich") << two;
        QTest::newRow("Latin-1") << QByteArray("LHR\tHeathrow\nZRH\tZ\xFCrich\n") << two;
        // An empty line between two line ends is kept, but the final line end adds no empty line
        // after "b".
        QTest::newRow("empty lines kept") << QByteArray("a\n\nb\n") << QStringList({"a", "", "b"});
        // An empty file gives no lines, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void linesAreSplitAtEveryKindOfLineEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = m_dir.filePath("in.txt");
        writeFile(path, bytes);
        QStringList read;
        QVERIFY(TextFile::readLines(path, read));
        QCOMPARE(read, lines);
    }

    void missingFileIsAnError()
    {
        QStringList read;
        QString error;
        QVERIFY(!TextFile::readLines(m_dir.filePath("nope.txt"), read, &error));
        QVERIFY(!error.isEmpty());
    }

    void writtenAsUtf8WithAFinalLineEnd()
    {
        const QString path = m_dir.filePath("out.txt");
        // The empty last line still gets its own line end, so the file ends in two "\n".
        QVERIFY(TextFile::writeLines(path, {"ZRH\tZürich", ""}));
        QCOMPARE(readFile(path), QByteArray("ZRH\tZ\xC3\xBCrich\n\n"));
    }

    void writeIntoAMissingFolderFails()
    {
        QString error;
        // Folders on the path are not created, so the write fails and must say why.
        QVERIFY(!TextFile::writeLines(m_dir.filePath("missing/folder/x.txt"), {"new"}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
