#include "base/instancelock.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    // Two holders never at once, even in one process; a released lock leaves no file behind.
    void oneHolderAtATime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.lock");
        InstanceLock first(path), second(path);
        QCOMPARE(first.tryLock(), InstanceLock::Taken);
        QCOMPARE(second.tryLock(), InstanceLock::HeldElsewhere);
        first.unlock();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(second.tryLock(), InstanceLock::Taken);
        QCOMPARE(first.tryLock(), InstanceLock::HeldElsewhere);
    }

    // A file put in the lock's place while it was held is not the lock: releasing leaves it.
    void fileWrittenOverTheLockIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.lock");
        InstanceLock lock(path);
        QCOMPARE(lock.tryLock(), InstanceLock::Taken);
        writeFile(dir.filePath("backup.txt"), "backup\n");
        QVERIFY(::rename(QFile::encodeName(dir.filePath("backup.txt")).constData(), QFile::encodeName(path).constData()) == 0);
        lock.unlock();
        QCOMPARE(readFile(path), QByteArray("backup\n"));
    }

    // A link at the lock's place is reported, and the file it leads to neither made nor touched.
    void linkIsNotFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        // clang-format off
        QTest::newRow("to a file") << true;
        QTest::newRow("dangling") << false;
        // clang-format on
    }

    void linkIsNotFollowed()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const QString target = dir.filePath("notes.txt");
        if (targetExists)
            writeFile(target, "notes\n");
        QVERIFY(QFile::link(target, dir.filePath("log.lock")));
        InstanceLock lock(dir.filePath("log.lock"));
        QCOMPARE(lock.tryLock(), InstanceLock::NotAFile);
        QCOMPARE(lock.reason(), QString("a symbolic link"));
        QCOMPARE(readFile(target), targetExists ? QByteArray("notes\n") : QByteArray("<missing>"));
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
