// One Vexa per database, tried with two real processes: this test program starts itself a second
// time as the other Vexa ("--vexa FOLDER"), which runs the start-up on that folder, writes every
// message it shows to its standard output, and keeps running until its input is closed. With
// "--restricted" it runs without the right to pass over file permissions, as a user other than
// root does. The runtime folder of every process of the run is a temporary folder of its own.
#include "app/vexaapplication.h"
#include "base/textfile.h"
#include "controls/windowregistry.h"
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

// The other process's prompts: every message on one line of standard output, line ends as "|".
class PrintingPrompts : public Prompts
{
public:
    void msgBox(const QString &text) override
    {
        std::printf("message %s\n", qPrintable(QString(text).replace('\n', '|')));
        std::fflush(stdout);
    }
    QString ask(const Question &question) override { return question.escapeCaption; }
    QString openFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &) override { return {}; }
    int popupMenu(const QStringList &, const QPoint &) override { return -1; }
    bool openUrl(const QUrl &) override { return false; }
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

int runOtherVexa(const QString &folder)
{
    FileOpens opens(QDir(folder).filePath(QStringLiteral("VexaDB.rbd")));
    Vexa app(folder, std::make_unique<PrintingPrompts>(), std::make_unique<Clock>());
    const bool opened = app.Event_Open();
    std::printf("%s %d\n", opened ? "opened" : "ended", opens.count());
    std::fflush(stdout);
    if (opened) {
        char buffer[64];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
    }
    return 0;
}

QString oneLine(const QString &message)
{
    return QString(message).replace('\n', '|');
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
            if (output.contains("opened ") || output.contains("ended "))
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
        QVERIFY(QFile::exists(t.path("VexaDB.rbd.lock")));
        const QByteArray before = readFile(t.databasePath());

        FileOpens opens(t.databasePath());
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList(kAlreadyOpen));
        QVERIFY(!t.db().isOpen());
        QCOMPARE(opens.count(), 0); // never opened
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        QCOMPARE(readFile(t.databasePath()), before);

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
        QCOMPARE(second.output, ("message " + oneLine(kAlreadyOpen) + "\nended 0\n").toUtf8());

        // After this one quits, the other opens it.
        t.app->Quit();
        OtherVexa third(t.dir.path());
        QVERIFY2(third.opened(), third.output.constData());
    }

    // A Vexa that was killed leaves its lock file behind; the next start takes it over.
    void lockOfAKilledVexaIsTakenOver()
    {
        TestApp t;
        t.createCurrentDatabase();
        {
            OtherVexa killed(t.dir.path());
            QVERIFY2(killed.opened(), killed.output.constData());
            killed.process.kill();
            QVERIFY(killed.process.waitForFinished());
        }
        QVERIFY(QFile::exists(t.path("VexaDB.rbd.lock")));
        QVERIFY(t.open());
        QCOMPARE(t.prompts->shown, QStringList());
    }
    // A lock file that no running Vexa holds is taken over, whatever it holds and whoever can
    // read it; the Vexa that took it keeps the next one off.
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
        t.createCurrentDatabase();
        const QString lock = t.path("VexaDB.rbd.lock");
        writeFile(lock, contents);
        if (!readable)
            QVERIFY(QFile::setPermissions(lock, {}));
        OtherVexa first(t.dir.path());
        QVERIFY2(first.opened(), first.output.constData());
        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList(kAlreadyOpen));
        first.quit();
        QVERIFY(!QFile::exists(lock));
    }

    // Something that can be no lock file where the lock goes is named for what it is.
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
        t.createCurrentDatabase();
        const QString lock = QFileInfo(t.dir.path()).canonicalFilePath() + "/VexaDB.rbd.lock";
        if (kind == "a folder")
            QVERIFY(QDir().mkdir(lock));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        OtherVexa other(t.dir.path());
        QCOMPARE(other.output, ("message Vexa cannot lock the flight log: " + lock + " is " + kind
                                + ", not a lock file.||Move it out of the way, then start Vexa again.\nended 0\n")
                                   .toUtf8());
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
        QCOMPARE(
            ::link(QFile::encodeName(t.databasePath()).constData(), QFile::encodeName(hardFolder + "/VexaDB.rbd").constData()),
            0);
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

    // A folder where no lock file can be made, with a log that can be written: the lock in the
    // runtime folder keeps a second Vexa off; without a runtime folder Vexa does not start, and
    // says why.
    void readOnlyFolderKeepsOneVexa()
    {
        TestApp t;
        t.createCurrentDatabase();
        QVERIFY(
            QFile::setPermissions(t.databasePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        {
            OtherVexa first(t.dir.path());
            QVERIFY2(first.opened(), first.output.constData());
            OtherVexa second(t.dir.path());
            QCOMPARE(second.output, ("message " + oneLine(kAlreadyOpen) + "\nended 0\n").toUtf8());
        }

        // No runtime folder given, and a file where the one made in its place would go.
        QTemporaryDir temporaryFolder;
        writeFile(temporaryFolder.filePath("runtime-" + QFileInfo(t.databasePath()).owner()), "");
        QProcessEnvironment noRuntimeFolder = QProcessEnvironment::systemEnvironment();
        noRuntimeFolder.remove("XDG_RUNTIME_DIR");
        noRuntimeFolder.insert("TMPDIR", temporaryFolder.path());
        OtherVexa refused(t.dir.path(), {"--restricted"}, noRuntimeFolder);
        const QString lock = QFileInfo(t.dir.path()).canonicalFilePath() + "/VexaDB.rbd.lock";
        QCOMPARE(refused.output, ("message Vexa cannot lock the flight log against a second Vexa window.||"
                                  "There is no runtime folder for this user.|"
                                  + lock
                                  + " cannot be made: Permission denied||"
                                    "Make sure you have write access to the folder containing Vexa.\nended 0\n")
                                     .toUtf8());
        QVERIFY(QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // No backup or export lands on the lock file of the open log.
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
        QCOMPARE(second.output, ("message " + oneLine(kAlreadyOpen) + "\nended 0\n").toUtf8());
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--vexa") {
        if (argc == 4 && QByteArray(argv[3]) == "--restricted")
            dropFileOverride();
        VexaApplication application(argc, argv);
        return runOtherVexa(QString::fromLocal8Bit(argv[2]));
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
