// Importing a file with one very long field takes memory near that line's size: the line is read
// once and bound from there. The category is also looked up and added to its own table from the
// same bytes; a field with look-up rules is judged without being converted whole.
#include "data/import/flightlogimport.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "peakmemory.h"

#include <QFile>
#include <QTest>

class TestImportMemory : public DataTest
{
    Q_OBJECT

private slots:
    void longFieldStaysNearItsSize_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("category") << 13 << "select length(fltCategory) from flightlog where fltNum = '1'";
        QTest::newRow("departure city") << 3 << "select fromCity from flightlog where fltNum = '1'";
    }

    void longFieldStaysNearItsSize()
    {
        QFETCH(int, field);
        QFETCH(QString, stored);
        constexpr qint64 kField = 50 * 1024 * 1024;
        startWithDatabase();
        const QString path = t->path("log.txt");
        {
            // Written in pieces, so that the test itself never holds the line.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QList<QByteArray> fields =
                QByteArray("2009-03-01\tBA\t1\tLHR\t\t\tJFK\t\t\tY\t1A\t744\tG-X\tc\tr\t0\t2009-03-01").split('\t');
            fields[field].clear();
            const QByteArray piece(1024 * 1024, 'c');
            for (int i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    file.write("\t");
                if (i != field) {
                    file.write(fields[i]);
                    continue;
                }
                for (qint64 written = 0; written < kField; written += piece.size())
                    file.write(piece);
            }
            file.write("\n2009-03-02\tBA\t2\tLHR\t\t\tJFK\n");
        }
        ImportSettings settings;
        settings.filePath = path;
        settings.ignoreHeaderRow = false;
        for (int i = 0; i < kImportTargets; ++i)
            settings.map.targets[i] = {i, true};
        settings.runStart = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        settings.logPath = t->path(importLogName(settings.runStart));

        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, settings);
        const qint64 growth = PeakMemory::bytes() - before;
        QVERIFY(outcome.imported);
        QCOMPARE(outcome.rows, 2);
        QCOMPARE(rows(t->db(), stored), QStringList(field == 13 ? QString::number(kField) : QStringLiteral("???")));
        if (field == 13)
            QCOMPARE(rows(t->db(), "select count(*) from categories where length(category) = " + QString::number(kField)),
                     QStringList("1"));
        VEXA_VERIFY_PEAK_GROWTH(growth, kField, "field");
    }
};

QTEST_MAIN(TestImportMemory)
#include "tst_importmemory.moc"
