// One Vexa per database, tried with two real processes: this test program starts itself a second
// time as the other Vexa ("--vexa FOLDER"), which runs the start-up on that folder, writes every
// message it shows to its standard output, and keeps running until its input is closed. With
// "--restricted" it runs without the right to pass over file permissions, as a user other than
// root does; with "--waits-at-question" it answers its first question (the first run's) only once
// its input is closed. The runtime folder of every process of the run is a temporary folder of its
// own unless a test gives it another.
#include "app/vexaapplication.h"
#include "base/textfile.h"
#include "controls/windowregistry.h"
#include "data/utilities/compressdatabase.h"
#include "dbfixtures.h"
#include "fileopens.h"
#include "spellings.h"
#include "testapp.h"
#include "testfiles.h"
#include "windows/flights/vexawindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const QString kAlreadyOpen = "The flight log is already open in another Vexa window.\n\n"
                             "Use that window, or quit it before starting Vexa again.";

// Blocks until standard input is closed.
void waitForClosedInput()
{
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
}

// The other process's prompts: every message and question on one line of standard output, line
// ends as "|". A question is answered as Escape answers it.
class PrintingPrompts : public Prompts
{
public:
    explicit PrintingPrompts(bool waitsAtQuestion) : m_waitsAtQuestion(waitsAtQuestion) {}
    void msgBox(const QString &text) override { print("message", text); }
    QString ask(const Question &question) override
    {
        print("asked", question.message);
        if (m_waitsAtQuestion)
            waitForClosedInput();
        return question.escapeCaption;
    }
    QString openFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &) override { return {}; }
    int popupMenu(const QStringList &, const QPoint &) override { return -1; }
    bool openUrl(const QUrl &) override { return false; }

private:
    static void print(const char *what, const QString &text)
    {
        std::printf("%s %s\n", what, qPrintable(QString(text).replace('\n', '|')));
        std::fflush(stdout);
    }
    bool m_waitsAtQuestion;
};

// Takes from this process the rights to pass over file permissions, which root has.
void dropFileOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    ::syscall(SYS_capset, &header, data);
}

int runOtherVexa(const QString &folder, bool waitsAtQuestion)
{
    FileOpens opens(QDir(folder).filePath(QStringLiteral("VexaDB.rbd")));
    Vexa app(folder, std::make_unique<PrintingPrompts>(waitsAtQuestion), std::make_unique<Clock>());
    const bool opened = app.Event_Open();
    std::printf("%s %d\n", opened ? "opened" : "ended", opens.count());
    std::fflush(stdout);
    if (opened)
        waitForClosedInput();
    return 0;
}

// What a second Vexa writes when it is refused: the message, then the end of its start-up, having
// opened the log once, read-only, to try its lock (0 when there is no log yet).
QByteArray refusedOutput(int opens = 1)
{
    return ("message " + QString(kAlreadyOpen).replace('\n', '|') + "\nended " + QString::number(opens) + "\n").toUtf8();
}

// Makes a hard link to the file at the path given.
bool hardLink(const QString &file, const QString &link)
{
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()) == 0;
}

