// Importing a file with one very long field takes memory near that line's size: the line is read
// once and bound from there. The category is the field that is also looked up and added to its
// own table, from the same bytes.
#include "apptest.h"
#include "dbfixtures.h"
#include "utilities/flightlogimport.h"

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

class TestImportMemory : public AppTest
{
    Q_OBJECT

private slots:
    // (The peak is the process's high-water mark: one measurement per process.)
    void longCategoryStaysNearItsSize()
    {
        constexpr qint64 kField = 50 * 1024 * 1024;
        startWithDatabase();
        const QString path = t->path("log.txt");
        {
            // Written in pieces, so that the test itself never holds the line.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("2009-03-01\tBA\t1\tLHR\t\t\tJFK\t\t\tY\t1A\t744\tG-X\t");
            const QByteArray piece(1024 * 1024, 'c');
            for (qint64 written = 0; written < kField; written += piece.size())
                file.write(piece);
            file.write("\tr\t0\t2009-03-01\n2009-03-02\tBA\t2\tLHR\t\t\tJFK\n");
        }
        ImportSettings settings;
        settings.filePath = path;
        settings.ignoreHeaderRow = false;
        for (int i = 0; i < kImportTargets; ++i)
            settings.map.targets[i] = {i, true};
        settings.runStart = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        settings.logPath = t->path(importLogName(settings.runStart));

        const qint64 before = peakBytes();
        const ImportOutcome outcome = importFlightlog(t->db(), settings);
        const qint64 growth = peakBytes() - before;
        QVERIFY(outcome.imported);
        QCOMPARE(outcome.rows, 2);
        QCOMPARE(rows(t->db(), "select length(fltCategory) from flightlog where fltNum = '1'"),
                 QStringList(QString::number(kField)));
        QCOMPARE(rows(t->db(), "select count(*) from categories where length(category) = " + QString::number(kField)),
                 QStringList("1"));
        qInfo("peak memory grew by %.1f times the field", double(growth) / kField);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed blocks in quarantine: the figure says nothing of the program.
        QSKIP("peak memory is not measured under AddressSanitizer");
#endif
        QVERIFY2(growth <= 3 * kField, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
    }
};

QTEST_MAIN(TestImportMemory)
#include "tst_importmemory.moc"
