// A table's backup file written from the database, and a table's rows replaced by such a file,
// without a window: the rows, the transaction, and the reason of each failure.

#include "base/textfile.h"
#include "data/backup/backupwrite.h"
#include "data/backup/reloadfile.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

#include <sqlite3.h>

class TestBackupFiles : public DataTest
{
    Q_OBJECT

    const TableDescription &classes = BackupTables::classes();

    QStringList committed(const QString &sql) const { return committedRows(t->databasePath(), sql); }

    // Replaces the table's rows with the file's lines as the reload hands them over: the first
    // line that holds a row (and its number) read already, the reader left after it.
    TableReplacement replace(const TableDescription &table, const QByteArray &bytes, int *yields = nullptr,
                             const QString &heldIn = {})
    {
        writeFile(t->path("in.txt"), bytes);
        TextFile::LineReader reader(t->path("in.txt"));
        if (!reader.open())
            qFatal("in.txt could not be opened");
        QByteArray first;
        qint64 number = 0;
        while (holdsNoRow(first) && reader.readBytes(first))
            ++number;
        if (holdsNoRow(first))
            first.clear();
        return replaceTableRows(t->db(), t->changes, table, reader, first, number, heldIn, [yields] {
            if (yields)
                ++*yields;
        });
    }
    TableReplacement replaceClasses(const QByteArray &bytes, int *yields = nullptr) { return replace(classes, bytes, yields); }

private slots:
    void init()
    {
        startWithDatabase();
        alter(t->databasePath(),
              {"insert into classes values ('Y','Economy','')", "insert into classes values ('J','Business','x')"});
    }

    // Every row of the backup query, in its order, and the yield after each.
    void backupWritesEveryRow()
    {
        int yields = 0;
        const BackupOutcome outcome = writeTableBackup(t->db(), classes, t->path("out.txt"), [&yields] { ++yields; });
        QCOMPARE(outcome.result, BackupOutcome::Written);
        QCOMPARE(readFile(t->path("out.txt")), QByteArray("J\tBusiness\tx\nY\tEconomy\t\n"));
        QCOMPARE(yields, 2);
        QVERIFY(!t->db().inTransaction());
    }

    // Rows that a reload refuses (codes stored by other tools) are written all the same and
    // counted; the first five are named by their line and values.
    void backupNamesTheLinesItsReloadRefuses()
    {
        QStringList rows = {"insert into classes values ('', 'No code', '')", "insert into classes values ('ABC', 'Long', 'x')"};
        for (const char *code : {"D1234", "E1234", "F1234", "G1234", "H1234"})
            rows << QString("insert into classes values ('%1', '', '')").arg(code);
        alter(t->databasePath(), rows);
        const BackupOutcome outcome = writeTableBackup(t->db(), classes, t->path("out.txt"));
        QCOMPARE(outcome.result, BackupOutcome::Written);
        QCOMPARE(readFile(t->path("out.txt")).count('\n'), 9);
        QCOMPARE(outcome.refusedLines, 7);
        QList<std::pair<qint64, QString>> named;
        for (const RefusedLine &line : outcome.firstRefused)
            named.append({line.number, line.named});
        QCOMPARE(named, (QList<std::pair<qint64, QString>>{
                            {1, " No code "}, {2, "ABC Long x"}, {3, "D1234  "}, {4, "E1234  "}, {5, "F1234  "}}));

        alter(t->databasePath(), {"delete from classes where length(class) <> 1"});
        QCOMPARE(writeTableBackup(t->db(), classes, t->path("out.txt")).refusedLines, 0);
    }

