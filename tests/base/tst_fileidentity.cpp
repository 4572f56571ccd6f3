// A file is known by what it is, not by how its path is spelled: every spelling of the database,
// its companions and its lock is refused to a text file writer.
#include "base/textfile.h"
#include "spellings.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kLog("SQLite format 3\0 the log", 24);
// The companions that exist in the fixture, and those that do not exist yet.
const QStringList kExisting = {"VexaDB.rbd", "VexaDB.rbd-journal", "VexaDB.rbd.lock"};
const QStringList kMissing = {"VexaDB.rbd-wal", "VexaDB.rbd-shm"};

} // namespace

class TestFileIdentity : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Spellings> spellings;

    QString path(const QString &name) const { return dir.filePath(name); }

    void checkUntouched()
    {
        QCOMPARE(readFile(path("VexaDB.rbd")), kLog);
        QCOMPARE(readFile(path("VexaDB.rbd-journal")), QByteArray("journal"));
        QCOMPARE(readFile(path("VexaDB.rbd.lock")), QByteArray());
        for (const QString &name : kMissing)
            QVERIFY2(!QFileInfo(path(name)).exists(), qPrintable(name));
    }

private slots:
    void init()
    {
        writeFile(path("VexaDB.rbd"), kLog);
        writeFile(path("VexaDB.rbd-journal"), "journal");
        writeFile(path("VexaDB.rbd.lock"), "");
        for (const QString &name : kMissing)
            QFile::remove(path(name));
        spellings = std::make_unique<Spellings>(dir.path());
    }
    void cleanup() { spellings.reset(); }

    // The database as the application names it, each way; every spelling of each companion is
    // refused, and the names beside them are written as ever.
    void everySpellingOfTheDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("protectedAs");
        for (const char *how : {"itself", "relative", "linked folder", "/proc/self/cwd", "bind mount", "link to the file"})
            QTest::newRow(how) << QString(how);
    }

    void everySpellingOfTheDatabaseIsRefused()
    {
        QFETCH(QString, protectedAs);
        QString database = path("VexaDB.rbd");
        for (const Spellings::Spelling &spelling : spellings->file("VexaDB.rbd"))
            if (spelling.how == protectedAs)
                database = spelling.path;
        if (protectedAs == "bind mount" && !mayBindMount())
            QSKIP("this process may not mount a folder");
        TextFile::protectDatabase(database);
        auto unprotect = qScopeGuard([&] { TextFile::unprotectDatabase(database); });

        int tried = 0;
        QStringList written; // the spellings not refused, with what the writer said
        for (const QString &name : kExisting + kMissing) {
            // A name in another case is the same file on a case-folding file system.
            const QList<Spellings::Spelling> targets =
                spellings->file(name)
                + QList<Spellings::Spelling>{{"itself", path(name)},
                                             {"upper case", path(name.toUpper())},
                                             {"lower case", path(name.toLower())},
                                             {"other case, linked folder", spellings->scratch() + "/linked/" + name.toUpper()}};
            for (const Spellings::Spelling &target : targets) {
                QString error;
                const bool done = TextFile::writeLines(target.path, {"backup"}, &error);
                if (done
                    || error
                           != QFileInfo(target.path).fileName()
                                  + " belongs to the Vexa database and is never written over. Please choose another file.")
                    written << name + " (" + target.how + "): " + error;
                ++tried;
            }
        }
        QVERIFY2(written.isEmpty(), qPrintable(written.join('\n')));
        QVERIFY(tried >= 60);
        checkUntouched();

        for (const Spellings::Spelling &other : spellings->file("VexaDB.rbd.txt")) {
            QString error;
            QVERIFY2(TextFile::writeLines(other.path, {other.how}, &error), qPrintable(other.how + ": " + error));
            QCOMPARE(readFile(other.path), other.how.toUtf8() + '\n');
        }
    }

    // A link whose ".." follows a linked folder leads where the system takes it: the text is
    // written there, and the database, which removing ".." as text would reach, is left alone.
    void linkIsFollowedAsTheSystemFollowsIt()
    {
        QVERIFY(QDir(dir.path()).mkpath("sub/deeper"));
        QVERIFY(QFile::link(path("sub/deeper"), path("jump")));
        QVERIFY(QFile::link("jump/../VexaDB.rbd", path("notes.txt")));
        TextFile::protectDatabase(path("VexaDB.rbd"));
        auto unprotect = qScopeGuard([&] { TextFile::unprotectDatabase(path("VexaDB.rbd")); });
        QVERIFY(TextFile::writeLines(path("notes.txt"), {"notes"}));
        QCOMPARE(readFile(path("sub/VexaDB.rbd")), QByteArray("notes\n"));
        checkUntouched();
    }
};

int main(int argc, char *argv[])
{
    enterOwnMountNamespace();
    QCoreApplication application(argc, argv);
    TestFileIdentity test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fileidentity.moc"
