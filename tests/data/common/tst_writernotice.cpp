// Every data function that replaces or renumbers rows says so on the change notice once its change
// is committed, and says nothing when it failed or was rolled back.

#include "base/textfile.h"
#include "data/backup/backuptables.h"
#include "data/backup/tablereplace.h"
#include "data/codes/coderecord.h"
#include "data/codes/codewrite.h"
#include "data/common/changenotice.h"
#include "data/common/schema.h"
#include "data/common/timeprefs.h"
#include "data/import/flightlogimport.h"
#include "data/import/gmtoffsets.h"
#include "data/utilities/compressdatabase.h"
#include "data/utilities/tablerecreation.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// What the notice said: "flights", the code tables' names, in order, with the source's name, and
// "time" with each time format.
QStringList heard(const QSignalSpy &flights, const QSignalSpy &codes, const QSignalSpy &times)
{
    // Times are listed first, then codes, then flights, whatever order the signals arrived in.
    // Only the order within each signal is kept.
    QStringList said;
    for (const QList<QVariant> &signal : times)
        said << QStringLiteral("time ") + signal.at(0).toString();
    for (const QList<QVariant> &signal : codes) {
        // names is indexed by the CodeTable value taken as an int, so it must follow the enum's
        // order.
        static const char *const names[] = {"airports", "airlines", "aircraft", "classes", "categories"};
        // A null source gives the bare table name. A named one adds "@" and the name, as in
        // categories@window.
        const auto *source = signal.at(1).value<QObject *>();
        said << QString::fromLatin1(names[int(signal.at(0).value<CodeTable>())])
                    + (source ? QLatin1Char('@') + source->objectName() : QString());
    }
    for (qsizetype i = 0; i < flights.count(); ++i)
        said << QStringLiteral("flights");
    return said;
}

} // namespace

// Runs each writer once to succeed and once to fail, then compares what the change notice said.
class TestWriterNotice : public DataTest
{
    Q_OBJECT

    // Runs the write named by the case on the fixture's database.
    void write(const QString &writer, bool fails, QObject *source)
    {
        Database &db = t->db();
        ChangeNotice &changes = t->changes;
        if (writer == "compress") {
            // VACUUM refuses to run inside a transaction.
            if (fails)
                QVERIFY(db.execute("insert into categories (category) values ('x')"));
            compressDatabase(db, changes);
        } else if (writer == "gmt") {
            // An offset that names no airport changes nothing.
            QVERIFY(db.execute("insert into airports (airportCode) values ('JFK')") && db.commit());
            // "x" is no offset, so the failing case changes no airport.
            writeFile(t->path("gmt.txt"), fails ? "JFK\tx" : "JFK\t-5");
            updateGmtOffsets(db, changes, t->path("gmt.txt"));
        } else if (writer == "import") {
            // A flight of a category that is new: both tables change.
            writeFile(t->path("in.txt"), "2009-03-03\tBA\t3\t\t\t\t\t\t\t\t\t\t\tHoliday\n");
            ImportSettings s;
            // The failing import points at a file that was never written.
            s.filePath = t->path(fails ? "missing.txt" : "in.txt");
            for (int i = 0; i < kImportTargets; ++i)
                s.map.targets[i] = {i, true};
            s.ignoreHeaderRow = false;
            s.runStart = QDateTime(QDate(2009, 3, 14), QTime(10, 0));
            s.logPath = t->path(importLogName(s.runStart));
            importFlightlog(db, changes, s);
        } else if (writer == "reload" || writer == "reload fewer") {
            // Two classes, A and B, are stored and committed before the reload.
            QVERIFY(db.execute("insert into classes values ('A','a',''),('B','b','')") && db.commit());
            // A failing reload: the database refuses a line.
            if (fails && writer == "reload")
                QVERIFY(db.execute("create trigger refuse before insert on classes when new.class = 'Y' "
                                   "begin select raise(abort, 'refused'); end")
                        && db.commit());
            // The file keeps one of the two codes stored: only the fewer rows wait for an answer.
            const QByteArray first("A\tZed\t");
            // For "reload fewer" the file is empty, so only the first line, A, arrives. One row
            // against two stored leaves the replacement pending.
            writeFile(t->path("in.txt"), writer == "reload" ? QByteArray("Y\tWhy\t\n") : QByteArray());
            TextFile::LineReader reader(t->path("in.txt"));
            QVERIFY(reader.open());
            TableReplacement replacement = replaceTableRows(db, changes, BackupTables::classes(), reader, first, 1);
            // Only the succeeding case keeps a pending replacement. The undone case lets it go out
            // of scope unsettled, and the test expects no notice then.
            if (replacement.isPending() && !fails)
                replacement.keep();
        } else if (writer == "restore") {
            // The failing case rolls back, which brings the old table back. Its restore with the
            // schema "nonsense" then fails, so settleRecreatedTable is never reached.
            QVERIFY(setAsideAndDropTable(db, "classes").ok);
            // A reload that rolled back brings the old table back, which is then made anew.
            if (fails)
                db.rollback();
            // The re-creation's last step tells, once the rows are back.
            if (restorePreviousRows(db, "classes", fails ? QStringLiteral("nonsense") : Schema::classes).result
                == PreviousRowsOutcome::Restored)
                settleRecreatedTable(db, changes, "classes");
        } else if (writer == "code add") {
            // The failing case names a column called "nonsense", so the add is refused.
            CodeWrite::add(db, changes, CodeTable::Categories, {{fails ? "nonsense" : "category", "Work"}}, source);
        } else if (writer == "code remove") {
            std::optional<LoadedRecord> record;
            // In the failing case the record stays empty, and remove gets an empty optional.
            if (!fails)
                record = readCodeRecord(db, CodeTable::Categories, 1);
            QVERIFY(fails || record);
            CodeWrite::remove(db, changes, CodeTable::Categories, record, source);
        } else if (writer == "time format") {
            // The trigger aborts any insert into timePrefs, so storing the format fails.
            if (fails)
                QVERIFY(db.execute("create trigger refuse before insert on timePrefs begin select raise(abort, 'no'); end")
                        && db.commit());
            TimePrefs::storeTimeFormat(db, changes, "12");
        } else {
            QFAIL("unknown writer");
        }
    }

private slots:
    void init() { startWithDatabase(); }

