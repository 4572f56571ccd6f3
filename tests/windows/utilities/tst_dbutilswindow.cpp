// The Database Utilities window: its pages and controls, the table buttons, Compress Database,
// and the column map of the import page.

#include "data/import/importconversion.h"
#include "windows/utilities/dbutilswindow.h"

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/changenotice.h"
#include "dbfixtures.h"
#include "fulldiskconnections.h"
#include "testfiles.h"
#include "turncounter.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"
#include "windows/reports/reportswindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

class TestDBUtilsWindow : public AppTest
{
    Q_OBJECT

    QPointer<DBUtilsWindow> w;

    // A fresh application and its utilities window, opened from the Utility menu.
    void openWindow()
    {
        startWithDatabase();
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        w = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // Chooses a file with these bytes through Select Datafile, on the import page.
    void select(const QByteArray &bytes, const QString &name = "log.txt")
    {
        const QString path = t->path(name);
        writeFile(path, bytes);
        t->prompts->chooseFile(path);
        w->selectDatafile->click();
    }

    // The user's toggle of a check box of userColumns.
    void toggle(int row)
    {
        QAbstractItemModel *model = w->userColumns->model();
        const bool on = w->userColumns->cellCheck(row, 0);
        model->setData(model->index(row, 0), on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    QStringList checks() const
    {
        QStringList marks;
        for (int row = 0; row < w->userColumns->listCount(); ++row)
            marks << (w->userColumns->cellCheck(row, 0) ? "x" : "-");
        return marks;
    }

    QString logPath() const { return t->path("FlightlogLogfile-2009-03-14.txt"); }
    QStringList logLines() const { return QString::fromUtf8(readFile(logPath())).split('\n', Qt::SkipEmptyParts); }
    // What a run that imported flights says.
    QString importedMessage(const QString &counts) const
    {
        return "Flightlog imported\n\n" + counts + "\n\nBe sure to check the logfile for any errors:\n" + logPath();
    }

    bool fileReady() const
    {
        return w->ImportFlightlog->isEnabled() && w->ignoreHeaderRow->isEnabled() && w->deleteCurContents->isEnabled()
               && w->checkMsg->isVisible();
    }
    bool noFileReady() const
    {
        return !w->ImportFlightlog->isEnabled() && !w->ignoreHeaderRow->isEnabled() && !w->deleteCurContents->isEnabled()
               && !w->checkMsg->isVisible();
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void opensFromTheMenuInItsDesignState()
    {
        openWindow();
        QCOMPARE(w->windowTitle(), QString("Database Utilities"));
        QCOMPARE(w->centralWidget()->size(), QSize(620, 470));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(w->menuBar()->isVisible());
        QCOMPARE(w->TabPanel1->currentIndex(), 0);
        QStringList tabs;
        for (int i = 0; i < w->TabPanel1->count(); ++i)
            tabs << w->TabPanel1->tabText(i);
        QCOMPARE(tabs, QStringList({"Backup Tables", "Load Tables", "Import Flightlog", "Maintenance"}));
        QCOMPARE(w->PushButton9->geometry(), QRect(30, 312, 125, 20));
        QCOMPARE(w->userColumns->geometry(), QRect(198, 109, 160, 321));
        QCOMPARE(w->Canvas1->pixmap().size(), QSize(100, 80));
        QCOMPARE(listColumn(w->flightLogColumns, 0).size(), 17);
        QCOMPARE(w->flightLogColumns->cell(16, 0), QString("Arrival Date"));
        QCOMPARE(w->userColumns->listCount(), 0);
        QVERIFY(w->UserFlightlogFile.isEmpty());
        QVERIFY(w->ignoreHeaderRow->isChecked());
        QVERIFY(!w->deleteCurContents->isChecked());
        QCOMPARE(w->ScrollBar1->maximum(), 17);
        // The instructions say to clear "Ignore header row" for a file without a header.
        QVERIFY(w->EditField4->toPlainText().contains(
            "(it just has flight data), uncheck the 'Ignore header row' box below so that your first flight is imported."));
        QVERIFY(!w->EditField4->isReadOnly());
        QVERIFY(w->EditField5->isReadOnly());

        // Another menu command reaches the same window.
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        QCOMPARE(WindowRegistry::existing<DBUtilsWindow>(), w.data());
    }

    void pagesShowTheirOwnControlsAndNeverTheGmtButton()
    {
        openWindow();
        for (int page = 0; page < 4; ++page) {
            w->TabPanel1->setCurrentIndex(page);
            QCOMPARE(w->PushButton5->isVisible(), page == 0);
            QCOMPARE(w->PushButton10->isVisible(), page == 1);
            QCOMPARE(w->selectDatafile->isVisible(), page == 2);
            QCOMPARE(w->Canvas1->isVisible(), page == 3);
            QVERIFY(!w->PushButton12->isVisible());
            QVERIFY(!w->checkMsg->isVisible());
        }
    }

    void tableButtonsStartTheirMethods_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("first"); // the method's question, or the save dialog's default name
        QTest::newRow("load airports") << "PushButton1"
                                       << "Reload Airports Table";
        // clang-format off
        QTest::newRow("load airlines") << "PushButton2" << "Reload Airlines Table";
        QTest::newRow("load aircraft") << "PushButton3" << "Reload Aircraft Table";
        QTest::newRow("load classes") << "PushButton4" << "Reload Classes Table";
        QTest::newRow("load flight log") << "PushButton10" << "Reload Flightlog Table";
        QTest::newRow("recreate") << "PushButton13" << "Recreate";
        QTest::newRow("backup airports") << "PushButton5" << "AirportsBackup-2026-12-14.txt";
        QTest::newRow("backup airlines") << "PushButton6" << "AirlinesBackup-2026-12-14.txt";
        QTest::newRow("backup aircraft") << "PushButton7" << "AircraftBackup-2026-12-14.txt";
        QTest::newRow("backup classes") << "PushButton8" << "ClassesBackup-2026-12-14.txt";
        QTest::newRow("backup flight log") << "PushButton9" << "FlightlogBackup-2026-12-14.txt";
        // clang-format on
    }
    void tableButtonsStartTheirMethods()
    {
        QFETCH(QString, button);
        QFETCH(QString, first);
        openWindow();
        if (first.endsWith(".txt"))
            t->prompts->chooseFile(""); // cancel the save dialog
        else
            t->prompts->answer("No");
        w->findChild<QPushButton *>(button)->click();
        if (first.endsWith(".txt")) {
            QCOMPARE(t->prompts->fileDialogStarts.size(), 1);
            QVERIFY2(t->prompts->fileDialogStarts.first().endsWith("/" + first),
                     qPrintable(t->prompts->fileDialogStarts.first()));
            QVERIFY(t->prompts->shown.isEmpty());
        } else {
            QCOMPARE(t->prompts->questions.size(), 1);
            QVERIFY2(t->prompts->questions.first().message.startsWith(first), qPrintable(t->prompts->questions.first().message));
            QCOMPARE(t->prompts->shown.size(), 1);
        }
    }

    // A flight reload started here brings the flight window to the front (opened if it is not,
    // or from behind); a declined one leaves this window in front.
    void flightReloadBringsTheFlightWindowForward()
    {
        openWindow();
        const QString path = t->path("flights.txt");
        writeFile(path, "2024-03-01\tBA\t117\tLHR\t08:25:00\tNULL\tJFK\t11:20:00\t11:05:00\tremarks\t3440\tJ\t12A\t77W\tG-"
                        "STBA\tBusiness\t5160\t2024-03-01\n");
        for (int run = 0; run < 2; ++run) {
            w->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), w.data());
            t->prompts->answer("Yes");
            t->prompts->chooseFile(path);
            w->PushButton10->click();
            auto *flights = WindowRegistry::existing<VexaWindow>();
            QVERIFY(flights && flights->isVisible());
            QCOMPARE(flights->queryListing->listCount(), 1);
            QTRY_COMPARE(QApplication::activeWindow(), flights);
        }
        w->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), w.data());
        t->prompts->answer("No");
        w->PushButton10->click();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), w.data());
    }

    void compressTwiceAfterReports()
    {
        openWindow();
        // The reports window runs its first statistical report as it opens; a free query runs too.
        t->app->menuBar().item("UtilityReports")->trigger();
        auto *reports = WindowRegistry::existing<reportsWindow>();
        QVERIFY(reports);
        reports->userQueryFld->setPlainText("select * from flightlog");
        reports->runUserQuery->click();
        QVERIFY(t->prompts->shown.isEmpty());
        w->TabPanel1->setCurrentIndex(3);
        w->PushButton14->click();
        w->PushButton14->click();
        QCOMPARE(t->prompts->shown, QStringList({"Database compression complete.", "Database compression complete."}));
    }

    // The windows keep turning the event loop while the file is rewritten, under the wait cursor.
    // The window closed meanwhile goes once Compress has ended, which still says how it went.
    void compressLetsTheWindowsPaint()
    {
        openWindow();
        QVERIFY(t->db().execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                                "insert into flightlog (fltDate, fltNum, remarks) "
                                "select date('1990-01-01', i || ' days'), i, 'a remark' from n"));
        QVERIFY(t->db().execute("delete from flightlog where rowid % 2 = 0"));
        QVERIFY(t->db().commit());
        int turns = 0, turnsBeforeNotice = -1;
        bool waitCursor = true;
        QTimer turn;
        connect(&turn, &QTimer::timeout, &turn, [&] {
            ++turns;
            waitCursor =
                waitCursor && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        connect(&t->app->changes(), &ChangeNotice::flightsReplaced, &turn, [&] { turnsBeforeNotice = turns; });
        w->TabPanel1->setCurrentIndex(3);
        QCoreApplication::processEvents();
        turn.start(0);
        bool closed = false;
        QTimer::singleShot(0, w, [this, &closed] { closed = w->close(); });
        w->PushButton14->click();
        turn.stop();
        QVERIFY(closed);
        QVERIFY(w && !w->isVisible());
        QCOMPARE(t->prompts->shown, QStringList{"Database compression complete."});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY2(turnsBeforeNotice >= 1, qPrintable(QString::number(turnsBeforeNotice)));
        QVERIFY(waitCursor);
        QVERIFY(!QApplication::overrideCursor());
    }

    void failingCompressShowsOnlyTheDatabaseText()
    {
        openWindow();
        // A pending change keeps a transaction open, inside which vacuum cannot run.
        QVERIFY(t->db().execute("insert into categories (category) values ('x')"));
        w->PushButton14->click();
        QCOMPARE(t->prompts->shown, QStringList("cannot VACUUM from within a transaction"));
        t->db().rollback();
    }

    // On a full disk Compress gives the advice Save gives, and the log's file stays as it was.
    void compressOnAFullDisk()
    {
        openWindow();
        alter(t->databasePath(), {"create table pad (x)", "insert into pad values (zeroblob(200000))", "delete from pad"});
        const QByteArray before = readFile(t->databasePath());
        w->TabPanel1->setCurrentIndex(3);
        {
            const FullDiskForNewConnections full;
            w->PushButton14->click();
        }
        QCOMPARE(t->prompts->shown,
                 QStringList("database or disk is full\n\nThe disk that holds the flight log, or the one that holds "
                             "temporary files, is full: the flight log was not compressed. Free some space on it, then "
                             "Compress Database again."));
        QCOMPARE(readFile(t->databasePath()), before);
        QVERIFY(!t->db().inTransaction());
    }

    void closingDiscardsTheImportPage()
    {
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tFrom\tTo\n");
        w->EditField4->setPlainText("typed over");
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        w = WindowRegistry::existing<DBUtilsWindow>();
        QCOMPARE(w->TabPanel1->currentIndex(), 0);
        QCOMPARE(w->userColumns->listCount(), 0);
        QVERIFY(!w->ImportFlightlog->isEnabled());
        QVERIFY(w->EditField4->toPlainText().startsWith("Data MUST be in tab-separated text files"));
    }

    // Column map: what the first line of a file makes of the two lists.
    void selectionFillsTheColumnMap_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts"); // userColumns' first rows
        QTest::addColumn<QStringList>("indexes");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<int>("rows"); // of both lists
        QTest::newRow("three names") << QByteArray("Date\tFrom\tTo\r\n2009-03-14\tLHR\tJFK\r\n")
                                     << QStringList({"Date", "From", "To", ""}) << QStringList({"0", "1", "2", "3"})
                                     << QStringList({"x", "x", "x", "-"}) << 19;
        // clang-format off
        QTest::newRow("empty middle field") << QByteArray("Date\t\tTo")
                                            << QStringList({"Date", "", "To", ""}) << QStringList({"0", "1", "2", "3"})
                                            << QStringList({"x", "-", "x", "-"}) << 19;
        QTest::newRow("empty file") << QByteArray() << QStringList({"", "", "", ""})
                                    << QStringList({"0", "1", "2", "3"}) << QStringList({"-", "-", "-", "-"}) << 19;
        // clang-format on
        QByteArray wide;
        for (int k = 0; k < 25; ++k)
            wide += (k ? "\tf" : "f") + QByteArray::number(k);
        // clang-format off
        QTest::newRow("25 fields") << wide << QStringList({"f0", "f1", "f2", "f3"}) << QStringList({"0", "1", "2", "3"})
                                   << QStringList({"x", "x", "x", "x"}) << 25;
        // clang-format on
    }
    void selectionFillsTheColumnMap()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, indexes);
        QFETCH(QStringList, marks);
        QFETCH(int, rows);
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        select(bytes);
        QVERIFY(t->prompts->shown.isEmpty());
        QCOMPARE(listColumn(w->userColumns, 0).mid(0, 4), texts);
        QCOMPARE(listColumn(w->userColumns, 1).mid(0, 4), indexes);
        QCOMPARE(checks().mid(0, 4), marks);
        QCOMPARE(w->userColumns->listCount(), rows);
        QCOMPARE(w->flightLogColumns->listCount(), rows);
        QCOMPARE(w->userColumns->cell(rows - 1, 1), QString::number(rows - 1));
        QCOMPARE(w->userColumns->cell(rows - 1, 0).isEmpty(), rows == 19);
        QCOMPARE(w->ScrollBar1->maximum(), rows);
        QVERIFY(fileReady());
        QCOMPARE(w->UserFlightlogFile, t->path("log.txt"));
    }

    void shorterFileAfterALongerOne()
    {
        openWindow();
        QByteArray wide;
        for (int k = 0; k < 25; ++k)
            wide += (k ? "\tf" : "f") + QByteArray::number(k);
        select(wide);
        select("a\tb\tc\td\te\n");
        QCOMPARE(w->userColumns->listCount(), 25);
        QCOMPARE(w->flightLogColumns->listCount(), 25);
        const QStringList indexes = listColumn(w->userColumns, 1);
        QCOMPARE(indexes.mid(0, 6), QStringList({"0", "1", "2", "3", "4", "5"}));
        QCOMPARE(indexes.at(18), QString("18"));
        QCOMPARE(indexes.mid(19), QStringList(6, QString()));
        QCOMPARE(checks().mid(4), QStringList({"x"}) + QStringList(20, "-"));
    }

    void refusedSelections_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("two fields") << QByteArray("Date\tFrom\n") << "log.txt does not seem to be a tab separated flight log file.";
        QTest::newRow("one field") << QByteArray("Date\n") << "log.txt does not seem to be a tab separated flight log file.";
        QTest::newRow("empty first line") << QByteArray("\nDate\tFrom\tTo\n") << "log.txt does not seem to be a tab separated flight log file.";
        // clang-format on
    }
    void refusedSelections()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tFrom\tTo\n", "good.txt");
        select(bytes);
        QCOMPARE(t->prompts->shown, QStringList(message));
        // The earlier file's fields stay, but cannot be imported against this file.
        QCOMPARE(w->userColumns->cell(0, 0), QString("Date"));
        QVERIFY(noFileReady());
        QCOMPARE(w->UserFlightlogFile, t->path("log.txt"));
    }

    void missingFileAndCancel()
    {
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tFrom\tTo\n");
        t->prompts->chooseFile(t->path("gone.txt"));
        w->selectDatafile->click();
        QCOMPARE(t->prompts->shown, QStringList("File does not exist: " + t->path("gone.txt")));
        QVERIFY(noFileReady());

        t->prompts->clear();
        t->prompts->chooseFile(t->dir.path());
        w->selectDatafile->click();
        QCOMPARE(t->prompts->shown.size(), 1);
        QVERIFY2(t->prompts->shown.first().startsWith("The file could not be read: " + t->dir.path() + "\n\n"),
                 qPrintable(t->prompts->shown.first()));
        QVERIFY(noFileReady());

        select("Date\tFrom\tTo\n");
        t->prompts->chooseFile("");
        w->selectDatafile->click();
        QVERIFY(noFileReady());
        QVERIFY(w->UserFlightlogFile.isEmpty());
        QCOMPARE(w->userColumns->cell(1, 0), QString("From"));
        QCOMPARE(t->prompts->fileDialogTitles.last(),
                 QString("Select File\nSelect the tab-separated flightlog file you wish to load load."));
    }

    // The first line is read apart under the wait cursor: the event loop turns while it is read,
    // the listing filled only once it has been, and each selection ends as it always did. A window
    // closed in the first of those turns lives on, hidden, until the selection has ended, and is
    // not filled.
    void theFirstLineIsReadApart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("listed"); // userColumns' first row after the selection
        QTest::addColumn<bool>("closed");
        const QByteArray longLine = "Date\tAirline\t" + QByteArray(100'000, 'r') + "\n";
        // <path> stands for the file's full path.
        const QString tooLong =
            "The file could not be read: <path>\n\nLine 1 is longer than any row of the flightlog table can be.";
        for (bool closed : {false, true}) {
            const QByteArray when = closed ? " (closed)" : "";
            QTest::newRow("listed" + when) << QByteArray("Date\tAirline\tFlight\n") << QString() << "Date" << closed;
            QTest::newRow("two fields" + when)
                << QByteArray("Date\tAirline\n") << "log.txt does not seem to be a tab separated flight log file."
                << "Old" << closed;
            QTest::newRow("too long" + when) << longLine << tooLong << "Old" << closed;
        }
    }
    void theFirstLineIsReadApart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, listed);
        QFETCH(bool, closed);
        openWindow();
        // Values of 1000 bytes at most: the line of 100 KB is longer than any row can be.
        sqlite3_limit(t->db().handle(), SQLITE_LIMIT_LENGTH, 1000);
        w->TabPanel1->setCurrentIndex(2);
        select("Old\tFrom\tTo\n", "old.txt");
        QVERIFY(fileReady());
        const QString path = t->path("log.txt");
        writeFile(path, bytes);
        t->prompts->chooseFile(path);
        bool closedInTheRead = false;
        if (closed)
            QTimer::singleShot(0, w, [&] { closedInTheRead = w->close(); });
        // At every turn: the window alive, no message yet, and the old listing shown until the fill
        // has begun (the turns of the read).
        bool aliveAtTurns = true, filling = false, oldListInTheFill = false, messageAtTurns = false;
        int readTurns = 0;
        TurnCounter turns([&](int) {
            aliveAtTurns = aliveAtTurns && w;
            const bool oldList = w && w->userColumns->cell(0, 0) == "Old";
            readTurns += oldList && !filling;
            oldListInTheFill = oldListInTheFill || (oldList && filling);
            filling = filling || !oldList;
            messageAtTurns = messageAtTurns || !t->prompts->shown.isEmpty();
        });
        w->selectDatafile->click();
        turns.stop();
        QVERIFY2(readTurns >= 1, "the first line was read with no turn of the event loop");
        QVERIFY(turns.waitCursor);
        QVERIFY(aliveAtTurns);
        QVERIFY(!oldListInTheFill);
        QVERIFY(!messageAtTurns);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(t->prompts->shown, message.isEmpty()
                                        ? QStringList()
                                        : QStringList(QString(message).replace("<path>", QFileInfo(path).absoluteFilePath())));
        QCOMPARE(w->userColumns->cell(0, 0), closed ? QString("Old") : listed);
        QCOMPARE(w->ImportFlightlog->isEnabled(), message.isEmpty() && !closed);
        QCOMPARE(closedInTheRead, closed);
        QCOMPARE(w->isVisible(), !closed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w.isNull(), closed);
    }

    // The rows of a first line of many fields go in between turns of the event loop, under the
    // wait cursor, a turn coming after the first row however fast the machine is. Left open, the
    // window lists every field, with the blank rows that even out the lists. Closed at the first
    // turn of the fill, it is filled no further, lives on, hidden, until the selection has ended,
    // and then goes.
    void theColumnMapFillsBetweenTurns_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("left open") << false;
        QTest::newRow("closed") << true;
    }
    void theColumnMapFillsBetweenTurns()
    {
        QFETCH(bool, closed);
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        constexpr int fields = 200'000;
        t->prompts->chooseFile(t->path("log.txt"));
        writeFile(t->path("log.txt"), "Date\tA" + QByteArray(fields - 2, '\t') + "Z\n");
        // Turns with either list part filled, the rows userColumns held at the close.
        int fillTurns = 0, rowsAtClose = -1;
        bool aliveAtTurns = true;
        TurnCounter turns([&](int) {
            aliveAtTurns = aliveAtTurns && w;
            if (!w || rowsAtClose >= 0)
                return;
            const int users = w->userColumns->listCount(), legend = w->flightLogColumns->listCount();
            if ((users > 0 && users < fields) || (legend > 17 && legend < fields)) {
                ++fillTurns;
                if (closed && w->close())
                    rowsAtClose = users;
            }
        });
        w->selectDatafile->click();
        turns.stop();
        QVERIFY2(fillTurns >= 1, "the column map was filled with no turn of the event loop");
        QVERIFY(turns.waitCursor);
        QVERIFY(aliveAtTurns);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(t->prompts->shown, QStringList());
        QCOMPARE(w->isVisible(), !closed);
        if (closed) {
            QCOMPARE(fillTurns, 1);
            QCOMPARE(w->userColumns->listCount(), rowsAtClose);
            QCOMPARE(w->flightLogColumns->listCount(), 17);
            QVERIFY(!w->ImportFlightlog->isEnabled());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!w);
            return;
        }
        QCOMPARE(w->userColumns->listCount(), fields);
        QCOMPARE(w->flightLogColumns->listCount(), fields);
        QStringList names(fields), positions(fields);
        names.first() = "Date";
        names[1] = "A";
        names.last() = "Z";
        for (int k = 0; k < fields; ++k)
            positions[k] = QString::number(k);
        QCOMPARE(listColumn(w->userColumns, 0), names);
        QCOMPARE(listColumn(w->userColumns, 1), positions);
        for (int k = 0; k < fields; ++k)
            QCOMPARE(w->userColumns->cellCheck(k, 0), !names.at(k).isEmpty());
        QCOMPARE(listColumn(w->flightLogColumns, 0).mid(17), QStringList(fields - 17));
        QVERIFY(w->ImportFlightlog->isEnabled());
    }

    void theDateRowKeepsItsCheckOnAToggleOnly()
    {
        openWindow();
        select("Date\tFrom\tTo\tA\tB\tC\n");
        toggle(0);
        QCOMPARE(t->prompts->shown, QStringList("You must import a date to be able to create flightLog records."));
        QVERIFY(w->userColumns->cellCheck(0, 0));
        toggle(5);
        QVERIFY(!w->userColumns->cellCheck(5, 0));
        toggle(3);
        w->userColumns->moveRow(3, 0);
        QCOMPARE(t->prompts->shown.size(), 1);
        QVERIFY(!w->userColumns->cellCheck(0, 0));
        QCOMPARE(w->userColumns->cell(0, 1), QString("3"));
        // The import still reads the departure date from the field now in row 0.
        QCOMPARE(w->columnMap().targets[0].field, 3);
        QVERIFY(w->columnMap().targets[0].checked);
        QVERIFY(!w->columnMap().targets[5].checked);
    }

    void headingsNeverSort()
    {
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        select("b\tc\ta\n");
        for (ListBox *list : {w->userColumns, w->flightLogColumns}) {
            const QStringList before = listColumn(list, 0);
            QHeaderView *header = list->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
            QCOMPARE(listColumn(list, 0), before);
        }
    }

    // The legend of the flight log's fields shows every name whole, never cut with "...".
    void fieldNamesShowWhole()
    {
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        ListBox *list = w->flightLogColumns;
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        for (int row = 0; row < list->listCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            QVERIFY2(list->itemDelegate()->sizeHint(option, index).width() <= list->columnWidth(0),
                     qPrintable(list->cell(row, 0)));
        }
    }

    void theScrollBarMovesBothLists()
    {
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        QByteArray wide;
        for (int k = 0; k < 40; ++k)
            wide += (k ? "\tf" : "f") + QByteArray::number(k);
        select(wide);
        QCOMPARE(w->ScrollBar1->maximum(), 40);
        w->flightLogColumns->setListIndex(3);
        QCOMPARE(w->ScrollBar1->maximum(), 40);
        // The lists lay out their new rows when the event loop runs, as it does before any user action.
        QTRY_VERIFY(w->userColumns->verticalScrollBar()->maximum() >= 10);
        QTRY_VERIFY(w->flightLogColumns->verticalScrollBar()->maximum() >= 10);
        w->ScrollBar1->setValue(10);
        QCOMPARE(w->userColumns->scrollPosition(), 10);
        QCOMPARE(w->flightLogColumns->scrollPosition(), 10);
        // A list scrolled by itself takes the other along.
        w->userColumns->verticalScrollBar()->setValue(4);
        QCOMPARE(w->flightLogColumns->scrollPosition(), 4);
        QCOMPARE(w->ScrollBar1->value(), 4);
        w->flightLogColumns->verticalScrollBar()->setValue(7);
        QCOMPARE(w->userColumns->scrollPosition(), 7);
    }
    // A file with lines skipped and imported: the message counts both and names the log, which
    // names each line skipped and each airport read by its name.
    void importFromTheWindow()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(),
              {"insert into airports values ('ORD','Chicago O''Hare International Airport','Chicago',41.9786,-87.9048,-6)",
               "insert into airports values ('SFO','San Francisco International Airport','San Francisco',37.619,-122.375,-8)",
               "insert into airports values ('HND','Tokyo Haneda International Airport','Tokyo',35.552299,139.779999,9)",
               "insert into airports values ('NRT','Narita International Airport','Tokyo',35.764702,140.386002,9)"});
        w->TabPanel1->setCurrentIndex(2);
        select("When\tAirline\tFlight\tFrom\tTo\n"
               "3/1/2009\tUA\t1\tChicago\tSan Francisco\n"
               "3/2/2009\tUA\t2\tSFO\tTokyo\n"
               "2/30/2009\tUA\t3\tSFO\tORD\n");
        // "To" goes beside "To City".
        w->userColumns->moveRow(4, 6);
        QCOMPARE(w->columnMap().targets[6].field, 4);
        QVERIFY(!w->columnMap().targets[4].checked);
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList(importedMessage("2 flights imported, 1 line not imported.")));
        QVERIFY(noFileReady());
        QVERIFY(w->selectDatafile->isEnabled());
        QCOMPARE(w->UserFlightlogFile, t->path("log.txt"));
        QCOMPARE(w->ImportFlightlog->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(logLines().mid(0, 3),
                 QStringList({"3  : ToCity 'Tokyo' read as HND, Tokyo Haneda International Airport (found by airport name)",
                              "4  : Invalid date format. Could not convert. Date assigned as 2/30/2009",
                              "4  : Suspected non-flightlog record will not be imported 2/30/2009"}));
        auto *flights = WindowRegistry::existing<VexaWindow>();
        QVERIFY(flights && flights->isVisible());
        QCOMPARE(listColumn(flights->queryListing, 0), QStringList({"2009-03-02", "2009-03-01"}));
        // The flight window opened behind the user's window, which stays in front.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), w.data());
        QCOMPARE(committedRows(t->databasePath(), "select fromCity, toCity from flightlog order by fltDate"),
                 QStringList({"ORD|SFO", "SFO|HND"}));
    }

    // A class or an aircraft type given by its name is read as the code it names, and the log says
    // so, as it does for an airport found by its name; a code is taken as it is.
    void namesReadAsCodesAreNoted()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(), {"insert into classes values ('Y','Economy','')",
                                  "insert into aircraft values ('744','B744','Boeing 747-400','')"});
        w->TabPanel1->setCurrentIndex(2);
        // Each field stands beside its own target.
        select("Date\t\t\t\t\t\t\t\t\tClass\t\tAircraft\n"
               "2009-03-01\t\t\t\t\t\t\t\t\tEconomy\t\tBoeing 747\n"
               "2009-03-02\t\t\t\t\t\t\t\t\tY\t\tB744\n");
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList(importedMessage("2 flights imported, 0 lines not imported.")));
        // The two notes, then the closing line.
        QCOMPARE(logLines().size(), 3);
        QCOMPARE(logLines().mid(0, 2),
                 QStringList({"2  : Class 'Economy' read as Y, Economy (found by class name)",
                              "2  : Aircraft 'Boeing 747' read as 744, Boeing 747-400 (found by aircraft type)"}));
        QCOMPARE(committedRows(t->databasePath(), "select fltClass, aircraftCode from flightlog order by fltDate"),
                 QStringList({"Y|744", "Y|744"}));
    }

    // A file of US dates read in a locale whose dates are written otherwise: no line is a flight, and
    // the message says so, counts the lines and names the log; nothing changes and the flight window
    // is not brought up.
    void importThatSkipsEveryLine()
    {
        openWindow();
        QLocale::setDefault(QLocale::c());
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(), {"insert into flightlog (fltDate, fltNum) values ('2009-01-01', 'old')"});
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tAirline\tFlight\n3/1/2009\tUA\t1\n3/2/2009\tUA\t2\n3/13/2009\tUA\t3\n");
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList("No flight was imported, so the flight log was not changed.\n\n"
                                                "3 lines not imported.\n\nThe logfile says why:\n"
                                                + logPath()));
        QCOMPARE(logLines().size(), 7);
        QCOMPARE(logLines().at(5), "4  : Suspected non-flightlog record will not be imported 3/13/2009");
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList("old"));
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        QVERIFY(noFileReady());
    }

    // A field of a million characters is quoted in the log by its first 200 characters and "…",
    // also inside the statement of a failing insert, and the message box stays short.
    void hugeFieldsAreQuotedShort()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(), {"create trigger refuse before insert on flightlog when new.fltNum = 'BAD' "
                                  "begin select raise(abort, 'refused'); end"});
        w->TabPanel1->setCurrentIndex(2);
        const QByteArray huge(1000000, 'x');
        auto line = [](std::initializer_list<std::pair<int, QByteArray>> filled) {
            QByteArrayList fields(kImportTargets);
            for (const auto &[target, text] : filled)
                fields[target] = text;
            return fields.join('\t') + '\n';
        };
        QByteArrayList header;
        for (int i = 0; i < kImportTargets; ++i)
            header << "c" + QByteArray::number(i);
        // Each target reads its own field: the departure date, then the codes, a time, the
        // category and the remarks, then a flight the database refuses.
        select(header.join('\t') + '\n' + line({{tFltDate, huge}})
               + line({{tFltDate, "2009-03-01"},
                       {tFltAirline, huge},
                       {tFromCity, huge},
                       {tFromScheduled, huge},
                       {tFltClass, huge},
                       {tAircraftCode, huge},
                       {tFltCategory, huge},
                       {tRemarks, huge}})
               + line({{tFltDate, "2009-03-01"}, {tFltNum, "BAD"}, {tRemarks, huge}}));
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList("Row 4 : refused\n\nNo flight was imported, so the flight log was not changed."));
        const QString q = QString(200, 'x') + QChar(0x2026);
        QCOMPARE(QString::fromUtf8(readFile(t->path("FlightlogLogfile-2009-03-14.txt"))).split('\n', Qt::SkipEmptyParts),
                 QStringList({
                     "2  : Invalid date format. Could not convert. Date assigned as " + q,
                     "2  : Suspected non-flightlog record will not be imported " + q,
                     "3  :Neither probable IATA nor ICAO airline code not found for '" + q + "'. Assigned as '?\?'",
                     "3  : fromCity airport code not found for '" + q + "'. Assigned as '??\?'",
                     "3  : Invalid time format. Could not convert '" + q + "'. Time assigned as NULL",
                     "3  : Class code not found for '" + q + "'. Assigned as '?'",
                     "3  : IATA airline code not found for '" + q + "' from aircraft type. Assigned as 'x?\?'",
                     "3  : Note: Category '" + q + "'. Added to categories table",
                     "4  : Insert into database failed for query Insert into flightLog (fltDate,fltAirline,fltNum,fromCity,"
                     "fromScheduled,fromActual,toCity,toScheduled,toActual,fltClass,fltSeat,aircraftCode,aircraftRegNum,"
                     "fltCategory,remarks,ffmiles,fltMiles,toDate) values ('2009-03-01','','BAD','',NULL,NULL,'',NULL,NULL,'',"
                     "'','','','','"
                         + q + "',0.0,0.0,'2009-03-01')",
                 }));
    }

    // A year is read from its digits: one written with an exponent ("2E90", "2e3 ") is the year of
    // its first digit, so the line is refused and logged as written, never stored in another year;
    // such an arrival date gives way to the departure date.
    void exponentsAreNoPartOfAYear()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        w->TabPanel1->setCurrentIndex(2);
        QStringList header;
        for (int i = 0; i < kImportTargets; ++i)
            header << QString("Field %1").arg(i);
        select(header.join('\t').toUtf8()
               + "\n"
                 "2E90-04-03\tBA\t1\n"
                 "2e3 -05-01\tBA\t2\n"
                 "2009-03-01\tBA\t3"
               + QByteArray(kImportTargets - 3, '\t') + "1e10-03-02\n");
        QVERIFY(w->columnMap().targets[tToDate].checked);
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList(importedMessage("1 flight imported, 2 lines not imported.")));
        // The three lines, then the closing line.
        QCOMPARE(logLines().size(), 4);
        QCOMPARE(logLines().mid(0, 3), QStringList({"2  : Suspected non-flightlog record will not be imported 2E90-04-03",
                                                    "3  : Suspected non-flightlog record will not be imported 2e3 -05-01",
                                                    "4  : Suspected bad date. Will be assigned as departure date 2009-03-01"}));
        QCOMPARE(committedRows(t->databasePath(), "select fltNum, fltDate, toDate from flightlog"),
                 QStringList("3|2009-03-01|2009-03-01"));
    }

    // "Delete current contents first" with a file whose dates never read: the old flights stay and
    // the message says no flight came in.
    void replacingImportThatFindsNoFlight()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(), {"insert into flightlog (fltDate, fltNum) values ('2009-01-01', 'old')"});
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tAirline\tFlight\nbaddate0\tBA\t1\nbaddate1\tBA\t2\n");
        w->deleteCurContents->setChecked(true);
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList("No flight was imported, so the flight log was not changed.\n\n"
                                                "2 lines not imported.\n\nThe logfile says why:\n"
                                                + logPath()));
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList("old"));
        QVERIFY(QFile::exists(t->path("FlightlogLogfile-2009-03-14.txt")));
        QVERIFY(noFileReady());
    }

    // "Delete current contents first" with a file that would leave fewer flights than the log
    // holds, or few of its dates, asks first, naming both counts, before anything is committed:
    // No (the default) and Escape keep the log's file byte for byte and the file ready; Yes
    // replaces the flights and the message says how many were deleted. A file of as many flights
    // on the log's dates asks nothing.
    void replacingImportAsksFirst_data()
    {
        QTest::addColumn<int>("heldFlights");  // the log holds this many flights
        QTest::addColumn<int>("heldDates");    // over this many dates
        QTest::addColumn<QByteArray>("lines"); // the file's lines after its header
        QTest::addColumn<QString>("question"); // "" for none
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("counts"); // the closing message's counts; "" for none

        QByteArray oneOfTen = "2009-03-01\tBA\t1\n";
        for (int i = 0; i < 9; ++i)
            oneOfTen += "baddate\tBA\t2\n";
        const QString fewer = "log.txt holds 1 flight to import; the flightlog table holds 40; 0 of the 40 flight dates "
                              "stored are among them. Replace them?";
        QTest::newRow("fewer, No") << 40 << 40 << oneOfTen << fewer << "No"
                                   << "";
        QTest::newRow("fewer, Escape") << 40 << 40 << oneOfTen << fewer << ""
                                       << "";
        QTest::newRow("fewer, Yes") << 40 << 40 << oneOfTen << fewer << "Yes"
                                    << "40 flights deleted, 1 flight imported, 9 lines not imported.";
        // As many flights as the log holds and more, all of other dates.
        QByteArray otherDates;
        for (int i = 0; i < 41; ++i)
            otherDates += "2009-03-01\tBA\t" + QByteArray::number(i) + "\n";
        QTest::newRow("other dates, No") << 40 << 2 << otherDates
                                         << "log.txt holds 41 flights to import; 0 of the 2 flight dates stored are among "
                                            "them. Replace them?"
                                         << "No"
                                         << "";
        // Ten flights of each of the log's four dates and one more.
        QByteArray sameDates;
        for (int i = 0; i < 41; ++i)
            sameDates += "2008-01-0" + QByteArray::number(1 + i % 4) + "\tBA\t" + QByteArray::number(i) + "\n";
        QTest::newRow("as many, same dates") << 40 << 4 << sameDates << ""
                                             << ""
                                             << "40 flights deleted, 41 flights imported, 0 lines not imported.";
        // Counts of four digits and more, written as the user's locale groups digits.
        QByteArray thousands;
        for (int i = 0; i < 1500; ++i)
            thousands += "2009-03-01\tBA\t" + QByteArray::number(i) + "\n";
        for (int i = 0; i < 1001; ++i)
            thousands += "baddate\tBA\t1\n";
        QTest::newRow("thousands, Yes") << 2000 << 2 << thousands
                                        << "log.txt holds 1,500 flights to import; the flightlog table holds 2,000; 0 of "
                                           "the 2 flight dates stored are among them. Replace them?"
                                        << "Yes"
                                        << "2,000 flights deleted, 1,500 flights imported, 1,001 lines not imported.";
    }
    void replacingImportAsksFirst()
    {
        QFETCH(int, heldFlights);
        QFETCH(int, heldDates);
        QFETCH(QByteArray, lines);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, counts);
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(), {QString("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                                          "insert into flightlog (fltDate, fltNum) "
                                          "select date('2008-01-01', (i % %2) || ' days'), 'old' from n")
                                      .arg(heldFlights - 1)
                                      .arg(heldDates)});
        const QByteArray before = readFile(t->databasePath());
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tAirline\tFlight\n" + lines);
        w->deleteCurContents->setChecked(true);
        if (!question.isEmpty())
            t->prompts->answer(answer);
        w->ImportFlightlog->click();
        QVERIFY(t->prompts->allAnswersUsed());
        QStringList shown = question.isEmpty() ? QStringList() : QStringList(question);
        if (counts.isEmpty()) {
            // Nothing more is said, and the file stays ready to be imported without deleting.
            QCOMPARE(t->prompts->shown, shown);
            QCOMPARE(readFile(t->databasePath()), before);
            QVERIFY(fileReady());
            return;
        }
        QCOMPARE(t->prompts->shown, shown << importedMessage(counts));
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from flightlog where fltNum = 'old'"), QStringList("0"));
        QVERIFY(noFileReady());
    }

    // A flight the database refuses stops the import and undoes it, the deletion of the old
    // flights included: the message says so after the database's reason.
    void refusedFlightUndoesTheWholeImport()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(
            t->databasePath(),
            {"insert into flightlog (fltDate, fltNum) values ('2009-01-01', 'old')",
             "create trigger refuse before insert on flightlog when new.fltNum = 'BAD' begin select raise(abort, 'refused'); end"});
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tAirline\tFlight\n2009-03-01\tBA\t1\n2009-03-02\tBA\tBAD\n2009-03-03\tBA\t3\n");
        w->deleteCurContents->setChecked(true);
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList("Row 3 : refused\n\nNo flight was imported, so the flight log was not changed."));
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList("old"));
        QVERIFY(noFileReady());
    }

    // A category that first appears in the imported file reaches the open flight window's lists.
    void importedCategoryReachesTheFlightWindow()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        auto *flights = WindowRegistry::instance<VexaWindow>();
        flights->show();
        QVERIFY(!listColumn(flights->CatList, 0).contains("Holiday"));
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tAirline\tFlight\tCategory\n2009-03-01\tBA\t1\tHoliday\n");
        // "Category" goes beside the flight log's category.
        w->userColumns->moveRow(3, 13);
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList(importedMessage("1 flight imported, 0 lines not imported.")));
        QVERIFY(listColumn(flights->CatList, 0).contains("Holiday"));
        QVERIFY(flights->Category->findText("Holiday") >= 0);
    }

    // The import runs on a connection of its own while the windows paint: the flight window,
    // open, keeps listing the flights as they were, and the application's connection holds nothing
    // pending at any turn of the event loop, up to the end of the commit.
    void importLetsTheWindowsPaint()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(), {"insert into flightlog (fltDate, fltNum) values ('2009-01-01', 'old')"});
        // The turns up to the run's first notice are the run's: heard here before the flight
        // window, which lists again when it hears it.
        bool noticed = false;
        int runTurns = 0, pending = 0, oldList = 0;
        connect(&t->app->changes(), &ChangeNotice::codesReplaced, w, [&] { noticed = true; });
        connect(&t->app->changes(), &ChangeNotice::flightsReplaced, w, [&] { noticed = true; });
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        auto *flights = WindowRegistry::instance<VexaWindow>();
        flights->show();
        w->TabPanel1->setCurrentIndex(2);
        // Enough lines that the windows get turns (at most every 50 ms) however fast the machine is.
        QByteArray bytes = "Date\tAirline\tFlight\n";
        for (int i = 0; i < 100000; ++i)
            bytes += "2009-03-01\tBA\t" + QByteArray::number(i) + "\n";
        select(bytes);
        TurnCounter turns([&](int) {
            if (noticed)
                return;
            ++runTurns;
            pending += t->db().inTransaction();
            oldList += flights->queryListing->listCount() == 1;
        });
        w->ImportFlightlog->click();
        turns.stop();
        QCOMPARE(t->prompts->shown, QStringList(importedMessage("100,000 flights imported, 0 lines not imported.")));
        QVERIFY2(runTurns >= 1, qPrintable(QString::number(runTurns)));
        QCOMPARE(pending, 0);
        QCOMPARE(oldList, runTurns);
        QCOMPARE(flights->queryListing->listCount(), 100001);
        QCOMPARE(w->ImportFlightlog->cursor().shape(), Qt::ArrowCursor);
    }

    // Events that reach the window while an import runs start no second run; a close goes through,
    // the window living on, hidden, at every turn of the import, which still ends and says what it
    // did before the window goes.
    void aRunningImportEndsInItsClosedWindow()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        // Enough lines that the run yields (at most every 50 ms) however fast the machine is.
        QByteArray bytes = "Date\tAirline\tFlight\n";
        for (int i = 0; i < 200000; ++i)
            bytes += "2009-03-01\tBA\t" + QByteArray::number(i) + "\n";
        select(bytes);
        bool sawRun = false, closed = false;
        QTimer::singleShot(0, w, [&] {
            sawRun = w->importRunning();
            w->ImportFlightlog->click();
            closed = w->close();
        });
        // Whether the window was gone at a turn of the import after its close.
        bool goneMeanwhile = false;
        QTimer turns;
        connect(&turns, &QTimer::timeout, &turns, [&] { goneMeanwhile = goneMeanwhile || (closed && !w); });
        turns.start(0);
        w->ImportFlightlog->click();
        turns.stop();
        QVERIFY(sawRun);
        QVERIFY(closed);
        QVERIFY(!goneMeanwhile);
        QVERIFY(w && !w->isVisible());
        QCOMPARE(t->prompts->shown, QStringList(importedMessage("200,000 flights imported, 0 lines not imported.")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from flightlog"), QStringList("200000"));
    }

    // The flight window closed while Compress or an import runs (with a code window open) is
    // never used once deleted: it lives on, hidden, until the work has returned and told its
    // notice, lists nothing again on that notice, the work says how it went, and the window goes.
    void flightWindowClosedWhileLongWorkRuns_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("compress") << false;
        QTest::newRow("import") << true;
    }
    void flightWindowClosedWhileLongWorkRuns()
    {
        QFETCH(bool, import);
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        QVERIFY(t->db().execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                                "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity) "
                                "select date('1990-01-01', (i % 9000) || ' days'), 'BA', i, 'LHR', 'JFK' from n"));
        QVERIFY(t->db().commit());
        QPointer<VexaWindow> flights = WindowRegistry::instance<VexaWindow>();
        flights->show();
        QVERIFY(QTest::qWaitForWindowExposed(flights));
        t->app->menuBar().item("CodesReferencesAirportCodes")->trigger();
        QVERIFY(flights->queryListing->listCount() == 20000);
        QByteArray bytes = "Date\tAirline\tFlight\n";
        for (int i = 0; i < 20000; ++i)
            bytes += "2009-03-01\tBA\t" + QByteArray::number(i) + "\n";
        if (import) {
            w->TabPanel1->setCurrentIndex(2);
            select(bytes);
        } else {
            w->TabPanel1->setCurrentIndex(3);
        }
        bool closed = false;
        QTimer::singleShot(0, flights, [&] { closed = flights->close(); });
        // Whether the window was gone at a turn of the work after its close, and at the notice.
        bool goneMeanwhile = false, aliveAtNotice = false;
        QTimer turns;
        connect(&turns, &QTimer::timeout, &turns, [&] { goneMeanwhile = goneMeanwhile || (closed && !flights); });
        turns.start(0);
        const QObject notices;
        connect(&t->app->changes(), &ChangeNotice::flightsReplaced, &notices, [&] { aliveAtNotice = !flights.isNull(); });
        const QSignalSpy listed(flights->queryListing->model(), &QAbstractItemModel::modelReset);
        if (import)
            w->ImportFlightlog->click();
        else
            w->PushButton14->click();
        turns.stop();
        QVERIFY(closed);
        QVERIFY(!goneMeanwhile);
        QVERIFY(aliveAtNotice);
        QVERIFY(flights && !flights->isVisible());
        QCOMPARE(listed.count(), 0);
        QCOMPARE(flights->queryListing->listCount(), 20000);
        QCOMPARE(t->prompts->shown, QStringList(import ? importedMessage("20,000 flights imported, 0 lines not imported.")
                                                       : QString("Database compression complete.")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!flights);
    }

    void importRefusals()
    {
        openWindow();
        w->ImportFlightlog_Action();
        QCOMPARE(t->prompts->shown, QStringList("User's flightlog file not selected. Please select file first."));
        t->prompts->clear();

        select("Date\tFrom\tTo\n2009-03-01\tORD\tSFO\n");
        QFile::remove(t->path("log.txt"));
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown, QStringList("File does not exist: " + t->path("log.txt")));
        QVERIFY(noFileReady());
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
    }

    // A log that cannot be written stops the import before anything changes, and the message says
    // so: it is not the note of a run that imported its flights but lost its log.
    void unwritableLogLeavesTheFlightLog()
    {
        openWindow();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        alter(t->databasePath(), {"insert into flightlog (fltDate, fltNum) values ('2009-01-01', 'old')"});
        QVERIFY(QDir().mkpath(logPath()));
        w->TabPanel1->setCurrentIndex(2);
        select("Date\tAirline\tFlight\n2009-03-01\tBA\t1\n");
        w->deleteCurContents->setChecked(true);
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->shown.size(), 1);
        const QString shown = t->prompts->shown.first();
        QVERIFY2(shown.startsWith("The log file could not be written: " + logPath() + "\n\n"), qPrintable(shown));
        QVERIFY2(shown.endsWith("\n\nNo flight was imported, so the flight log was not changed."), qPrintable(shown));
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList("old"));
        QVERIFY(noFileReady());
    }

    void gmtOffsets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("offsets"); // LHR, JFK, BOM afterwards
        QTest::addColumn<int>("notices");         // that the airports changed
        const QString cancelled = "Airports table GMT offset update\n\nError updating table. : %1  Changes cancelled.";
        const QStringList before({"1", "-4", "5"});
        // clang-format off
        QTest::newRow("three lines") << QByteArray("LHR\t0\nJFK\t-5\r\nBOM\t5.5\tIST\n") << "GMT offsets updated from file."
                                     << QStringList({"0", "-5", "5.5"}) << 1;
        QTest::newRow("empty lines and unknown codes") << QByteArray("\nQQQ\t3\n\nJFK\t-5\n") << "GMT offsets updated from file."
                                                       << QStringList({"1", "-5", "5"}) << 1;
        QTest::newRow("bad third line") << QByteArray("LHR\t0\nJFK\t-5\nBOM\t5,5\n") << cancelled.arg("BOM on line 3") << before << 0;
        QTest::newRow("empty offset") << QByteArray("LHR\t0\nJFK\t\n") << cancelled.arg("JFK on line 2") << before << 0;
        QTest::newRow("no offset") << QByteArray("LHR\t0\nJFK\n") << cancelled.arg("JFK on line 2") << before << 0;
        QTest::newRow("offset that is SQL") << QByteArray("LHR\t0 where 1=1 --\n") << cancelled.arg("LHR on line 1") << before << 0;
        QTest::newRow("no code") << QByteArray("LHR\t0\n\n\tfive\n") << cancelled.arg("line 3") << before << 0;
        QTest::newRow("long code") << QByteArray("LHR\t0\n" + QByteArray(300, 'L') + "\tfive\n")
                                   << cancelled.arg(QString(200, 'L') + QChar(0x2026) + " on line 2") << before << 0;
        // The lines counted are the file's, empty ones included.
        QTest::newRow("binary") << QByteArray("LHR\t0\n\n\xff" "3J\xf2v\x01'+\xbb\x00\x10\x9b\t\x7f\n", 20)
                                << cancelled.arg("line 3 is not text") << before << 0;
        QTest::newRow("code with a quote") << QByteArray("LHR' or '1'='1\t0\n") << "GMT offsets updated from file." << before << 0;
        QTest::newRow("unknown codes only") << QByteArray("QQQ\t3\nXXX\t1\n") << "GMT offsets updated from file." << before << 0;
        // clang-format on
    }
    void gmtOffsets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QStringList, offsets);
        QFETCH(int, notices);
        openWindow();
        alter(t->databasePath(), {"insert into airports (airportCode, GMToffset) values ('LHR', 1), ('JFK', -4), ('BOM', 5)"});
        writeFile(t->path("gmt.txt"), bytes);
        t->prompts->answer("Yes");
        t->prompts->chooseFile(t->path("gmt.txt"));
        QSignalSpy noticed(&t->app->changes(), &ChangeNotice::codesReplaced);
        w->PushButton12_Action();
        QCOMPARE(noticed.size(), notices);
        QCOMPARE(t->prompts->questions.first().message,
                 QString("Update GMT offset\n\nUpdate GMT offsets from tab separated textfile (airport code,offset)"));
        QCOMPARE(t->prompts->fileDialogTitles, QStringList("Load GMT offset\nGMT offset."));
        QCOMPARE(t->prompts->messages, QStringList(message));
        QStringList stored;
        for (const QString &code : QStringList{"LHR", "JFK", "BOM"})
            stored << committedRows(t->databasePath(), "select GMToffset from airports where airportCode = '" + code + "'");
        QCOMPARE(stored, offsets);
        QVERIFY(!t->db().inTransaction());
    }

    // A database that refuses a write names its own reason, not the line that was fine.
    void gmtOffsetsOnAFullDisk()
    {
        openWindow();
        alter(t->databasePath(),
              {"insert into airports (airportCode, GMToffset) values ('AAA', 1), ('LHR', 1)", "create table pad (x)",
               "create trigger grow after update on airports begin insert into pad values (zeroblob(100000)); end"});
        // No page beyond those the file has: the first write that needs one fails as on a full disk.
        const QString pages = committedRows(t->databasePath(), "pragma page_count").value(0);
        QVERIFY(t->db().execute("pragma max_page_count = " + pages));
        QVERIFY(t->db().commit());
        writeFile(t->path("gmt.txt"), "AAA\t2\nLHR\t0\n");
        t->prompts->answer("Yes");
        t->prompts->chooseFile(t->path("gmt.txt"));
        w->PushButton12_Action();
        QCOMPARE(t->prompts->messages, QStringList("Airports table GMT offset update\n\nError updating table. : "
                                                   "database or disk is full  Changes cancelled."));
        QCOMPARE(committedRows(t->databasePath(), "select GMToffset from airports order by airportCode"),
                 QStringList({"1", "1"}));
        QVERIFY(!t->db().inTransaction());
    }

    void gmtOffsetsDeclined()
    {
        openWindow();
        t->prompts->answer("No");
        w->PushButton12_Action();
        t->prompts->answer("Yes");
        t->prompts->chooseFile("");
        w->PushButton12_Action();
        QVERIFY(t->prompts->messages.isEmpty());
    }
};

QTEST_MAIN(TestDBUtilsWindow)
#include "tst_dbutilswindow.moc"
