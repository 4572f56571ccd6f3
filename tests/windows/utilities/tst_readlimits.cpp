// Every file the user picks in the Database Utilities window is read no further than a row can be:
// the import's column listing and the import itself (a flight), the GMT offset update (an airport).
// A line longer is refused once the reading passes that length, naming the line, with little
// of it held, and the log is left as it was. The longest row follows the connection's longest
// value, made small here so that a file of a few MB shows it.
#include "windows/utilities/dbutilswindow.h"

#include "apptest.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "peakmemory.h"
#include "testfiles.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include <sqlite3.h>

class TestReadLimits : public AppTest
{
    Q_OBJECT

    static constexpr qint64 kLine = 64 * 1024 * 1024;

    QPointer<DBUtilsWindow> w;

    void openWindow()
    {
        startWithDatabase();
        t->clock->current = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        w = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        sqlite3_limit(t->db().handle(), SQLITE_LIMIT_LENGTH, 1'000'000);
    }

    // The lines before, then a line of `before` and kLine bytes of filler, then the lines after:
    // written in pieces, so that the test itself never holds the long line.
    static QString writeWithALongLine(const QString &path, const QByteArray &before, const QByteArray &start,
                                      const QByteArray &after, const QByteArray &end = QByteArray(), char filler = 'r')
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(before + start);
        const QByteArray piece(1024 * 1024, filler);
        for (qint64 written = 0; written < kLine; written += piece.size())
            file.write(piece);
        file.write(end + "\n" + after);
        return QFileInfo(path).absoluteFilePath();
    }

    // Runs the user's step, checks that the only message is the refusal of the line and that the
    // peak memory grew by little meanwhile.
    void refused(const std::function<void()> &step, const QString &path, int line, const QString &table,
                 const QString &more = QString())
    {
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        step();
        const qint64 growth = PeakMemory::bytes() - before;
        QCOMPARE(t->prompts->messages,
                 QStringList("The file could not be read: " + path
                             + QString("\n\nLine %1 is longer than any row of the %2 table can be.").arg(line).arg(table)
                             + more));
        QVERIFY(t->prompts->allAnswersUsed());
        QVERIFY(!t->db().inTransaction());
        qInfo("peak memory grew by %lld KB", growth >> 10);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 16 * 1024 * 1024, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
#endif
    }

    bool noFileReady() const
    {
        return !w->ImportFlightlog->isEnabled() && !w->ignoreHeaderRow->isEnabled() && !w->deleteCurContents->isEnabled();
    }

