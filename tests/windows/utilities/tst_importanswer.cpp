// The import's question before "Delete current contents first" replaces the flight log: its Yes
// imports the file as the question counted it. A file changed while the question is up is asked
// about again, as it now reads, and nothing is deleted until the user says yes to that.

#include "windows/utilities/dbutilswindow.h"

#include "apptest.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "testfiles.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The file's lines after its header: flight i of n on the i-th day of 2008 (so that the first
// twenty of them carry half the log's dates), flight numbers from first.
QByteArray flights(int n, int first = 1)
{
    QByteArray lines;
    for (int i = 0; i < n; ++i)
        lines += QDate(2008, 1, 1).addDays(i).toString(Qt::ISODate).toLatin1() + "\tBA\t" + QByteArray::number(first + i) + "\n";
    return lines;
}

// The flight numbers of those lines, in order.
QStringList numbers(const QByteArray &lines)
{
    QStringList shown;
    for (const QByteArray &line : lines.split('\n'))
        if (!line.isEmpty())
            shown << QString::fromLatin1(line.split('\t').value(2));
    return shown;
}

const QByteArray kHeader = "Date\tAirline\tFlight\n";

} // namespace

class TestImportAnswer : public AppTest
{
    Q_OBJECT

    QPointer<DBUtilsWindow> w;

    QString logPath() const { return t->path("FlightlogLogfile-2009-03-14.txt"); }

    bool fileReady() const
    {
        return w->ImportFlightlog->isEnabled() && w->ignoreHeaderRow->isEnabled() && w->deleteCurContents->isEnabled()
               && w->checkMsg->isVisible();
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The log holds 40 flights of 40 dates; the file chosen holds 36 of them, and while the
    // question about it is up the file is written again. Each answer the user gives holds for the
    // reading the question named.
    void yesImportsWhatTheQuestionCounted_data()
    {
        QTest::addColumn<QByteArray>(
            "rewritten"); // the lines after the header written while the question is up; "" leaves the file
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("counts"); // the closing message's counts; "" for none

        const QString thirtySix = "log.txt holds 36 flights to import; the flightlog table holds 40. Replace them?";
        const QString one = "log.txt holds 1 flight to import; the flightlog table holds 40; 1 of the 40 flight dates "
                            "stored are among them. Replace them?";
        QTest::newRow("unchanged, Yes") << QByteArray() << QStringList("Yes") << QStringList(thirtySix)
                                        << "40 flights deleted, 36 flights imported, 0 lines not imported.";
        QTest::newRow("written again as it was, Yes") << flights(36) << QStringList("Yes") << QStringList(thirtySix)
                                                      << "40 flights deleted, 36 flights imported, 0 lines not imported.";
        QTest::newRow("cut to one line, Yes, then No")
            << flights(1) << QStringList({"Yes", "No"}) << QStringList({thirtySix, one}) << "";
        QTest::newRow("cut to one line, Yes, then Escape")
            << flights(1) << QStringList({"Yes", ""}) << QStringList({thirtySix, one}) << "";
        QTest::newRow("cut to one line, Yes, then Yes")
            << flights(1) << QStringList({"Yes", "Yes"}) << QStringList({thirtySix, one})
            << "40 flights deleted, 1 flight imported, 0 lines not imported.";
        // As many flights on the same dates, other flight numbers: the same question again.
        QTest::newRow("other flights, same counts, Yes, then No")
            << flights(36, 101) << QStringList({"Yes", "No"}) << QStringList({thirtySix, thirtySix}) << "";
        QTest::newRow("other flights, same counts, Yes, then Yes")
            << flights(36, 101) << QStringList({"Yes", "Yes"}) << QStringList({thirtySix, thirtySix})
            << "40 flights deleted, 36 flights imported, 0 lines not imported.";
    }
    void yesImportsWhatTheQuestionCounted()
    {
        QFETCH(QByteArray, rewritten);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, questions);
        QFETCH(QString, counts);
        startWithDatabase();
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        w = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        QStringList held;
        for (int i = 0; i < 40; ++i)
            held << QString("insert into flightlog (fltDate, fltNum) values ('%1', 'old')")
                        .arg(QDate(2008, 1, 1).addDays(i).toString(Qt::ISODate));
        alter(t->databasePath(), held);
        const QByteArray before = readFile(t->databasePath());

        w->TabPanel1->setCurrentIndex(2);
        const QString path = t->path("log.txt");
        writeFile(path, kHeader + flights(36));
        t->prompts->chooseFile(path);
        w->selectDatafile->click();
        w->deleteCurContents->setChecked(true);
        for (const QString &answer : answers)
            t->prompts->answer(answer);
        bool written = false;
        t->prompts->whileShown = [&](const QString &) {
            if (!written && !rewritten.isEmpty())
                writeFile(path, kHeader + rewritten);
            written = true;
        };
        w->ImportFlightlog->click();
        t->prompts->whileShown = nullptr;
        QVERIFY(t->prompts->allAnswersUsed());

        if (counts.isEmpty()) {
            // No: nothing more is said, the log is as it was, and the file stays ready.
            QCOMPARE(t->prompts->shown, questions);
            QCOMPARE(readFile(t->databasePath()), before);
            QVERIFY(fileReady());
            return;
        }
        QCOMPARE(t->prompts->shown, questions << "Flightlog imported\n\n" + counts
                                                     + "\n\nBe sure to check the logfile for any errors:\n" + logPath());
        // The flights are those of the file as the last question counted it.
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog order by rowid"),
                 numbers(rewritten.isEmpty() ? flights(36) : rewritten));
    }
};

QTEST_MAIN(TestImportAnswer)
#include "tst_importanswer.moc"
