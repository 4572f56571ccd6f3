#include "base/database.h"
#include "base/instancelock.h"
#include "spellings.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Runs one statement in the sqlite3 shell, another process with locks of its own, which waits for
// no lock; its errors are in what it returns.
QString shell(const QString &database, const QString &sql)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("sqlite3", {database, sql});
    if (!process.waitForFinished())
        return "<not run>";
    return QString::fromUtf8(process.readAll()).trimmed();
}

} // namespace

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

    // An existing file is locked itself: every spelling of its path, a hard link from another
    // folder among them, meets the one lock, whichever took it first. The file is left as it was.
    void existingFileIsLockedByEveryPathToIt()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("VexaDB.rbd");
        writeFile(file, "the log");
        const Spellings spellings(dir.path());
        const QList<Spellings::Spelling> paths = spellings.file("VexaDB.rbd");
        QVERIFY(std::any_of(paths.begin(), paths.end(), [](const auto &path) { return path.how == "hard link"; }));
        for (const Spellings::Spelling &spelling : paths) {
            for (const bool spellingFirst : {false, true}) {
                InstanceLock first(spellingFirst ? spelling.path : file, InstanceLock::ExistingFile);
                InstanceLock second(spellingFirst ? file : spelling.path, InstanceLock::ExistingFile);
                QCOMPARE(first.tryLock(), InstanceLock::Taken);
                QVERIFY2(second.tryLock() == InstanceLock::HeldElsewhere, qPrintable(spelling.how));
                first.unlock();
                QVERIFY2(second.tryLock() == InstanceLock::Taken, qPrintable(spelling.how));
            }
        }
        QCOMPARE(readFile(file), QByteArray("the log"));
        QVERIFY(QFile::exists(file));
    }

    // Nothing at the path, or something that is no file: nothing is made there, and a named pipe
    // does not hold the caller.
    void existingFileThatIsNotThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        // clang-format off
        QTest::newRow("missing") << "missing" << int(InstanceLock::Missing) << "";
        QTest::newRow("dangling link") << "dangling link" << int(InstanceLock::Missing) << "";
        QTest::newRow("folder") << "folder" << int(InstanceLock::NotAFile) << "a folder";
        QTest::newRow("named pipe") << "named pipe" << int(InstanceLock::NotAFile) << "a named pipe";
        // clang-format on
    }

    void existingFileThatIsNotThere()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("VexaDB.rbd");
        if (kind == "dangling link")
            QVERIFY(QFile::link(dir.filePath("gone"), path));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "named pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        InstanceLock lock(path, InstanceLock::ExistingFile);
        QCOMPARE(int(lock.tryLock()), outcome);
        QCOMPARE(lock.reason(), reason);
        QVERIFY(!lock.isLocked());
        QVERIFY(!QFile::exists(dir.filePath("gone")));
        lock.unlock();
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), kind != "missing");
    }

    // The lock on the database file leaves SQLite's own locking alone: the connection reads,
    // writes, commits and compacts the file under it, another process is still kept off a pending
    // transaction by SQLite's locks and writes once it is committed, and the file compacted is
    // the file locked.
    void databaseWorksUnderTheLockOnItsFile()
    {
        if (QStandardPaths::findExecutable("sqlite3").isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        QTemporaryDir dir, other;
        const QString file = dir.filePath("VexaDB.rbd");
        const QString hardLink = other.filePath("VexaDB.rbd");
        {
            Database create;
            create.setDatabaseFile(file);
            QVERIFY(create.createDatabaseFile());
            QVERIFY(create.execute("create table t (v text)") && create.commit());
        }
        QVERIFY(QFile::link(file, dir.filePath("link")) && ::link(QFile::encodeName(file), QFile::encodeName(hardLink)) == 0);
        const QString inode = deviceAndInode(file);

        InstanceLock lock(hardLink, InstanceLock::ExistingFile);
        QCOMPARE(lock.tryLock(), InstanceLock::Taken);
        Database db;
        db.setDatabaseFile(file);
        QVERIFY2(db.connect(), qPrintable(db.errorMessage()));
        for (int i = 0; i < 2000; ++i)
            QVERIFY(db.execute("insert into t values (?)", {QString(100, QChar('a' + i % 26))}));
        const QString refused = shell(file, "insert into t values ('other')");
        QVERIFY2(refused.contains("database is locked"), qPrintable(refused));
        QVERIFY(db.commit());
        QCOMPARE(shell(file, "insert into t values ('other'); select count(*) from t"), QString("2001"));
        QVERIFY(db.execute("delete from t where v <> 'other'") && db.commit());
        QVERIFY2(db.execute("vacuum"), qPrintable(db.errorMessage()));
        QVERIFY(db.commit());
        QCOMPARE(db.select("select v from t")->idxField(1).stringValue(), QString("other"));
        QCOMPARE(deviceAndInode(file), inode);
        QVERIFY(QFileInfo(file).size() < 100 * 1000);

        InstanceLock second(dir.filePath("link"), InstanceLock::ExistingFile);
        QCOMPARE(second.tryLock(), InstanceLock::HeldElsewhere);
        db.close();
        lock.unlock();
        QCOMPARE(shell(file, "pragma integrity_check"), QString("ok"));
    }
};

int main(int argc, char *argv[])
{
    enterOwnMountNamespace();
    QCoreApplication application(argc, argv);
    TestInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_instancelock.moc"
