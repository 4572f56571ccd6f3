// Free queries: the acceptance test and the run on a read-only connection, which no statement can
// use to change the file or the application's own connection.

#include "compilehook.h"
#include "data/reports/printflimit.h"
#include "data/reports/userquery.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "peakmemory.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>

#include <sqlite3.h>

namespace {

// What SQLite takes to open a free query's connection and read the schema, before the limit starts.
constexpr qint64 kOpening = 1 << 20;

// Counts how often a connection opened after watchCompiles() compiles hex() or a table_info pragma.
int compiles = 0;

int countCompile(void *, int action, const char *first, const char *second, const char *, const char *)
{
    if ((action == SQLITE_FUNCTION && qstrcmp(second, "hex") == 0)
        || (action == SQLITE_PRAGMA && qstrcmp(first, "table_info") == 0))
        ++compiles;
    return SQLITE_OK;
}

int watchCompiles(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_set_authorizer(db, countCompile, nullptr);
    return SQLITE_OK;
}

} // namespace

class TestUserQuery : public DataTest
{
    Q_OBJECT

    void start()
    {
        startWithDatabase();
        loadFixture(t->databasePath());
    }

    QString state()
    {
        return rows(t->db(), QStringLiteral("select count(*), sum(fltMiles) from flightlog")).join(QString())
               + rows(t->db(), QStringLiteral("pragma user_version")).join(QString())
               + rows(t->db(), QStringLiteral("pragma schema_version")).join(QString());
    }

private slots:
    void acceptance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // clang-format off
        QTest::newRow("capitals and blanks") << "  SELECT * FROM airlines  " << true;
        QTest::newRow("pragma") << "Pragma table_info(flightlog)" << true;
        QTest::newRow("selection") << "selection" << true;
        QTest::newRow("delete") << "delete from flightlog" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("with") << "with x as (select 1) select * from x" << false;
        // clang-format on
    }

    void acceptance()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(UserQuery::accepted(text), accepted);
    }

    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("firstRow");
        // clang-format off
        QTest::newRow("select") << "  SELECT iataCode, airlineName FROM airlines order by iataCode  "
                                << QStringList{"iataCode", "airlineName"} << 3 << "BA|British Airways";
        QTest::newRow("own limit, semicolon, comment") << "select fltNum from flightlog order by fltNum limit 2; -- two"
                                                       << QStringList{"fltNum"} << 2 << "117";
        QTest::newRow("pragma") << "Pragma table_info(flightlog)"
                                << QStringList{"cid", "name", "type", "notnull", "dflt_value", "pk"} << 18
                                << "0|fltDate|date|0||0";
        QTest::newRow("reporting pragma, schema, quoted argument")
            << "PRAGMA main.table_xinfo ( 'airlines' ) ;"
            << QStringList{"cid", "name", "type", "notnull", "dflt_value", "pk", "hidden"} << 8 << "0|airlineName|VarChar|0||0|0";
        QTest::newRow("a setting read") << "pragma user_version" << QStringList{"user_version"} << 1 << "0";
        QTest::newRow("no row: no headings") << "select * from flightlog where 0" << QStringList{} << 0 << "";
        QTest::newRow("reals plain, NULL empty") << "select 1234567.5, 0.1 + 0.2, null, 3440 * 1.609343994"
                                                 << QStringList{"1234567.5", "0.1 + 0.2", "null", "3440 * 1.609343994"} << 1
                                                 << "1234567.5|0.30000000000000004||5536.14333936";
        // clang-format on
    }

    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, headings);
        QFETCH(int, rowCount);
        QFETCH(QString, firstRow);
        start();
        const UserQueryResult result = UserQuery::run(t->databasePath(), text);
        QCOMPARE(result.outcome, UserQueryResult::Ran);
        QCOMPARE(result.headings, headings);
        QCOMPARE(result.rows.size(), rowCount);
        if (rowCount > 0)
            QCOMPARE(result.rows.cells(0).join(QLatin1Char('|')), firstRow);
    }

    // None of these changes the file or the application's connection.
    void hostile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString refused = UserQuery::kRefused;
        // clang-format off
        QTest::newRow("delete") << "delete from flightlog" << refused;
        QTest::newRow("user_version") << "pragma user_version=7" << refused;
        QTest::newRow("journal_mode") << "pragma journal_mode=off" << refused;
        QTest::newRow("schema_version") << "pragma schema_version=1" << refused;
        QTest::newRow("second statement") << "select 1; delete from flightlog" << "";
        QTest::newRow("load_extension") << "select load_extension('x')" << "";
        QTest::newRow("selection") << "selection" << "";
        // A pragma that changes a setting of the connection or of the whole process is refused like a
        // write, however it is spelled.
        QTest::newRow("writable_schema") << "pragma writable_schema=1" << refused;
        QTest::newRow("query_only") << "pragma query_only=1" << refused;
        QTest::newRow("hard_heap_limit") << "pragma hard_heap_limit=1" << refused;
        QTest::newRow("soft_heap_limit, argument") << "PRAGMA soft_heap_limit(1)" << refused;
        QTest::newRow("quoted name, comments, schema") << "pragma/**/main . \"hard_heap_limit\" -- set\n= 1" << refused;
        QTest::newRow("setting by argument") << "pragma cache_size(1)" << refused;
        QTest::newRow("an action") << "pragma shrink_memory" << refused;
        QTest::newRow("an unknown pragma") << "pragma no_such_thing" << refused;
        // clang-format on
    }

    void hostile()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        start();
        const QString before = state();
        const UserQueryResult result = UserQuery::run(t->databasePath(), text);
        if (!message.isEmpty()) {
            QCOMPARE(result.outcome, UserQueryResult::Refused);
            QCOMPARE(result.message, message);
        } else {
            QVERIFY2(result.outcome != UserQueryResult::Refused, qPrintable(result.message));
        }
        QCOMPARE(state(), before);
        QCOMPARE(committedRows(t->databasePath(), QStringLiteral("select count(*) from flightlog")), QStringList{"6"});

        // The application's connection still writes and commits (a flight save), and the file can be compacted.
        QVERIFY(t->db().execute(QStringLiteral("insert into flightlog (fltDate) values ('2024-01-01')")));
        QVERIFY(t->db().commit());
        QCOMPARE(committedRows(t->databasePath(), QStringLiteral("select count(*) from flightlog")), QStringList{"7"});
        QVERIFY2(t->db().execute(QStringLiteral("vacuum")), qPrintable(t->db().errorMessage()));
    }

    // Every pragma SQLite knows: its form without an argument runs unless it acts; given a value, after
    // "=" or in parentheses, it is refused unless the value only names what to report. Neither the
    // file, the application's connection nor the process's heap limits change.
    void everyPragmasForms()
    {
        start();
        const QStringList names = rows(t->db(), QStringLiteral("select name from pragma_pragma_list"));
        QVERIFY(names.size() > 50);
        const QStringList actions = {"optimize", "wal_checkpoint", "incremental_vacuum", "shrink_memory", "case_sensitive_like"};
        const QStringList argumentReads = {"table_info",      "table_xinfo", "table_list",       "index_info",
                                           "index_xinfo",     "index_list",  "foreign_key_list", "foreign_key_check",
                                           "integrity_check", "quick_check"};
        QFile file(t->databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString before = state();
        const QString appSettings = rows(t->db(), QStringLiteral("pragma cache_size")).join(QString())
                                    + rows(t->db(), QStringLiteral("pragma foreign_keys")).join(QString());
        const sqlite3_int64 softLimit = sqlite3_soft_heap_limit64(-1);
        const sqlite3_int64 hardLimit = sqlite3_hard_heap_limit64(-1);
        for (const QString &name : names) {
            UserQueryResult result = UserQuery::run(t->databasePath(), QStringLiteral("pragma ") + name);
            QVERIFY2(result.outcome == (actions.contains(name) ? UserQueryResult::Refused : UserQueryResult::Ran),
                     qPrintable(name + ": " + result.message));
            for (const QString &value : {QStringLiteral(" = 1"), QStringLiteral("(1)"), QStringLiteral("=off")}) {
                const QString text = QStringLiteral("pragma ") + name + value;
                result = UserQuery::run(t->databasePath(), text);
                QVERIFY2((result.outcome == UserQueryResult::Refused) != argumentReads.contains(name),
                         qPrintable(text + ": " + result.message));
            }
        }
        file.seek(0);
        QCOMPARE(file.readAll(), bytes);
        QCOMPARE(state(), before);
        QCOMPARE(rows(t->db(), QStringLiteral("pragma cache_size")).join(QString())
                     + rows(t->db(), QStringLiteral("pragma foreign_keys")).join(QString()),
                 appSettings);
        QCOMPARE(sqlite3_soft_heap_limit64(-1), softLimit);
        QCOMPARE(sqlite3_hard_heap_limit64(-1), hardLimit);
    }

    // The statement is compiled once, both to learn whether it writes and to run it.
    void compiledOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstCell");
        // clang-format off
        QTest::newRow("select") << "select hex('once')" << "6F6E6365";
        QTest::newRow("pragma") << "pragma table_info(airlines)" << "0";
        // clang-format on
    }

    void compiledOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, firstCell);
        start();
        QCOMPARE(sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchCompiles)), SQLITE_OK);
        compiles = 0;
        const UserQueryResult result = UserQuery::run(t->databasePath(), text);
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(watchCompiles));
        QCOMPARE(result.outcome, UserQueryResult::Ran);
        QCOMPARE(result.rows.cells(0).first(), firstCell);
        QCOMPARE(compiles, 1);
    }

    // A query that would make a value longer than a query may show fails at once with the page's
    // message; a value the windows store, such as remarks of ten million characters of three bytes
    // each, reads whole.
    void valueLengthLimit()
    {
        start();
        UserQueryResult result =
            UserQuery::run(t->databasePath(), QStringLiteral("select 1 union all select randomblob(1000000000)"));
        QCOMPARE(result.outcome, UserQueryResult::Failed);
        QCOMPARE(result.message, UserQuery::kTooLong);
        QVERIFY(result.rows.isEmpty());

        const QString remarks(10'000'000, QChar(0x20ac));
        QVERIFY(t->db().execute(QStringLiteral("update flightlog set remarks = ? where fltNum = '117'"), {remarks}));
        QVERIFY(t->db().commit());
        result = UserQuery::run(t->databasePath(),
                                QStringLiteral("select fltNum, remarks from flightlog where length(remarks) > 100"));
        QCOMPARE(result.outcome, UserQueryResult::Ran);
        const QStringList row = result.rows.cells(0);
        QCOMPARE(row.at(0), QStringLiteral("117"));
        QVERIFY(row.at(1) == remarks);
    }

    // The rows together may take a few hundred MB: a query whose rows would pass that stops before
    // the row that would, and keeps the rows read, whether its values are long or many; a row that
    // passes it alone gives no rows; a query within it runs to its end.
    void rowsPastTheTotal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rowCount"); // -1: some rows, each of about 100,000 bytes
        const QString rowsOf = QStringLiteral("select %1 from (with recursive c(x) as (select 1 union all select x + 1 "
                                              "from c where x < 100) select x from c)");
        QTest::newRow("long values") << rowsOf.arg("x, randomblob(100000)") << -1;
        QTest::newRow("many rows") << rowsOf.arg("x, x * 2, 'row ' || x") << 100;
        QTest::newRow("a wide row") << "select " + QStringList(20, "zeroblob(100000)").join(", ") << 0;
    }

    void rowsPastTheTotal()
    {
        QFETCH(QString, text);
        QFETCH(int, rowCount);
        start();
        // SQLite's own memory while it steps, a few pages, counts too.
        const qint64 most = 1'000'000;
        const UserQueryResult result = UserQuery::run(t->databasePath(), text, nullptr, most);
        QVERIFY2(result.rows.bufferBytes() <= most, qPrintable(QString::number(result.rows.bufferBytes())));
        if (rowCount == 0) {
            QCOMPARE(result.outcome, UserQueryResult::Failed);
            QCOMPARE(result.message, UserQuery::cutMessage(0, most));
            QVERIFY(result.rows.isEmpty());
            QVERIFY(result.headings.isEmpty());
            return;
        }
        QVERIFY(!result.headings.isEmpty());
        const qsizetype read = result.rows.size();
        if (rowCount < 0) {
            QCOMPARE(result.outcome, UserQueryResult::Cut);
            QCOMPARE(result.message, UserQuery::cutMessage(read, most));
            // Stopped before the row that would pass, not long before.
            QVERIFY2(read >= 5 && read < 10, qPrintable(QString::number(read)));
        } else {
            QCOMPARE(result.outcome, UserQueryResult::Ran);
            QCOMPARE(read, rowCount);
        }
        QCOMPARE(result.rows.cells(read - 1).first(), QString::number(read));
    }

    // SQLite's own memory counts with the rows': a statement that needs more than the most to make
    // or hand over its first row gives no rows and says so, and meanwhile SQLite's own count of its
    // memory grows by no more than the most and the connection's opening, and the process's memory
    // by little more than the most, whatever the shape of the work. SQLite's count is kept apart
    // from the limit's and holds under AddressSanitizer too, where the process's cannot be read.
    void memoryPastTheMost_data()
    {
        QTest::addColumn<QString>("text");
        const QString twenty = QStringLiteral("select ") + QStringList(20, QStringLiteral("%1")).join(QStringLiteral(", "));
        QTest::newRow("a row of long values made while stepping") << twenty.arg("zeroblob(10000000) || ''");
        QTest::newRow("a row of long values made as they are read") << twenty.arg("zeroblob(10000000)");
        QTest::newRow("an aggregate's value") << "select length(group_concat(zeroblob(1000000) || '')) from (with recursive "
                                                 "c(x) as (select 1 union all select x + 1 from c where x < 50) select x from c)";
    }

    void memoryPastTheMost()
    {
        QFETCH(QString, text);
        start();
        const qint64 most = 20'000'000;
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        sqlite3_int64 sqliteBefore = 0, sqlitePeak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &sqliteBefore, &sqlitePeak, 1);
        const UserQueryResult result = UserQuery::run(t->databasePath(), text, nullptr, most);
        sqlite3_int64 sqliteAfter = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &sqliteAfter, &sqlitePeak, 0);
        const qint64 growth = PeakMemory::bytes() - before;
        QCOMPARE(result.outcome, UserQueryResult::Failed);
        QCOMPARE(result.message, UserQuery::cutMessage(0, most));
        QVERIFY(result.rows.isEmpty());
        qInfo("SQLite's count grew by %lld bytes", qint64(sqlitePeak - sqliteBefore));
        QVERIFY2(sqlitePeak - sqliteBefore <= most + kOpening, qPrintable(QString::number(sqlitePeak - sqliteBefore)));
