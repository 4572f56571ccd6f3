// Reloading a file with one very long line takes memory near that line's size: the line is read
// once into memory and bound from there, never copied into text or field lists.
#include "apptest.h"
#include "dbfixtures.h"
#include "peakmemory.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

class TestReloadMemory : public AppTest
{
    Q_OBJECT

    // A classes file whose Economy line holds remarks of `length` bytes, after the lines `before`:
    // written in pieces, so that the test itself never holds the line.
    static void writeClassesWithALongLine(const QString &path, qint64 length, const QByteArray &before = {})
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before + "Y\tEconomy\t");
        const QByteArray piece(1024 * 1024, 'r');
        for (qint64 written = 0; written < length; written += piece.size())
            file.write(piece);
        file.write("\nJ\tBusiness\t\n");
    }

private slots:
    // The long line comes first, so that the test of the first line meets it too.
    void longLineStaysNearItsSize()
    {
        constexpr qint64 kLine = 64 * 1024 * 1024;
        startWithDatabase();
        const QString path = t->path("classes.txt");
        writeClassesWithALongLine(path, kLine);
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        t->app->loadClasses();
        const qint64 growth = PeakMemory::bytes() - before;
        QCOMPARE(t->prompts->messages, QStringList("Classes\n\nTable load complete."));
        QCOMPARE(rows(t->db(), "select class, length(classRemarks) from classes where class = 'Y'"),
                 QStringList(QString("Y|%1").arg(kLine)));
        VEXA_VERIFY_PEAK_GROWTH(growth, kLine, "line");
    }

    // A line longer than any row of the table can be is refused once the reading passes that
    // length, before the rest of it is read: the first line by the file's check, a later one as the
    // rows go in. The table keeps its rows. The longest row follows the connection's longest value,
    // made small here.
    void lineLongerThanAnyRowIsRefusedEarly_data()
    {
        QTest::addColumn<bool>("first");
        QTest::newRow("first line") << true;
        QTest::newRow("second line") << false;
    }

    void lineLongerThanAnyRowIsRefusedEarly()
    {
        QFETCH(bool, first);
        constexpr qint64 kLine = 64 * 1024 * 1024;
        startWithDatabase();
        sqlite3_limit(t->db().handle(), SQLITE_LIMIT_LENGTH, 1'000'000);
        const QStringList before = rows(t->db(), "select * from classes order by class");
        const QString path = t->path("classes.txt");
        writeClassesWithALongLine(path, kLine, first ? "" : "F\tFirst\t\n");
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 peakBefore = PeakMemory::bytes();
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        t->app->loadClasses();
        const qint64 growth = PeakMemory::bytes() - peakBefore;
        QCOMPARE(t->prompts->messages,
                 QStringList("The file could not be read: " + QFileInfo(path).absoluteFilePath()
                             + QString("\n\nLine %1 is longer than any row of the classes table can be.").arg(first ? 1 : 2)));
        QCOMPARE(rows(t->db(), "select * from classes order by class"), before);
        QVERIFY(!t->db().inTransaction());
        qInfo("peak memory grew by %lld KB", growth >> 10);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 16 * 1024 * 1024, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
#endif
    }
};

QTEST_MAIN(TestReloadMemory)
#include "tst_reloadmemory.moc"
