// Reloading a file with one very long line takes memory near that line's size: the line is read
// once into memory and bound from there, never copied into text or field lists.
#include "apptest.h"
#include "dbfixtures.h"
#include "peakmemory.h"

#include <QFile>
#include <QTest>

class TestReloadMemory : public AppTest
{
    Q_OBJECT

private slots:
    // The long line comes first, so that the test of the first line meets it too.
    void longLineStaysNearItsSize()
    {
        constexpr qint64 kLine = 64 * 1024 * 1024;
        startWithDatabase();
        const QString path = t->path("classes.txt");
        {
            // Written in pieces, so that the test itself never holds the line.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Y\tEconomy\t");
            const QByteArray piece(1024 * 1024, 'r');
            for (qint64 written = 0; written < kLine; written += piece.size())
                file.write(piece);
            file.write("\nJ\tBusiness\t\n");
        }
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
};

QTEST_MAIN(TestReloadMemory)
#include "tst_reloadmemory.moc"