    void announcesCommittedWrites_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("said");
        const QStringList none;
        // A successful compress announces every code table, in enum order, and then flights.
        const QStringList all = {"airports", "airlines", "aircraft", "classes", "categories", "flights"};
        // clang-format off
        QTest::newRow("compress")             << "compress" << false << all;
        QTest::newRow("compress, pending")    << "compress" << true << none;
        QTest::newRow("gmt")                  << "gmt" << false << QStringList{"airports"};
        QTest::newRow("gmt, bad offset")      << "gmt" << true << none;
        QTest::newRow("import")               << "import" << false << QStringList{"categories", "flights"};
        QTest::newRow("import, no file")      << "import" << true << none;
        QTest::newRow("reload")               << "reload" << false << QStringList{"classes"};
        QTest::newRow("reload, bad line")     << "reload" << true << none;
        QTest::newRow("reload fewer, kept")   << "reload fewer" << false << QStringList{"classes"};
        QTest::newRow("reload fewer, undone") << "reload fewer" << true << none;
        QTest::newRow("restore")              << "restore" << false << QStringList{"classes"};
        QTest::newRow("restore, fails")       << "restore" << true << none;
        QTest::newRow("code add")             << "code add" << false << QStringList{"categories@window"};
        QTest::newRow("code add, refused")    << "code add" << true << none;
        QTest::newRow("code remove")          << "code remove" << false << QStringList{"categories@window"};
        QTest::newRow("code remove, gone")    << "code remove" << true << none;
        QTest::newRow("time format")          << "time format" << false << QStringList{"time 12"};
        QTest::newRow("time format, refused") << "time format" << true << none;
        // clang-format on
    }
    void announcesCommittedWrites()
    {
        QFETCH(QString, writer);
        QFETCH(bool, fails);
        QFETCH(QStringList, said);
        // The window is the source for the code writes, so they are heard as categories@window.
        QObject window;
        window.setObjectName("window");
        QSignalSpy flights(&t->changes, &ChangeNotice::flightsReplaced);
        QSignalSpy codes(&t->changes, &ChangeNotice::codesReplaced);
        QSignalSpy times(&t->changes, &ChangeNotice::timeFormatChanged);
        write(writer, fails, &window);
        QCOMPARE(heard(flights, codes, times), said);
        // Compress is excused because its failing case leaves the uncommitted insert's transaction
        // open.
        QVERIFY(!t->db().inTransaction() || writer == "compress");
    }
};

QTEST_GUILESS_MAIN(TestWriterNotice)
#include "tst_writernotice.moc"