private slots:
    // The first line is all the column listing reads: a long one refuses the file, and no column
    // is listed.
    void columnListing()
    {
        openWindow();
        w->TabPanel1->setCurrentIndex(2);
        const QString path = writeWithALongLine(t->path("log.txt"), "", "Date\tAirline\t", "2009-03-01\tBA\t1\n");
        const QByteArray database = readFile(t->databasePath());
        t->prompts->chooseFile(path);
        refused([this] { w->selectDatafile->click(); }, path, 1, "flightlog");
        QCOMPARE(w->userColumns->listCount(), 0);
        QVERIFY(noFileReady());
        QCOMPARE(readFile(t->databasePath()), database);
    }

    // A long first line that a flight can hold is listed at what the list shows: only the start of
    // each field is kept, cut at a character, and the line is never held whole.
    void columnListingOfALongFirstLine()
    {
        openWindow();
        sqlite3_limit(t->db().handle(), SQLITE_LIMIT_LENGTH, 1'000'000'000);
        w->TabPanel1->setCurrentIndex(2);
        // The third field's 4096th byte is the first of a "ü".
        const QByteArray umlauts = "x" + QByteArray("\xC3\xBC").repeated(3000);
        const QString path = writeWithALongLine(t->path("log.txt"), "", "Date\t" + umlauts + "\t\t", "");
        t->prompts->chooseFile(path);
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        w->selectDatafile->click();
        const qint64 growth = PeakMemory::bytes() - before;
        qInfo("peak memory grew by %lld KB", growth >> 10);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 16 * 1024 * 1024, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
#endif
        QCOMPARE(t->prompts->messages, QStringList());
        QVERIFY(w->ImportFlightlog->isEnabled());
        QCOMPARE(w->userColumns->listCount(), 19);
        QCOMPARE(w->userColumns->cell(0, 0), QString("Date"));
        QCOMPARE(w->userColumns->cell(1, 0), "x" + QString("ü").repeated(2047));
        QCOMPARE(w->userColumns->cell(2, 0), QString());
        QCOMPARE(w->userColumns->cell(3, 0), QString(4096, 'r'));
        QCOMPARE(w->userColumns->cell(3, 1), QString("3"));
        QVERIFY(w->userColumns->cellCheck(3, 0));
        QVERIFY(!w->userColumns->cellCheck(2, 0));
    }

    // A long line that a flight can hold is imported holding it once, beside what SQLite makes of
    // a value it stores (its row, as large again): a long time, no time, is read in place, so is
    // a long date, and a field of Latin-1 is rewritten as UTF-8 in place.
    void importOfALongLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<char>("filler");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<double>("most"); // the peak growth allowed, in lines
        const QString cut = "'" + QString(200, 'r') + "…'";
        // The header names the fields of targets 0, 1, 2, 4, 14 and 16 (the departure time, the
        // remarks and the arrival date), which the column map then takes as they stand.
        const QByteArray arrival = "2009-03-02\tBA\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
        // clang-format off
        QTest::newRow("a long time") << QByteArray("2009-03-02\tBA\t1\t\t") << 'r' << QByteArray("\t\t\t\t\t\t\t\t\t\tremark")
            << "1|rem|rk|6||2009-03-02" << QStringList("2  : Invalid time format. Could not convert " + cut + ". Time assigned as NULL") << 1.5;
        QTest::newRow("a long date") << arrival << 'r' << QByteArray("")
            << "1|||0||2009-03-02" << QStringList({"2  : Invalid date format. Could not convert. Date assigned as 2009-03-02",
                                                  "2  : Suspected bad date. Will be assigned as departure date 2009-03-02"}) << 1.5;
        QTest::newRow("a date in long blanks") << arrival << ' ' << QByteArray("2009-03-05")
            << "1|||0||2009-03-05" << QStringList() << 1.5;
        QTest::newRow("long Latin-1 remarks") << QByteArray("2009-03-02\tBA\t1\t\t\t\t\t\t\t\t\t\t\t\t") << 'r' << QByteArray("\xE9")
            << QString("1|rrr|ré|%1||2009-03-02").arg(kLine + 1) << QStringList() << 2.5;
        QTest::newRow("long remarks") << QByteArray("2009-03-02\tBA\t1\t\t\t\t\t\t\t\t\t\t\t\t") << 'r' << QByteArray("")
            << QString("1|rrr|rr|%1||2009-03-02").arg(kLine) << QStringList() << 2.5;
        // clang-format on
    }

    void importOfALongLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(char, filler);
        QFETCH(QByteArray, after);
        QFETCH(QString, stored);
        QFETCH(QStringList, log);
        QFETCH(double, most);
        openWindow();
        sqlite3_limit(t->db().handle(), SQLITE_LIMIT_LENGTH, 1'000'000'000);
        w->TabPanel1->setCurrentIndex(2);
        const QString path =
            writeWithALongLine(t->path("log.txt"), "Date\tAirline\tFlight\t\tDeparts\t\t\t\t\t\t\t\t\t\tRemarks\t\tArrives\n",
                               before, "", after, filler);
        t->prompts->chooseFile(path);
        w->selectDatafile->click();
        QCOMPARE(t->prompts->messages, QStringList());
        // The run is measured up to its message: the flight window then opens and shows the new
        // flight, which is what that window costs.
        if (const auto flights = WindowRegistry::existing<VexaWindow>())
            flights->close();
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 start = PeakMemory::bytes();
        qint64 growth = -1;
        t->prompts->whileShown = [&](const QString &) { growth = PeakMemory::bytes() - start; };
        w->ImportFlightlog->click();
        QCOMPARE(t->prompts->messages.size(), 1);
        QVERIFY2(t->prompts->messages.first().startsWith("Flightlog imported\n\n1 flight imported"),
                 qPrintable(t->prompts->messages.first()));
        QCOMPARE(committedRows(t->databasePath(),
                               "select fltNum || '|' || substr(remarks, 1, 3) || '|' || substr(remarks, -2) || '|' "
                               "|| length(remarks) || '|' || ifnull(fromScheduled, '') || '|' || toDate from flightlog"),
                 QStringList(stored));
        QStringList logLines =
            QString::fromUtf8(readFile(t->path("FlightlogLogfile-2009-03-14.txt"))).split('\n', Qt::SkipEmptyParts);
        logLines.removeLast(); // the closing line
        QCOMPARE(logLines, log);
        qInfo("peak memory grew by %.2f times the line", double(growth) / kLine);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth <= most * kLine, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
#else
        Q_UNUSED(most); // the sanitizer's own bookkeeping is no measure of what the import holds
#endif
    }

    // A long line after flights that went in undoes the whole import, the deletion of the flights
    // held included.
    void import()
    {
        openWindow();
        alter(t->databasePath(), {"insert into flightlog (fltDate, fltNum) values ('2009-01-01', 'old')"});
        w->TabPanel1->setCurrentIndex(2);
        const QString path = writeWithALongLine(t->path("log.txt"), "Date\tAirline\tFlight\n2009-03-01\tBA\t1\n",
                                                "2009-03-02\tBA\t", "2009-03-03\tBA\t3\n");
        t->prompts->chooseFile(path);
        w->selectDatafile->click();
        QVERIFY(t->prompts->messages.isEmpty());
        QCOMPARE(w->userColumns->cell(2, 0), QString("Flight"));
        w->deleteCurContents->setChecked(true);
        const QByteArray database = readFile(t->databasePath());
        refused([this] { w->ImportFlightlog->click(); }, path, 3, "flightlog",
                "\n\nNo flight was imported, so the flight log was not changed.");
        QCOMPARE(readFile(t->databasePath()), database);
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList("old"));
    }

    // The GMT offset update reads the file as it goes: a long line after one that set an offset
    // cancels the update.
    void gmtOffsets()
    {
        openWindow();
        alter(t->databasePath(), {"insert into airports (airportCode, GMToffset) values ('LHR', 1), ('JFK', -4)"});
        const QString path = writeWithALongLine(t->path("gmt.txt"), "LHR\t0\n", "JFK\t-5\t", "");
        const QByteArray database = readFile(t->databasePath());
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        refused([this] { w->PushButton12_Action(); }, path, 2, "airports");
        QCOMPARE(readFile(t->databasePath()), database);
        QCOMPARE(committedRows(t->databasePath(), "select GMToffset from airports order by airportCode"),
                 QStringList({"-4", "1"}));
    }

    // Lines that fit are read one at a time as the offsets go in: a file of many lines is never
    // held whole.
    void gmtOffsetsFromALargeFile()
    {
        openWindow();
        alter(t->databasePath(), {"insert into airports (airportCode, GMToffset) values ('LHR', 1), ('JFK', -4)"});
        const QString path = t->path("gmt.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray line = "LHR\t2\t" + QByteArray(1000, 'r') + "\n";
            for (qint64 written = 0; written < kLine; written += line.size())
                file.write(line);
        }
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        w->PushButton12_Action();
        const qint64 growth = PeakMemory::bytes() - before;
        QCOMPARE(t->prompts->messages, QStringList("GMT offsets updated from file."));
        QCOMPARE(committedRows(t->databasePath(), "select GMToffset from airports order by airportCode"),
                 QStringList({"-4", "2"}));
        qInfo("peak memory grew by %lld KB", growth >> 10);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 16 * 1024 * 1024, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
#endif
    }
};

QTEST_MAIN(TestReadLimits)
#include "tst_readlimits.moc"