    // A query that cannot run gives the database's reason and leaves an older file as it was; a
    // file that cannot be written gives the file's reason.
    void backupFailures()
    {
        writeFile(t->path("out.txt"), "old");
        QVERIFY(t->db().execute("drop table classes"));
        BackupOutcome outcome = writeTableBackup(t->db(), classes, t->path("out.txt"));
        QCOMPARE(outcome.result, BackupOutcome::QueryFailed);
        QCOMPARE(outcome.error, QString("no such table: classes"));
        QCOMPARE(readFile(t->path("out.txt")), QByteArray("old"));
        QVERIFY(t->db().rollback());

        outcome = writeTableBackup(t->db(), classes, t->path("no folder/out.txt"));
        QCOMPARE(outcome.result, BackupOutcome::FileFailed);
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(!QFile::exists(t->path("no folder/out.txt")));
    }

    // The file's rows take the place of the table's, committed; empty lines hold no row but count.
    void replaceCommitsTheFilesRows()
    {
        int yields = 0;
        QSignalSpy announced(&t->changes, &ChangeNotice::codesReplaced);
        const ReplaceOutcome outcome = replaceClasses("\nF\tFirst\t\n\nY\tPremium\tnote\n", &yields).outcome();
        QCOMPARE(outcome.result, ReplaceOutcome::Replaced);
        QCOMPARE(committed("select * from classes order by class"), QStringList({"F|First|", "Y|Premium|note"}));
        QCOMPARE(yields, 2);
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(announced.size(), 1);
    }

    // A file of no row (the backup of an empty table) never empties a table that holds rows; into
    // an empty table it changes nothing, and says nothing changed.
    void replaceWithNoRowNeverEmptiesATable()
    {
        QSignalSpy announced(&t->changes, &ChangeNotice::codesReplaced);
        QCOMPARE(replaceClasses("").outcome().result, ReplaceOutcome::EmptyFile);
        QCOMPARE(committed("select class from classes order by class"), QStringList({"J", "Y"}));
        QVERIFY(!t->db().inTransaction());

        alter(t->databasePath(), {"delete from classes"});
        QCOMPARE(replaceClasses("").outcome().result, ReplaceOutcome::Replaced);
        QCOMPARE(committed("select count(*) from classes"), QStringList("0"));
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(announced.size(), 0);
    }

    // Lines of empty fields hold no row, wherever they stand: a file of them alone is an empty file,
    // and the real rows between them load.
    void linesOfEmptyFieldsHoldNoRow()
    {
        QCOMPARE(replaceClasses("\t\t\n\t\t\r\n\n\t").outcome().result, ReplaceOutcome::EmptyFile);
        QCOMPARE(committed("select class from classes order by class"), QStringList({"J", "Y"}));
        const ReplaceOutcome outcome = replaceClasses("\t\t\nF\tFirst\t\n\t\t\t\r\nY\tPremium\t\n\t\t\n").outcome();
        QCOMPARE(outcome.result, ReplaceOutcome::Replaced);
        QCOMPARE(outcome.fileRows, 2);
        QCOMPARE(committed("select * from classes order by class"), QStringList({"F|First|", "Y|Premium|"}));
    }

