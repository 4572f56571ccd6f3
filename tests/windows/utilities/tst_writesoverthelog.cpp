// No file the windows write lands on the flight log, its journal or its lock, however the path the
// user gives is spelled: a table backup from the utilities window, a report export and the import's
// log file are each refused, and the log stays as it was.

#include "apptest.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "spellings.h"
#include "testfiles.h"
#include "windows/general/menubar1.h"
#include "windows/reports/reportswindow.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <unistd.h>

namespace {

const QStringList kCompanions = {"VexaDB.rbd", "VexaDB.rbd-journal", "VexaDB.rbd.lock"};

QString refusal(const QString &path, bool chosenByUser = true)
{
    return QFileInfo(path).fileName() + " belongs to the Vexa database and is never written over."
           + (chosenByUser ? " Please choose another file." : "");
}

} // namespace

class TestWritesOverTheLog : public AppTest
{
    Q_OBJECT

    std::unique_ptr<Spellings> spellings;
    QByteArray logBefore;

    // The start-up over a log of two flights, which locks the log itself. The lock file a first
    // run keeps beside the log until the log exists stands there as well.
    void start()
    {
        t = std::make_unique<TestApp>();
        t->createCurrentDatabase();
        loadFixture(t->databasePath());
        writeFile(t->path("VexaDB.rbd.lock"), "");
        QVERIFY(t->open());
        spellings = std::make_unique<Spellings>(t->dir.path());
        logBefore = readFile(t->databasePath());
    }

    // Every spelling of the log and of its companions, with what it leads to.
    QList<Spellings::Spelling> targets() const
    {
        QList<Spellings::Spelling> all;
        for (const QString &companion : kCompanions)
            for (Spellings::Spelling spelling : spellings->file(companion)) {
                spelling.how = companion + " (" + spelling.how + ")";
                all << spelling;
            }
        return all;
    }

    void checkLogUnchanged()
    {
        QCOMPARE(readFile(t->databasePath()), logBefore);
        QVERIFY(!QFile::exists(t->path("VexaDB.rbd-journal")));
        QCOMPARE(readFile(t->path("VexaDB.rbd.lock")), QByteArray());
        const QString flights = committedRows(t->databasePath(), "select count(*) from flightlog").join(',');
        QVERIFY2(flights.toInt() > 0, qPrintable(flights));
    }

    // The spellings whose messages were not the refusal, with what was shown instead.
    QStringList wrong;
    void expect(const QString &how, const QStringList &shown, const QStringList &refused)
    {
        if (shown != refused)
            wrong << how + ": " + shown.join('|');
    }

    DBUtilsWindow *utilities()
    {
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        return WindowRegistry::existing<DBUtilsWindow>();
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The bind mount goes before the folder it shows is removed.
    void cleanup()
    {
        spellings.reset();
        t.reset();
        wrong.clear();
    }

    void tableBackup()
    {
        start();
        DBUtilsWindow *w = utilities();
        QVERIFY(w);
        for (const Spellings::Spelling &target : targets()) {
            t->prompts->clear();
            t->prompts->chooseFile(target.path);
            w->findChild<QPushButton *>("PushButton9")->click(); // Backup Flightlog
            expect(target.how, t->prompts->messages,
                   QStringList("FlightLog\n\nThe backup file could not be written: " + refusal(target.path)));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        checkLogUnchanged();
    }

    void reportExport()
    {
        start();
        t->app->UtilityReports_Action();
        auto *w = WindowRegistry::existing<reportsWindow>();
        QVERIFY(w);
        w->TabPanel1->setCurrentIndex(1);
        for (const Spellings::Spelling &target : targets()) {
            t->prompts->clear();
            t->prompts->chooseFile(target.path);
            w->exportStatRpt->click();
            expect(target.how, t->prompts->messages,
                   QStringList("The report could not be written to " + target.path + ".\n\n" + refusal(target.path)));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        checkLogUnchanged();
    }

    // The import's log file has a name of its own beside the log; here that name leads to the log
    // or a companion: a link to each spelling, or a hard link.
    void importLog()
    {
        start();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        const QString logName = t->path("FlightlogLogfile-2009-03-14.txt");
        DBUtilsWindow *w = utilities();
        QVERIFY(w);
        w->TabPanel1->setCurrentIndex(2);
        QList<Spellings::Spelling> names;
        for (const Spellings::Spelling &target : targets())
            names << Spellings::Spelling{"link to " + target.how, QDir::current().absoluteFilePath(target.path)};
        names << Spellings::Spelling{"hard link to the log", QString()};
        for (const Spellings::Spelling &name : std::as_const(names)) {
            QFile::remove(logName);
            if (name.path.isEmpty())
                QCOMPARE(::link(QFile::encodeName(t->databasePath()).constData(), QFile::encodeName(logName).constData()), 0);
            else
                QVERIFY(QFile::link(name.path, logName));
            writeFile(t->path("flights.txt"), "Date\tAirline\tFlight\n2009-03-01\tBA\t1\n");
            t->prompts->clear();
            t->prompts->chooseFile(t->path("flights.txt"));
            w->selectDatafile->click();
            w->ImportFlightlog->click();
            expect(name.how, t->prompts->shown,
                   QStringList("The log file could not be written: " + logName + "\n\n" + refusal(logName, false)
                               + "\n\nNo flight was imported, so the flight log was not changed."));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QFile::remove(logName);
        checkLogUnchanged();
    }
};

int main(int argc, char *argv[])
{
    enterOwnMountNamespace();
    QApplication application(argc, argv);
    TestWritesOverTheLog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_writesoverthelog.moc"
