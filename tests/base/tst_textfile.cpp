#include "base/textfile.h"
#include "peakmemory.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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
        // clang-format off
        QTest::newRow("LF") << QByteArray("LHR\tHeathrow\nZRH\tZ\xC3\xBCrich\n") << two;
        QTest::newRow("CRLF") << QByteArray("LHR\tHeathrow\r\nZRH\tZ\xC3\xBCrich\r\n") << two;
        QTest::newRow("CR") << QByteArray("LHR\tHeathrow\rZRH\tZ\xC3\xBCrich\r") << two;
        QTest::newRow("BOM, no final line end") << QByteArray("\xEF\xBB\xBFLHR\tHeathrow\nZRH\tZ\xC3\xBCrich") << two;
        QTest::newRow("Latin-1") << QByteArray("LHR\tHeathrow\nZRH\tZ\xFCrich\n") << two;
        QTest::newRow("empty lines kept") << QByteArray("a\n\nb\n") << QStringList({"a", "", "b"});
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // clang-format on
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

    // Lines longer than the reader's buffer, and a CRLF split between two reads, come out whole.
    void linesAcrossReads_data()
    {
        QTest::addColumn<int>("firstLength");
        QTest::addColumn<QByteArray>("lineEnd");
        // clang-format off
        QTest::newRow("long line, LF") << 600 * 1024 << QByteArray("\n");
        QTest::newRow("CRLF split at the buffer's end") << 256 * 1024 - 1 << QByteArray("\r\n");
        QTest::newRow("lone CR at the buffer's end") << 256 * 1024 - 1 << QByteArray("\r");
        // clang-format on
    }

    void linesAcrossReads()
    {
        QFETCH(int, firstLength);
        QFETCH(QByteArray, lineEnd);
        const QByteArray first(firstLength, 'x');
        const QString path = m_dir.filePath("long.txt");
        writeFile(path, first + lineEnd + "second" + lineEnd);
        QStringList read;
        QVERIFY(TextFile::readLines(path, read));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).size(), firstLength);
        QCOMPARE(read.at(1), QString("second"));
    }

    // A line longer than the longest allowed stops the reading at that line, with the reason given
    // and no more read; a sequence that counts as one byte counts so, also where it is cut between
    // two reads of the file.
    void longestLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("longest");
        QTest::addColumn<bool>("read");
        const QByteArray separator("\xE2\x80\xA8");
        // The file's first read (256 KB, "first\n" included) ends one byte into the last separator,
        // once the line is already longer than allowed by its bytes: that separator is counted
        // when the rest of it comes.
        const QByteArray across = separator.repeated(1000) + QByteArray(256 * 1024 - 7 - 3000, 'x') + separator;
        const qint64 acrossLength = 1000 + (256 * 1024 - 7 - 3000) + 1;
        // clang-format off
        QTest::newRow("as long as allowed") << QByteArray(10, 'a') << qint64(10) << true;
        QTest::newRow("a byte longer") << QByteArray(11, 'a') << qint64(10) << false;
        QTest::newRow("separators count one each") << separator.repeated(5) + "aaaaa" << qint64(10) << true;
        QTest::newRow("and no less") << separator.repeated(5) + "aaaaaa" << qint64(10) << false;
        QTest::newRow("long, separator across two reads") << across << acrossLength << true;
        QTest::newRow("long, a byte longer") << across + "x" << acrossLength << false;
        QTest::newRow("long, far longer") << QByteArray(3 * 1024 * 1024, 'a') << qint64(1000) << false;
        // A line of some MB is measured ahead before it is held, separators cut between reads of
        // the file counted as well: this one is exactly as long as allowed.
        QTest::newRow("measured ahead, separators count one each") << separator.repeated(700'000) + QByteArray(800'000, 'a') << qint64(1'500'000) << true;
        // clang-format on
    }

    void longestLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(qint64, longest);
        QFETCH(bool, read);
        const QString path = m_dir.filePath("longest.txt");
        for (const QByteArray &end : {QByteArray("\r\n"), QByteArray()}) {
            writeFile(path, "first\n" + line + end + (end.isEmpty() ? "" : "last\n"));
            TextFile::LineReader reader(path);
            QVERIFY(reader.open());
            reader.setLongestLine(longest, "Line %1 is too long.", QByteArray("\xE2\x80\xA8"));
            QByteArray bytes;
            QVERIFY(reader.readBytes(bytes));
            QCOMPARE(bytes, QByteArray("first"));
            QCOMPARE(reader.readBytes(bytes), read);
            QCOMPARE(reader.failed(), !read);
            QCOMPARE(reader.lineTooLong(), !read);
            if (read) {
                QCOMPARE(bytes, line);
            } else {
                QCOMPARE(reader.errorString(), QString("Line 2 is too long."));
                QVERIFY(!reader.readBytes(bytes));
            }
        }
    }

    // A line far longer than the longest, itself long, is refused holding little of it: its length
    // is measured ahead in the file before more of it is read in.
    void lineTooLongIsRefusedHoldingLittle()
    {
        constexpr qint64 kLine = 64 * 1024 * 1024;
        const QString path = m_dir.filePath("long.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("first\n");
            const QByteArray piece(1024 * 1024, 'a');
            for (qint64 written = 0; written < kLine; written += piece.size())
                file.write(piece);
            file.write("\nlast\n");
        }
        TextFile::LineReader reader(path);
        QVERIFY(reader.open());
        reader.setLongestLine(kLine - 16 * 1024 * 1024, "Line %1 is too long.");
        QByteArray bytes;
        QVERIFY(reader.readBytes(bytes));
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        QVERIFY(!reader.readBytes(bytes));
        const qint64 growth = PeakMemory::bytes() - before;
        QVERIFY(reader.lineTooLong());
        QCOMPARE(reader.errorString(), QString("Line 2 is too long."));
        qInfo("peak memory grew by %lld KB", growth >> 10);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 8 * 1024 * 1024, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
#endif
    }

    // The starts of a line's fields are what the whole line, read and split, gives: each field
    // whole when it is short, else its first characters that fit in `keep` bytes as the line is
    // decoded (UTF-8, or Latin-1 for a line that is not). Over generated files of line ends of
    // every kind, a BOM, stray bytes and lines longer than a read of the file.
    void fieldStartsAreTheSplitLinesStarts()
    {
        const QList<QByteArray> pieces = {"a",    "b",  "\t",   "\t", "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                          "\xFF", "\n", "\r\n", "\r"};
        QRandomGenerator random(62);
        const QString path = m_dir.filePath("fields.txt");
        for (int run = 0; run < 300; ++run) {
            QByteArray bytes = random.bounded(4) == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
            const int count = random.bounded(40);
            for (int i = 0; i < count; ++i)
                bytes += pieces[random.bounded(int(pieces.size()))];
            // Now and then a field longer than a read of the file, ending where a read may end.
            if (random.bounded(8) == 0)
                bytes.insert(random.bounded(int(bytes.size()) + 1), QByteArray(256 * 1024 - random.bounded(4), 'x') + "\r\n");
            writeFile(path, bytes);
            const qsizetype keep = random.bounded(9);
            TextFile::LineReader whole(path), starts(path);
            QVERIFY(whole.open() && starts.open());
            QString line;
            QStringList fields;
            for (int n = 1;; ++n) {
                const bool read = whole.readLine(line);
                QCOMPARE(starts.readFieldStarts(fields, keep), read);
                if (!read)
                    break;
                // The line was decoded as UTF-8 when its bytes come back from the text.
                const bool utf8 = bytes.contains(line.toUtf8());
                QStringList expected;
                for (const QString &field : line.split(u'\t')) {
                    QString start;
                    qsizetype used = 0;
                    for (const uint c : field.toUcs4()) {
                        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
                        used += utf8 ? character.toUtf8().size() : 1;
                        if (used > keep)
                            break;
                        start += character;
                    }
                    expected << start;
                }
                QVERIFY2(fields == expected, qPrintable(QString("run %1, line %2, keep %3").arg(run).arg(n).arg(keep)));
            }
            QVERIFY(!starts.failed());
        }
    }

    // One stray byte turns only its own line to Latin-1.
    void eachLineIsDecodedByItself()
    {
        const QString path = m_dir.filePath("mixed.txt");
        writeFile(path, "Z\xC3\xBCrich\nM\xFCnchen\n\xE6\x88\x90\xE7\x94\xB0\n\xED\xA0\x80\n");
        QStringList read;
        QVERIFY(TextFile::readLines(path, read));
        // The last line is an encoded surrogate, which is not UTF-8.
        QCOMPARE(read, QStringList({"Zürich", "München", "成田", "\u00ED\u00A0\u0080"}));
    }

    void onlyRegularFilesAreRead()
    {
        const QString fifo = m_dir.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &path : {QString("/dev/zero"), fifo, m_dir.path()}) {
            QStringList read;
            QString error;
            QVERIFY2(!TextFile::readLines(path, read, &error), qPrintable(path));
            QCOMPARE(error, QString("It is not a regular file: only plain text files can be read."));
        }
    }

    // Nothing is ever written over the database or its companions, under any name for them.
    void writerRefusesTheDatabase_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("databaseName"); // the name the application knows its database by
        // clang-format off
        QTest::newRow("database") << "VexaDB.rbd" << "VexaDB.rbd";
        QTest::newRow("journal") << "VexaDB.rbd-journal" << "VexaDB.rbd";
        QTest::newRow("wal") << "VexaDB.rbd-wal" << "VexaDB.rbd";
        QTest::newRow("lock") << "VexaDB.rbd.lock" << "VexaDB.rbd";
        QTest::newRow("through a dotted path") << "sub/../VexaDB.rbd" << "VexaDB.rbd";
        QTest::newRow("through a link") << "link.rbd" << "VexaDB.rbd";
        QTest::newRow("through a dangling link") << "wal-link.txt" << "VexaDB.rbd";
        QTest::newRow("through a dangling relative link") << "relative-link.txt" << "VexaDB.rbd";
        QTest::newRow("journal of a log known by a link") << "VexaDB.rbd-journal" << "link.rbd";
        QTest::newRow("lock of a log known by a link") << "VexaDB.rbd.lock" << "link.rbd";
        // clang-format on
    }

    void writerRefusesTheDatabase()
    {
        QFETCH(QString, target);
        QFETCH(QString, databaseName);
        QTemporaryDir dir;
        const QString database = dir.filePath("VexaDB.rbd");
        writeFile(database, "SQLite format 3");
        writeFile(database + "-journal", "journal");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QVERIFY(QFile::link(database, dir.filePath("link.rbd")));
        // Links to a companion that does not exist yet: writing through them would create it.
        QCOMPARE(::symlink(QFile::encodeName(database + "-wal").constData(),
                           QFile::encodeName(dir.filePath("wal-link.txt")).constData()),
                 0);
        QCOMPARE(::symlink("sub/../VexaDB.rbd-wal", QFile::encodeName(dir.filePath("relative-link.txt")).constData()), 0);
        TextFile::protectDatabase(dir.filePath(databaseName));
        QString error;
        const bool written = TextFile::writeLines(dir.filePath(target), {"backup"}, &error);
        TextFile::unprotectDatabase(dir.filePath(databaseName));
        QVERIFY(!written);
        QVERIFY2(error.endsWith("belongs to the Vexa database and is never written over. Please choose another file."),
                 qPrintable(error));
        QCOMPARE(readFile(database), QByteArray("SQLite format 3"));
        QCOMPARE(readFile(database + "-journal"), QByteArray("journal"));
        QVERIFY(!QFile::exists(database + "-wal"));
        // Other files in the folder are written as ever.
        QVERIFY(TextFile::writeLines(dir.filePath("VexaDB.rbd.txt"), {"backup"}));
    }

    void writerRefusesWhatIsNoRegularFile()
    {
        // A FIFO and a folder stand where the file would go: neither is replaced.
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QDir(dir.path()).mkdir("folder.txt"));
        for (const QString &target : {fifo, dir.filePath("folder.txt")}) {
            QString error;
            QVERIFY(!TextFile::writeLines(target, {"backup"}, &error));
            QVERIFY2(error.endsWith("is not a regular file and is never written over. Please choose another file."),
                     qPrintable(error));
        }
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        QVERIFY(QFileInfo(dir.filePath("folder.txt")).isDir());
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
        QVERIFY(TextFile::writeLines(path, {"ZRH\tZürich", ""}));
        QCOMPARE(readFile(path), QByteArray("ZRH\tZ\xC3\xBCrich\n\n"));
    }

    void writeIntoAMissingFolderFails()
    {
        QString error;
        QVERIFY(!TextFile::writeLines(m_dir.filePath("missing/folder/x.txt"), {"new"}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