// The other Vexa, started on a folder; waits until its start-up has ended.
class OtherVexa
{
public:
    explicit OtherVexa(const QString &folder, const QStringList &options = {"--restricted"},
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(), QStringList{"--vexa", folder} + options);
        while (process.waitForReadyRead(20000)) {
            output += process.readAll();
            if (output.contains("opened ") || output.contains("ended ") || output.contains("asked "))
                break;
        }
    }
    ~OtherVexa()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool opened() const { return output.contains("\nopened ") || output.startsWith("opened "); }
    bool running() const { return process.state() == QProcess::Running; }
    // Lets it quit as a user quits it.
    void quit()
    {
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished());
        output += process.readAll();
    }
    QProcess process;
    QByteArray output;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartIsRefusedWithoutOpeningTheDatabase()
    {
        TestApp t;
        t.createCurrentDatabase();
        loadFixture(t.databasePath());
        OtherVexa first(t.dir.path());
        QVERIFY2(first.opened(), first.output.constData());
        const QByteArray before = readFile(t.databasePath());

        FileOpens opens(t.databasePath());
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList(kAlreadyOpen));
        QVERIFY(!t.db().isOpen());
        QCOMPARE(opens.count(), 1); // only to try the lock on it, read-only
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        QCOMPARE(readFile(t.databasePath()), before);
        QVERIFY(first.running());

        // Once the first has quit, the next start opens the log.
        first.quit();
        t.app.reset();
        auto prompts = std::make_unique<FakePrompts>();
        FakePrompts *fake = prompts.get();
        Vexa next(t.dir.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(next.Event_Open());
        QCOMPARE(fake->shown, QStringList());
    }

    void otherProcessIsRefusedWhileThisOneRuns()
    {
        TestApp t;
        t.createCurrentDatabase();
        QVERIFY(t.open());
        OtherVexa second(t.dir.path());
        QCOMPARE(second.output, refusedOutput());

        // After this one quits, the other opens it.
        t.app->Quit();
        OtherVexa third(t.dir.path());
        QVERIFY2(third.opened(), third.output.constData());
    }

    // A hard link to the log from another folder leads to the same log, whatever runtime folder
    // the second Vexa has: it says the log is open and ends, and the first keeps running.
    void hardLinkFromAnotherFolderIsTheSameLog_data()
    {
        QTest::addColumn<QString>("runtimeFolder");
        QTest::addColumn<bool>("linkFirst");
        for (const char *runtimeFolder : {"same", "other", "unset", "unwritable"}) {
            for (const bool linkFirst : {false, true})
                QTest::newRow(
                    qPrintable(QString("%1 runtime folder, %2 open first").arg(runtimeFolder, linkFirst ? "link" : "log")))
                    << QString(runtimeFolder) << linkFirst;
        }
    }

    void hardLinkFromAnotherFolderIsTheSameLog()
    {
        QFETCH(QString, runtimeFolder);
        QFETCH(bool, linkFirst);
        TestApp t;
        t.createCurrentDatabase();
        QTemporaryDir linkFolder, otherRuntime, temporaryFolder;
        QVERIFY(hardLink(t.databasePath(), linkFolder.filePath("VexaDB.rbd")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (runtimeFolder == "other" || runtimeFolder == "unwritable")
            environment.insert("XDG_RUNTIME_DIR", otherRuntime.path());
        if (runtimeFolder == "unwritable")
            QVERIFY(QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::ExeOwner));
        if (runtimeFolder == "unset") {
            environment.remove("XDG_RUNTIME_DIR");
            environment.insert("TMPDIR", temporaryFolder.path());
        }

        OtherVexa first(linkFirst ? linkFolder.path() : t.dir.path());
        QVERIFY2(first.opened(), first.output.constData());
        OtherVexa second(linkFirst ? t.dir.path() : linkFolder.path(), {"--restricted"}, environment);
        QCOMPARE(second.output, refusedOutput());
        QVERIFY(first.running());
        QVERIFY(!first.output.contains("message"));

        first.quit();
        OtherVexa next(linkFirst ? t.dir.path() : linkFolder.path(), {"--restricted"}, environment);
        QVERIFY2(next.opened(), next.output.constData());
        QVERIFY(QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Two first runs never run at once: while one asks its questions, a second start on the folder,
    // by any spelling of it, is refused before it asks anything; the log the first run makes is
    // locked before it is connected, and the lock beside it goes.
    void firstRunsAreKeptApart()
    {
        QTemporaryDir dir;
        const Spellings spellings(dir.path());
        QStringList refused;
        auto prompts = std::make_unique<FakePrompts>();
        FakePrompts *fake = prompts.get();
        fake->whileShown = [&](const QString &) {
            if (!refused.isEmpty())
                return;
            for (const Spellings::Spelling &folder : QList<Spellings::Spelling>{{"itself", dir.path()}} + spellings.folder()) {
                OtherVexa second(folder.path);
                refused << folder.how + ": " + second.output;
            }
        };
        fake->answer("Continue");
        for (int i = 0; i < 5; ++i)
            fake->answer("No");
        Vexa app(dir.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(app.Event_Open());
        QVERIFY(refused.size() >= 4);
        for (const QString &outcome : std::as_const(refused))
            QCOMPARE(outcome, outcome.section(": ", 0, 0) + ": " + refusedOutput(0));
        QVERIFY(!QFileInfo::exists(dir.filePath("VexaDB.rbd.lock")));

        QTemporaryDir linkFolder;
        QVERIFY(hardLink(dir.filePath("VexaDB.rbd"), linkFolder.filePath("VexaDB.rbd")));
        OtherVexa second(linkFolder.path());
        QCOMPARE(second.output, refusedOutput());
    }

    // The log stays locked while Compress rewrites it and the tables are re-created: the file is
    // the one locked all along, and a Vexa through a hard link is still refused.
    void lockOutlastsCompressAndRecreation()
    {
        TestApp t;
        t.createCurrentDatabase();
        loadFixture(t.databasePath());
        QVERIFY(t.open());
        QTemporaryDir linkFolder;
        QVERIFY(hardLink(t.databasePath(), linkFolder.filePath("VexaDB.rbd")));
        const QString inode = deviceAndInode(t.databasePath());

        int pauses = 0;
        QVERIFY(t.db().execute("delete from flightlog where rowid % 2 = 0") && t.db().commit());
        QVERIFY(compressDatabase(t.db(), t.app->changes(), [&pauses] { ++pauses; }).ok);
        QVERIFY(pauses > 0);
        QCOMPARE(OtherVexa(linkFolder.path()).output, refusedOutput());

        t.prompts->answer("Yes");
        for (int i = 0; i < 5; ++i)
            t.prompts->answer("No");
        t.app->recreateTables();
        QVERIFY(t.prompts->allAnswersUsed());
        QCOMPARE(OtherVexa(linkFolder.path()).output, refusedOutput());
        QCOMPARE(OtherVexa(t.dir.path()).output, refusedOutput());
        QCOMPARE(deviceAndInode(t.databasePath()), inode);
        QCOMPARE(deviceAndInode(linkFolder.filePath("VexaDB.rbd")), inode);
    }

    // A Vexa that was killed leaves no lock behind: the next start opens the log. A first run
    // killed at its question leaves its lock file, which the next start takes over.
    void lockOfAKilledVexaIsTakenOver_data()
    {
        QTest::addColumn<bool>("firstRun");
        // clang-format off
        QTest::newRow("running") << false;
        QTest::newRow("first run") << true;
        // clang-format on
    }

    void lockOfAKilledVexaIsTakenOver()
    {
        QFETCH(bool, firstRun);
        TestApp t;
        if (!firstRun)
            t.createCurrentDatabase();
        {
            OtherVexa killed(t.dir.path(), {"--restricted", "--waits-at-question"});
            QVERIFY2(killed.output.startsWith(firstRun ? "asked " : "opened "), killed.output.constData());
            killed.process.kill();
            QVERIFY(killed.process.waitForFinished());
        }
        QCOMPARE(QFile::exists(t.path("VexaDB.rbd.lock")), firstRun);
        if (firstRun)
            t.prompts->answer("Quit");
        QCOMPARE(t.open(), !firstRun);
        QCOMPARE(t.prompts->messages, QStringList());
        QCOMPARE(t.prompts->questions.size(), firstRun ? 1 : 0);
    }

    // A lock file beside a log not made yet that no running Vexa holds is taken over, whatever it
    // holds and whoever can read it; the Vexa that took it keeps the next one off.
    void lockThatNoVexaHoldsIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("readable");
        // clang-format off
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not a lock") << QByteArray("\xff\xfe garbage\n") << true;
        QTest::newRow("another machine's") << QByteArray("4242\ntst_singleinstance\nsome-other-host\n") << true;
        QTest::newRow("unreadable") << QByteArray("4242\n") << false;
        // clang-format on
    }

    void lockThatNoVexaHoldsIsTakenOver()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, readable);
        TestApp t;
        const QString lock = t.path("VexaDB.rbd.lock");
        writeFile(lock, contents);
        if (!readable)
            QVERIFY(QFile::setPermissions(lock, {}));
        OtherVexa first(t.dir.path(), {"--restricted", "--waits-at-question"});
        QVERIFY2(first.output.startsWith("asked "), first.output.constData());
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList(kAlreadyOpen));
        first.quit();
        QVERIFY(!QFile::exists(lock));
    }

    // Something that can be no lock file where the first run's lock goes is named for what it is.
    // Once the log exists, the log itself is locked and the place beside it is not looked at.
    void lockPathThatIsNoFileIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        // clang-format off
        QTest::newRow("folder") << "a folder";
        QTest::newRow("named pipe") << "a named pipe";
        // clang-format on
    }

    void lockPathThatIsNoFileIsReported()
    {
        QFETCH(QString, kind);
        TestApp t;
        const QString lock = QFileInfo(t.dir.path()).canonicalFilePath() + "/VexaDB.rbd.lock";
        if (kind == "a folder")
            QVERIFY(QDir().mkdir(lock));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        OtherVexa other(t.dir.path());
        QCOMPARE(other.output, ("message Vexa cannot lock the flight log: " + lock + " is " + kind
                                + ", not a lock file.||Move it out of the way, then start Vexa again.\nended 0\n")
                                   .toUtf8());
        t.createCurrentDatabase();
        OtherVexa withLog(t.dir.path());
        QVERIFY2(withLog.opened(), withLog.output.constData());
    }

    // A log reached through a link in another folder is the same log.
    void logReachedThroughALinkIsTheSameLog_data()
    {
        QTest::addColumn<bool>("linkFirst");
        // clang-format off
        QTest::newRow("log open first") << false;
        QTest::newRow("link open first") << true;
        // clang-format on
    }

    void logReachedThroughALinkIsTheSameLog()
    {
        QFETCH(bool, linkFirst);
        TestApp t;
        t.createCurrentDatabase();
        QTemporaryDir linkFolder;
        QVERIFY(QFile::link(t.databasePath(), linkFolder.filePath("VexaDB.rbd")));
        OtherVexa first(linkFirst ? linkFolder.path() : t.dir.path());
        QVERIFY2(first.opened(), first.output.constData());
        t.app.reset(); // one application object in a process: the second Vexa is made here
        auto prompts = std::make_unique<FakePrompts>();
        FakePrompts *fake = prompts.get();
        Vexa second(linkFirst ? t.dir.path() : linkFolder.path(), std::move(prompts), std::make_unique<FixedClock>());
        QVERIFY(!second.Event_Open());
        QCOMPARE(fake->messages, QStringList(kAlreadyOpen));
    }

    // Every other spelling of the log's path leads to the same log: its folder through a link,
    // another mount, /proc/self/cwd or a relative path, and a folder holding a hard link to it.
    // A second Vexa through it does not open the log, whichever of the two starts first.
    void logReachedByAnySpellingIsTheSameLog()
    {
        TestApp t;
        t.createCurrentDatabase();
        t.app.reset(); // one application object in a process: the second Vexa is made here
        const Spellings spellings(t.dir.path());
        QList<Spellings::Spelling> folders = spellings.folder();
        const QString hardFolder = spellings.scratch() + "/with-a-hard-link";
        QVERIFY(QDir().mkdir(hardFolder));
        QVERIFY(hardLink(t.databasePath(), hardFolder + "/VexaDB.rbd"));
        folders.append({"hard link", hardFolder});
        if (!mayBindMount())
            qWarning("this process may not mount a folder: the log is not tried through a bind mount");
        for (const Spellings::Spelling &folder : std::as_const(folders)) {
            for (const bool spellingFirst : {false, true}) {
                const QString how = folder.how + (spellingFirst ? ", spelling open first" : ", log open first");
                OtherVexa first(spellingFirst ? folder.path : t.dir.path());
                QVERIFY2(first.opened(), qPrintable(how + ": " + first.output));
                auto prompts = std::make_unique<FakePrompts>();
                FakePrompts *fake = prompts.get();
                Vexa second(spellingFirst ? t.dir.path() : folder.path, std::move(prompts), std::make_unique<FixedClock>());
                QVERIFY2(!second.Event_Open(), qPrintable(how));
                QCOMPARE(fake->messages, QStringList(kAlreadyOpen));
                first.quit();
            }
        }
    }

    // A folder where no lock file can be made: a log there is locked itself and keeps a second
    // Vexa off, with or without a runtime folder; a first run there could not make the log, and
    // Vexa says why before it asks anything.
    void readOnlyFolderKeepsOneVexa()
    {
        TestApp t;
        t.createCurrentDatabase();
        QVERIFY(
            QFile::setPermissions(t.databasePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        auto writable =
            qScopeGuard([&] { QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        QProcessEnvironment noRuntimeFolder = QProcessEnvironment::systemEnvironment();
        noRuntimeFolder.remove("XDG_RUNTIME_DIR");
        {
            OtherVexa first(t.dir.path());
            QVERIFY2(first.opened(), first.output.constData());
            OtherVexa second(t.dir.path(), {"--restricted"}, noRuntimeFolder);
            QCOMPARE(second.output, refusedOutput());
        }

        QTemporaryDir empty;
        QVERIFY(QFile::setPermissions(empty.path(), QFile::ReadOwner | QFile::ExeOwner));
        OtherVexa refused(empty.path(), {"--restricted"}, noRuntimeFolder);
        const QString lock = QFileInfo(empty.path()).canonicalFilePath() + "/VexaDB.rbd.lock";
        QCOMPARE(refused.output, ("message Vexa cannot lock the flight log against a second Vexa window.||" + lock
                                  + " cannot be made: Permission denied||"
                                    "Make sure you have write access to the folder containing Vexa.\nended 0\n")
                                     .toUtf8());
        QVERIFY(QFile::setPermissions(empty.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // No backup or export lands on the lock file beside the log.
    void lockFileIsNeverWrittenOver()
    {
        TestApp t;
        t.createCurrentDatabase();
        QVERIFY(t.open());
        QString error;
        QVERIFY(!TextFile::writeLines(t.path("VexaDB.rbd.lock"), {"backup"}, &error));
        QCOMPARE(error, QString("VexaDB.rbd.lock belongs to the Vexa database and is never written over. "
                                "Please choose another file."));
        OtherVexa second(t.dir.path());
        QCOMPARE(second.output, refusedOutput());
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--vexa") {
        bool waitsAtQuestion = false;
        for (int i = 3; i < argc; ++i) {
            if (QByteArray(argv[i]) == "--restricted")
                dropFileOverride();
            waitsAtQuestion = waitsAtQuestion || QByteArray(argv[i]) == "--waits-at-question";
        }
        VexaApplication application(argc, argv);
        return runOtherVexa(QString::fromLocal8Bit(argv[2]), waitsAtQuestion);
    }
    enterOwnMountNamespace();
    // The temporary folder is the current one, so that a log's folder is spelled relative to it,
    // and through /proc/self/cwd, without "..".
    QDir::setCurrent(QDir::tempPath());
    QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    VexaApplication application(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_singleinstance.moc"