#if !defined(__SANITIZE_ADDRESS__) // which keeps freed blocks, so that the row would only be skipped
        VEXA_VERIFY_PEAK_GROWTH(growth, most, "most");
#else
        Q_UNUSED(growth);
#endif
    }

    // The limit holds on the run's own thread only: the windows' connection goes on making values
    // longer than the most while a run is under way beside it.
    void otherThreadsAreNotLimited()
    {
        start();
        const qint64 most = 1'000'000;
        const QString endless = QStringLiteral("select count(*) from (with recursive c(x) as (select 1 union all select "
                                               "x + 1 from c) select x from c)");
        UserQuery::Stop stop;
        QStringList made;
        int pauses = 0;
        const auto pause = [&] {
            if (++pauses <= 3)
                made << rows(t->db(), QStringLiteral("select length(hex(zeroblob(1500000)))"));
            else
                stop.request();
        };
        Database log;
        log.setDatabaseFile(t->databasePath());
        const UserQueryResult result = UserQuery::run(log, endless, &stop, pause, most);
        QCOMPARE(result.outcome, UserQueryResult::Stopped);
        QCOMPARE(made, QStringList(3, QStringLiteral("3000000")));
    }

    // printf() past the longest value fails as every other function does, however deeply it is
    // nested, where SQLite's own would give NULL as if it had succeeded.
    void printfPastTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("printf") << "select printf('%200000000s', 'x')";
        QTest::newRow("format, nested") << "select length(format('%s%150000000s', 'ab', 'x'))";
    }

    void printfPastTheLimit()
    {
        QFETCH(QString, text);
        start();
        const UserQueryResult result = UserQuery::run(t->databasePath(), text);
        QCOMPARE(result.outcome, UserQueryResult::Failed);
        QCOMPARE(result.message, UserQuery::kTooLong);
    }

    // Within the limit the free query's printf() gives what SQLite's own gives, for generated
    // formats and arguments; past it, it fails with SQLITE_TOOBIG where SQLite's own gives NULL.
    void printfAsSQLitesOwn()
    {
        const int longest = 1000;
        const auto open = [longest](bool checked) {
            sqlite3 *db = nullptr;
            sqlite3_open(":memory:", &db);
            sqlite3_limit(db, SQLITE_LIMIT_LENGTH, longest);
            if (checked && !PrintfLimit::install(db))
                qFatal("printf() could not be put in place");
            return db;
        };
        sqlite3 *checked = open(true), *own = open(false), *unlimited = nullptr;
        sqlite3_open(":memory:", &unlimited);
        // Each statement's value as "type:text", or the error code.
        const auto answer = [](sqlite3 *db, const QByteArray &sql) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
                return QByteArray("prepare ") + sqlite3_errmsg(db);
            const int rc = sqlite3_step(statement);
            QByteArray out = rc != SQLITE_ROW ? "error " + QByteArray::number(rc)
                                              : QByteArray::number(sqlite3_column_type(statement, 0)) + ':'
                                                    + QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                                                                 sqlite3_column_bytes(statement, 0));
            sqlite3_finalize(statement);
            return out;
        };
        const QList<QByteArray> formats = {"''",     "'%%'",    "'%'",  "'x%'", "'%d-%s'", "'%5.2f|%-4s|%q|%Q|%w'",
                                           "'%c%c'", "'%!.3s'", "null", "42",   "x'2573'", "'%.*c'",
                                           "'é%s€'", "'%z'"};
        const QList<QByteArray> arguments = {"",           ", 7, 'ab''c'", ", null, null", ", 3.14159, 'é', 'a\"b'",
                                             ", x'41', 2", ", 999, 'y'",   ", 1000, 'y'"};
        int tooBig = 0;
        for (int width = 990; width <= 1010; width += 5)
            for (const QByteArray &format : formats + QList<QByteArray>{"'%." + QByteArray::number(width) + "c'"})
                for (const QByteArray &args : arguments)
                    for (const char *function : {"printf", "format"}) {
                        const QByteArray sql = QByteArray("select ") + function + '(' + format + args + ')';
                        const QByteArray expected = answer(own, sql);
                        const QByteArray got = answer(checked, sql);
                        const QByteArray whole = answer(unlimited, sql);
                        // SQLite's own needs a byte beyond its result.
                        if (whole.size() - 2 >= longest && whole.startsWith("3:")) {
                            QCOMPARE(expected, QByteArray("5:"));
                            QVERIFY2(got == QByteArray("error ") + QByteArray::number(SQLITE_TOOBIG), sql.left(200) + ": " + got);
                            ++tooBig;
                        } else {
                            QVERIFY2(got == expected, sql + ": " + got.left(80) + " against " + expected.left(80));
                        }
                    }
        QVERIFY(tooBig > 10);
        for (sqlite3 *db : {checked, own, unlimited})
            sqlite3_close(db);
    }

    // A run asked to stop ends as Stopped whenever the request comes: before it starts (it opens
    // nothing), while its statement compiles, or while it steps. With a pause the whole run goes on
    // a thread of its own, pause called here meanwhile.
    void stops_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("before the run") << "before";
        QTest::newRow("while compiling") << "compiling";
        QTest::newRow("while stepping, from the pausing thread") << "stepping";
    }

    void stops()
    {
        QFETCH(QString, when);
        start();
        // Counts for ever: only a stop ends it.
        const QString endless = QStringLiteral("select hex(x) from (with recursive c(x) as (select 1 union all select x + 1 "
                                               "from c) select x from c)");
        UserQuery::Stop stop;
        std::atomic<QThread *> compiledOn = nullptr;
        const CompileHookOnNewConnections hook("hex", [&] {
            compiledOn = QThread::currentThread();
            if (when == QLatin1String("compiling"))
                stop.request();
        });
        // The stop while stepping comes on the third pause after the statement has compiled: on a
        // slow machine several pauses can pass before it does.
        int pauses = 0;
        int pausesSinceCompiled = 0;
        const auto pause = [&] {
            QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
            ++pauses;
            if (compiledOn && ++pausesSinceCompiled == 3 && when == QLatin1String("stepping"))
                stop.request();
        };
        if (when == QLatin1String("before"))
            stop.request();
        Database log;
        log.setDatabaseFile(when == QLatin1String("before") ? t->path(QStringLiteral("missing.rbd")) : t->databasePath());
        const UserQueryResult result = UserQuery::run(log, endless, &stop, pause);
        QCOMPARE(result.outcome, UserQueryResult::Stopped);
        QCOMPARE(result.message, UserQuery::kStopped);
        QVERIFY(result.rows.isEmpty());
        QVERIFY(pauses >= 1);
        if (when == QLatin1String("before")) {
            QVERIFY(!compiledOn);
            QVERIFY(!QFile::exists(log.databaseFile()));
        } else {
            QVERIFY(compiledOn && compiledOn.load() != QCoreApplication::instance()->thread());
        }
    }

    void failures()
    {
        start();
        UserQueryResult result = UserQuery::run(t->databasePath(), QStringLiteral("selection"));
        QCOMPARE(result.outcome, UserQueryResult::Failed);
        QVERIFY(result.message.contains(QStringLiteral("syntax error")));
        result = UserQuery::run(t->path(QStringLiteral("missing.rbd")), QStringLiteral("select 1"));
        QCOMPARE(result.outcome, UserQueryResult::Failed);
        QVERIFY(!QFile::exists(t->path(QStringLiteral("missing.rbd"))));
    }
};

QTEST_MAIN(TestUserQuery)
#include "tst_userquery.moc"