    // A picked file is opened and its first line that holds a row checked before anything is
    // written: lines of no row before it are skipped, and the rows go in from it. A refused file
    // leaves the table and the connection as they were, even when asked for its rows.
    void reloadFileChecksItsFirstRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("bytes"); // in.txt; "missing" and "folder" name no such file
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("oldForm");
        QTest::addColumn<QStringList>("stored"); // the code column once the rows are kept
        const QStringList yj = {"J", "Y"};
        const QByteArray flight17 = "2024-03-01\tBA\t117\tLHR\t\t\tJFK\t\t\t\t0\tJ\t\t\t\t\t0";
        // clang-format off
        QTest::newRow("missing") << "classes" << QByteArray("missing") << int(ReloadFile::Missing) << false << yj;
        QTest::newRow("folder") << "classes" << QByteArray("folder") << int(ReloadFile::Unreadable) << false << yj;
        QTest::newRow("no row") << "classes" << QByteArray("\t\t\n\n\t") << int(ReloadFile::Ready) << false << yj;
        QTest::newRow("wrong count after lines of no row") << "classes" << QByteArray("\n\t\t\nF\tFirst\n") << int(ReloadFile::WrongCount) << false << yj;
        QTest::newRow("no row of the table") << "classes" << QByteArray("PEY\tPremium\t\n") << int(ReloadFile::NotProper) << false << yj;
        QTest::newRow("rows after lines of no row") << "classes" << QByteArray("\t\t\n\nF\tFirst\t\nY\tEco\t\n") << int(ReloadFile::Ready) << false << QStringList({"F", "Y"});
        QTest::newRow("flights, old form") << "flightlog" << flight17 + "\n" << int(ReloadFile::Ready) << true << QStringList("2024-03-01");
        QTest::newRow("flights, arrival date") << "flightlog" << flight17 + "\t2024-03-02\n" << int(ReloadFile::Ready) << false << QStringList("2024-03-01");
        // clang-format on
    }
    void reloadFileChecksItsFirstRow()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(bool, oldForm);
        QFETCH(QStringList, stored);
        const TableDescription &d = table == "classes" ? classes : BackupTables::flightlog();
        QString path = t->path("in.txt");
        if (bytes == "folder")
            path = t->dir.path();
        else if (bytes != "missing")
            writeFile(path, bytes);

        ReloadFile file(d, path, t->db());
        QCOMPARE(int(file.status()), status);
        QCOMPARE(file.error().isEmpty(), file.status() != ReloadFile::Unreadable);
        QCOMPARE(file.isOldForm(), oldForm);
        const ReplaceOutcome outcome = file.replaceRows(t->db(), t->changes).keep();
        QCOMPARE(outcome.result == ReplaceOutcome::Replaced, stored != QStringList({"J", "Y"}));
        QVERIFY(!t->db().inTransaction());
        const QString column = d.fields.at(d.codeField).column;
        QCOMPARE(committed(QString("select %1 from %2 order by 1").arg(column, d.table)), stored);
        // The rows go in once.
        QCOMPARE(file.replaceRows(t->db(), t->changes).outcome().result, ReplaceOutcome::ReadFailed);
    }

    // The guards are keyed by the rows the caller says the table held (re-creation: the rows it set
    // aside), whatever the table holds now.
    void guardsKeyedByTheRowsHeld()
    {
        QStringList held = {"create table held as select * from classes"};
        for (const char *code : {"A", "B", "C", "D"})
            held << QString("insert into held values ('%1', '', '')").arg(code);
        alter(t->databasePath(), held << "delete from classes");
        QCOMPARE(replace(classes, "", nullptr, "held").outcome().result, ReplaceOutcome::EmptyFile);
        QCOMPARE(replace(classes, "\t\t\n", nullptr, "held").outcome().result, ReplaceOutcome::EmptyFile);
        const ReplaceOutcome fewer = replace(classes, "F\tFirst\t\n", nullptr, "held").outcome();
        QCOMPARE(fewer.result, ReplaceOutcome::FewerRows);
        QCOMPARE(fewer.fileRows, 1);
        QCOMPARE(fewer.heldRows, 6);
        QCOMPARE(committed("select count(*) from classes"), QStringList("0"));
        // The codes too are those of the rows held.
        const ReplaceOutcome others =
            replace(classes, "1\t\t\n2\t\t\n3\t\t\n4\t\t\n5\t\t\n6\t\t\nA\t\t\n", nullptr, "held").outcome();
        QCOMPARE(others.result, ReplaceOutcome::FewCodesKept);
        QCOMPARE(std::pair(others.keptCodes, others.heldCodes), std::pair(qint64(1), qint64(6)));
        QVERIFY(!t->db().inTransaction());
    }

    // A file that carries fewer than half of the codes the table's rows carry is loaded but left
    // pending, however many rows it holds; codes match by the code rule, each counted once, and a
    // flight is known by the date a backup writes.
    void fewCodesKeptWaitForTheCaller_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("stored"); // the code column's values
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("heldCodes");
        const int replaced = ReplaceOutcome::Replaced, fewCodes = ReplaceOutcome::FewCodesKept, fewer = ReplaceOutcome::FewerRows;
        const QStringList yj = {"Y", "J"};
        // clang-format off
        QTest::newRow("own codes, other case") << "classes" << yj << QByteArray("j\t\t\ny\t\t\n") << replaced << 1 << 2;
        QTest::newRow("none kept, more rows") << "classes" << yj << QByteArray("A\t\t\nB\t\t\nC\t\t\n") << fewCodes << 0 << 2;
        QTest::newRow("half kept") << "classes" << yj << QByteArray("A\t\t\nB\t\t\nY\t\t\n") << replaced << 1 << 2;
        QTest::newRow("a code kept twice counts once") << "classes" << QStringList({"Y", "J", "F", "W"}) << QByteArray("Y\t\t\ny\t\t\nA\t\t\nB\t\t\n") << fewCodes << 1 << 4;
        QTest::newRow("codes stored twice count once") << "classes" << QStringList({"Y", "y", "J"}) << QByteArray("Y\t\t\nA\t\t\nB\t\t\n") << replaced << 1 << 2;
        QTest::newRow("no code stored") << "classes" << QStringList({"", ""}) << QByteArray("A\t\t\nB\t\t\n") << replaced << 0 << 0;
        QTest::newRow("fewer rows, none kept") << "classes" << QStringList({"Y", "J", "F"}) << QByteArray("A\t\t\n") << fewer << 0 << 3;
        QTest::newRow("flight dates cut to 10") << "flightlog" << QStringList({"2024-03-01 10:00", "2024-03-02"}) << QByteArray("2024-03-01\tBA\t1\tLHR\t\t\tJFK\t\t\t\t0\n2024-03-02xx\tBA\t2\tLHR\t\t\tJFK\t\t\t\t0\n") << replaced << 1 << 2;
        QTest::newRow("airline codes, not names") << "airlines" << yj << QByteArray("Y\t\tBA\t\t\t\t\t\nJ\t\tIB\t\t\t\t\t\n") << fewCodes << 0 << 2;
        // clang-format on
    }
    void fewCodesKeptWaitForTheCaller()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, stored);
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(int, kept);
        QFETCH(int, heldCodes);
        const TableDescription &d = table == "classes"    ? classes
                                    : table == "airlines" ? BackupTables::airlines()
                                                          : BackupTables::flightlog();
        const QString column = d.fields.at(d.codeField).column;
        QStringList rows = {"delete from " + table};
        for (const QString &code : stored)
            rows << QString("insert into %1 (%2) values ('%3')").arg(table, column, code);
        alter(t->databasePath(), rows);

        TableReplacement replacement = replace(d, bytes);
        const ReplaceOutcome &outcome = replacement.outcome();
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.heldCodes, heldCodes);
        if (outcome.losesCodes())
            QCOMPARE(outcome.keptCodes, kept);
        QCOMPARE(outcome.losesCodes(),
                 result == ReplaceOutcome::FewCodesKept || (result == ReplaceOutcome::FewerRows && kept == 0));
        QCOMPARE(replacement.isPending(), result != ReplaceOutcome::Replaced);
        QCOMPARE(t->db().inTransaction(), result != ReplaceOutcome::Replaced);
        if (replacement.isPending())
            QCOMPARE(committed("select count(*) from " + table), QStringList(QString::number(stored.size())));
    }

    // A file of fewer rows than the table holds is loaded but left pending, with both counts, until
    // it is decided: kept, committed and announced; a replacement that goes without a decision
    // (dropped, or assigned over) rolls back to the table's rows and leaves no transaction open. A
    // moved replacement takes the decision with it: the one moved from rolls nothing back.
    void fewerRowsWaitForTheCaller_data()
    {
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QStringList>("stored");
        // clang-format off
        QTest::newRow("kept") << "keep" << QStringList("F");
        QTest::newRow("dropped") << "drop" << QStringList({"J", "Y"});
        QTest::newRow("assigned over") << "assign" << QStringList({"J", "Y"});
        // clang-format on
    }
    void fewerRowsWaitForTheCaller()
    {
        QFETCH(QString, decision);
        QFETCH(QStringList, stored);
        QSignalSpy announced(&t->changes, &ChangeNotice::codesReplaced);
        std::optional<TableReplacement> held;
        {
            TableReplacement pending = replaceClasses("\nF\tFirst\t\n\t\t\n");
            QCOMPARE(pending.outcome().result, ReplaceOutcome::FewerRows);
            QCOMPARE(pending.outcome().fileRows, 1);
            QCOMPARE(pending.outcome().heldRows, 2);
            QVERIFY(pending.isPending());
            held.emplace(std::move(pending));
            QVERIFY(!pending.isPending());
        }
        QVERIFY(held->isPending());
        QVERIFY(t->db().inTransaction());
        QCOMPARE(rows(t->db(), "select class from classes"), QStringList("F"));
        QCOMPARE(committed("select class from classes order by class"), QStringList({"J", "Y"}));
        if (decision == "keep")
            QCOMPARE(held->keep().result, ReplaceOutcome::Replaced);
        else if (decision == "assign")
            *held = TableReplacement(ReplaceOutcome());
        held.reset();
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(committed("select class from classes order by class"), stored);
        QCOMPARE(announced.count(), decision == "keep" ? 1 : 0);
    }

    // A file every line of which could be a line of a classes backup is a classes file: Load
    // Aircraft leaves it, whatever its codes would be as aircraft. A fourth field or a code of three
    // characters on any line shows an aircraft file.
    void aircraftLeavesClassesFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("aircraft"); // Load Aircraft takes it
        QTest::addColumn<bool>("classes");  // Load Classes takes it
        // clang-format off
        QTest::newRow("classes of short names") << QByteArray("F\t1st\t\nJ\tBiz\t\nY\tEco\t\n") << false << true;
        QTest::newRow("short later lines") << QByteArray("F\t1st\t\nJ\nY\tEco\n") << false << true;
        QTest::newRow("aircraft backup, short codes") << QByteArray("A1\tB2\tType\t\n7\t\tJet\t\n") << true << false;
        QTest::newRow("older aircraft, a code of three") << QByteArray("A1\tB2\tType\n320\tA320\tAirbus\n") << true << false;
        QTest::newRow("older aircraft, a fourth field") << QByteArray("A1\tB2\tType\nB\tC\tJet\tremarks\n") << true << false;
        QTest::newRow("a name no ICAO code") << QByteArray("F\tFirst class\t\n") << false << true;
        // clang-format on
    }
    void aircraftLeavesClassesFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, aircraft);
        QFETCH(bool, classes);
        alter(t->databasePath(), {"insert into aircraft values ('OLD','','','')"});
        // A file of fewer rows than the table's, or of other codes, takes it too, once the user
        // agrees: not asked here.
        auto takes = [this, &bytes](const TableDescription &table) {
            return replace(table, bytes).keep().result == ReplaceOutcome::Replaced;
        };
        QCOMPARE(takes(BackupTables::aircraft()), aircraft);
        if (!aircraft)
            QCOMPARE(committed("select iataAircraftCode from aircraft"), QStringList("OLD"));
        QCOMPARE(takes(this->classes), classes);
        QVERIFY(!t->db().inTransaction());
    }

    // Each field is stored as the file holds it: bytes that are not UTF-8 stay those bytes, and
    // spoil no other field of their line.
    void replaceKeepsEachFieldsBytes()
    {
        alter(t->databasePath(), {"delete from classes"});
        QCOMPARE(replaceClasses("Z\tZ\xC3\xBCrich\tLatin-1 \xFC, cut \xE2\x80\n\xFF\t\xEF\xBB\xBFx\t\n").outcome().result,
                 ReplaceOutcome::Replaced);
        QCOMPARE(committed("select hex(class), hex(className), hex(classRemarks), typeof(classRemarks) from classes "
                           "order by class"),
                 QStringList({"5A|5AC3BC72696368|4C6174696E2D3120FC2C2063757420E280|text", "FF|EFBBBF78||text"}));
    }

    // Any failure rolls everything back: the table keeps its rows, no transaction stays open, and
    // the outcome carries the database's reason or the line at fault.
    void replaceFailuresKeepTheRows_data()
    {
        QTest::addColumn<QStringList>("setup"); // run on the application's connection, then committed
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("line");
        const QString refuse = "create trigger refuse before insert on classes when new.class = 'B' "
                               "begin select raise(abort, 'class B is refused'); end";
        const QString keep = "create trigger keep before delete on classes begin select raise(abort, 'classes are kept'); end";
        // clang-format off
        QTest::newRow("line that is no row") << QStringList() << QByteArray("F\tFirst\t\nTOO LONG\tx\t\n") << int(ReplaceOutcome::LineFailed) << "" << QByteArray("TOO LONG\tx\t");
        QTest::newRow("line the database refuses") << QStringList(refuse) << QByteArray("F\tFirst\t\nB\tBad\t\n") << int(ReplaceOutcome::LineFailed) << "class B is refused" << QByteArray("B\tBad\t");
        QTest::newRow("delete refused") << QStringList(keep) << QByteArray("F\tFirst\t\n") << int(ReplaceOutcome::DatabaseFailed) << "classes are kept" << QByteArray();
        // clang-format on
    }
    void replaceFailuresKeepTheRows()
    {
        QFETCH(QStringList, setup);
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QString, error);
        QFETCH(QByteArray, line);
        if (!setup.isEmpty())
            alter(t->databasePath(), setup);
        const ReplaceOutcome outcome = replaceClasses(bytes).outcome();
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.line, line);
        QCOMPARE(committed("select class from classes order by class"), QStringList({"J", "Y"}));
        QVERIFY(!t->db().inTransaction());
    }

    // Another connection that is writing keeps the table from being emptied.
    void replaceOnALockedDatabase()
    {
        Database other;
        other.setDatabaseFile(t->databasePath());
        QVERIFY(other.connect());
        QVERIFY(other.execute("insert into categories (category) values ('X')"));
        sqlite3_busy_timeout(t->db().handle(), 0);
        const ReplaceOutcome outcome = replaceClasses("F\tFirst\t\n").outcome();
        QVERIFY(other.rollback());
        QCOMPARE(outcome.result, ReplaceOutcome::DatabaseFailed);
        QCOMPARE(outcome.error, QString("database is locked"));
        QCOMPARE(committed("select class from classes order by class"), QStringList({"J", "Y"}));
        QVERIFY(!t->db().inTransaction());
    }

    // Times that are no time are stored as NULL, counted, and the first one's file line named.
    void replaceCountsUnreadableTimes()
    {
        const QString row =
            "2023-01-16\tBA\t902\tLHR\t%1\t07:28:00\tFRA\t09:45:00\t%2\t\t500\tY\t14C\t320\tG-EUYA\t\t1\t2023-01-16";
        writeFile(t->path("in.txt"),
                  ("\n" + row.arg("07:15:00", "09:52:00") + "\n\n" + row.arg("late", "never") + "\n").toUtf8());
        ReloadFile file(BackupTables::flightlog(), t->path("in.txt"), t->db());
        QCOMPARE(file.status(), ReloadFile::Ready);
        const ReplaceOutcome outcome = file.replaceRows(t->db(), t->changes).outcome();
        QCOMPARE(outcome.result, ReplaceOutcome::Replaced);
        QCOMPARE(outcome.unreadableTimes, 2);
        QCOMPARE(outcome.firstUnreadableLine, 4);
        QCOMPARE(committed("select count(*) from flightlog where fromScheduled is null and toActual is null"), QStringList("1"));
    }
};

QTEST_MAIN(TestBackupFiles)
#include "tst_backupfiles.moc"
