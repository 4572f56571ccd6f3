// The inputs that once broke the text readers, replayed through the fuzz targets' own entry points:
// each reload or import must end sane (the file's rows or the old ones, nothing left open).
#include "textreaders.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    // Each fixture is named after its reader: <table>-*.txt for a reload, import-*.txt for the import.
    void fixturesEndSane_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("path");
        const QDir dir(VEXA_FIXTURES_DIR "/textreaders");
        const QStringList files = dir.entryList({"*.txt"}, QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), qPrintable("no fixtures in " + dir.path()));
        const QStringList readers = TextReaders::reloadTables() << "import";
        for (const QString &file : files) {
            const QString reader = file.section('-', 0, 0);
            QVERIFY2(readers.contains(reader), qPrintable("no reader for " + file));
            // clang-format off
            QTest::newRow(qPrintable(file)) << reader << dir.filePath(file);
            // clang-format on
        }
    }

    void fixturesEndSane()
    {
        QFETCH(QString, reader);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        TextReaders::Services t;
        const QString problem = reader == "import" ? TextReaders::import(t, bytes) : TextReaders::reload(t, reader, bytes);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
