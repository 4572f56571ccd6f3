// One Vexa per database, tried with two real processes: this test program starts itself a second
// time as the other Vexa ("--vexa FOLDER"), which runs the start-up on that folder, writes every
// message it shows to its standard output, and keeps running until its input is closed.
#include "core/vexaapplication.h"
#include "dbfixtures.h"
#include "flightlog/vexawindow.h"
#include "platform/windowregistry.h"
#include "testapp.h"
#include "testfiles.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>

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
    void openUrl(const QUrl &) override {}
};

int runOtherVexa(const QString &folder)
{
    Vexa app(folder, std::make_unique<PrintingPrompts>(), std::make_unique<Clock>());
    const bool opened = app.Event_Open();
    std::printf("%s %d\n", opened ? "opened" : "ended", app.VexaDB ? app.VexaDB->closeCount() : -1);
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
    explicit OtherVexa(const QString &folder)
    {
        process.start(QCoreApplication::applicationFilePath(), {"--vexa", folder});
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

        QVERIFY(!t.open());
        QCOMPARE(t.prompts->messages, QStringList(kAlreadyOpen));
        QVERIFY(t.app->quitCalled());
        QCOMPARE(t.db().closeCount(), 0); // never opened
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
};

int main(int argc, char *argv[])
{
    VexaApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--vexa")
        return runOtherVexa(QString::fromLocal8Bit(argv[2]));
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_singleinstance.moc"
