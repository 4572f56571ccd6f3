// Reloading a file with one very long line takes memory near that line's size: the line is read
// once into memory and bound from there, never copied into text or field lists.
#include "apptest.h"
#include "dbfixtures.h"

#include <QFile>
#include <QTest>

#include <sys/resource.h>

namespace {

qint64 peakBytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

class TestReloadMemory : public AppTest
{
    Q_OBJECT

private slots:
    // The long line comes first, so that the test of the first line meets it too. (The peak is the
    // process's high-water mark: one measurement per process.)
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
        const qint64 before = peakBytes();
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        t->app->loadClasses();
        const qint64 growth = peakBytes() - before;
        QCOMPARE(t->prompts->messages, QStringList("Classes\n\nTable load complete."));
        QCOMPARE(rows(t->db(), "select class, length(classRemarks) from classes where class = 'Y'"),
                 QStringList(QString("Y|%1").arg(kLine)));
        qInfo("peak memory grew by %.1f times the line", double(growth) / kLine);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed blocks in quarantine: the figure says nothing of the program.
        QSKIP("peak memory is not measured under AddressSanitizer");
#endif
        QVERIFY2(growth <= 3 * kLine, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
    }
};

QTEST_MAIN(TestReloadMemory)
#include "tst_reloadmemory.moc"
