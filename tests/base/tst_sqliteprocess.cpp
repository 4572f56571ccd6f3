// SQLite's process-wide settings: made before the first connection and in force on every one;
// made too late, they are refused and the refusal is reported.

#include "base/database.h"
#include "base/sqliteprocess.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr int kPageBytes = 4096;
constexpr qint64 kMB = 1 << 20;

// How memory made before a limit, or under another, comes to be freed under it.
enum class Earlier { Block, Statement, EndedLimit };

qint64 memoryUsed()
{
    return sqlite3_memory_used();
}

} // namespace

class TestSqliteProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The program's loading made them, before anything started SQLite.
    void settingsAreMadeBeforeTheFirstConnection()
    {
        QVERIFY2(SqliteProcess::configure().ok(), qPrintable(SqliteProcess::configure().message));
    }

    // Once SQLite runs, the same settings are refused: the outcome says which and why, and the
    // first outcome, which the program goes by, stays.
    void settingsMadeLateAreRefusedAndReported()
    {
        Database db;
        db.setDatabaseFile(QString());
        QVERIFY(db.connect());
        const SqliteProcess::Outcome late = SqliteProcess::apply();
        QCOMPARE(late.code, SQLITE_MISUSE);
        QVERIFY(!late.ok());
        QVERIFY2(late.message.contains(QLatin1String("SQLITE_CONFIG_PMASZ")) && late.message.contains(QLatin1String("misuse")),
                 qPrintable(late.message));
        QVERIFY(SqliteProcess::configure().ok());
    }

    // A connection's page cache takes its pages one by one as they are read, with no block of
    // pages taken up front: opening a log and reading its first page takes less than SQLite's
    // first block of 20 pages would.
    void pageCacheTakesNoBlockUpFront()
    {
        const QString path = m_dir.filePath(QStringLiteral("pages.db"));
        {
            Database writer;
            writer.setDatabaseFile(path);
            QVERIFY(writer.createDatabaseFile());
            QVERIFY(writer.execute(QStringLiteral("create table t (a)")));
            QVERIFY(writer.commit());
        }
        const qint64 before = memoryUsed();
        Database db;
        db.setDatabaseFile(path);
        QVERIFY(db.connectReadOnly()); // reads the schema's page
        const qint64 growth = memoryUsed() - before;
        QVERIFY2(growth < 20 * kPageBytes, qPrintable(QString::number(growth)));
    }

    // A sort on a connection with a small page cache writes its sorted runs to a temporary file
    // once they hold kSortPages pages: its memory at its peak stays below twice that, which
    // SQLite's own runs of 250 pages would exceed.
    void sortKeepsFewPagesInMemory()
    {
        Database db;
        db.setDatabaseFile(QString());
        QVERIFY(db.connect());
        QVERIFY(db.execute(QStringLiteral("pragma page_size = %1").arg(kPageBytes)));
        QVERIFY(db.execute(QStringLiteral("pragma cache_size = -16")));
        const qint64 before = memoryUsed();
        sqlite3_int64 current = 0, peak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 1);
        qint64 rows = 0;
        {
            // About 2.5 MB of keys in random order.
            Query q = db.query(QStringLiteral("with recursive c(i) as (select 1 union all select i + 1 from c where i < 20000) "
                                              "select randomblob(100) as x from c order by x"));
            while (q.next())
                ++rows;
            QVERIFY(q.ok());
        }
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 0);
        QCOMPARE(rows, 20000);
        const qint64 growth = peak - before;
        QVERIFY2(growth < 2 * SqliteProcess::kSortPages * kPageBytes, qPrintable(QString::number(growth)));
    }

    // Memory made before the limit and freed under it never lowers its count: the limit still
    // refuses a block larger than its most, where a count taken below zero would let it through.
    void earlierMemoryFreedUnderTheLimit_data()
    {
        QTest::addColumn<Earlier>("earlier");
        QTest::newRow("a block made before it") << Earlier::Block;
        QTest::newRow("a statement stepped before it, finalized under it") << Earlier::Statement;
        QTest::newRow("a block admitted by an ended limit") << Earlier::EndedLimit;
    }

    void earlierMemoryFreedUnderTheLimit()
    {
        QFETCH(Earlier, earlier);
        sqlite3 *db = nullptr;
        sqlite3_stmt *statement = nullptr;
        void *block = nullptr;
        // The same storage for both limits, as two runs one after the other may have.
        std::optional<SqliteProcess::ThreadMemoryLimit> limit;
        if (earlier == Earlier::Statement) {
            QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
            QCOMPARE(sqlite3_prepare_v2(db, "select zeroblob(2000000) || ''", -1, &statement, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
            QCOMPARE(sqlite3_column_bytes(statement, 0), 2000000); // the value is made and held
        } else {
            if (earlier == Earlier::EndedLimit)
                limit.emplace(4 * kMB);
            block = sqlite3_malloc64(2 * kMB);
            QVERIFY(block);
            limit.reset();
        }
        limit.emplace(kMB);
        const qint64 level = sqlite3_memory_used();
        if (statement)
            sqlite3_finalize(statement);
        sqlite3_free(block);
        QVERIFY2(limit->used() >= 0, qPrintable(QString::number(limit->used())));
        QVERIFY(sqlite3_memory_used() < level);
        void *past = sqlite3_malloc64(kMB + kMB / 2);
        const bool refused = !past;
        sqlite3_free(past);
        QVERIFY(refused);
        QVERIFY(limit->reached());
        limit.reset();
        sqlite3_close(db);
    }

    // A block grown past the most is refused and stays as it was, whether the limit admitted it or
    // it was made before; grown within the most, it is admitted.
    void growingPastTheMost_data()
    {
        QTest::addColumn<bool>("madeBefore");
        QTest::newRow("a block of its own") << false;
        QTest::newRow("a block made before it") << true;
    }

    void growingPastTheMost()
    {
        QFETCH(bool, madeBefore);
        void *block = nullptr;
        std::optional<SqliteProcess::ThreadMemoryLimit> limit;
        if (madeBefore)
            block = sqlite3_malloc64(1000);
        limit.emplace(kMB);
        if (!madeBefore)
            block = sqlite3_malloc64(1000);
        QVERIFY(block);
        memset(block, 'x', 1000);
        const qint64 used = limit->used();
        void *grown = sqlite3_realloc64(block, 2 * kMB);
        const bool refused = !grown;
        if (grown)
            block = grown;
        QVERIFY(refused);
        QVERIFY(limit->reached());
        QCOMPARE(limit->used(), used);
        QCOMPARE(QByteArray(static_cast<const char *>(block), 1000), QByteArray(1000, 'x'));
        block = sqlite3_realloc64(block, kMB / 2);
        QVERIFY(block);
        QVERIFY(limit->used() >= kMB / 2 - 1000);
        sqlite3_free(block);
        QCOMPARE(limit->used(), 0);
    }

    // Generated runs of blocks made, grown, shrunk and freed, before a limit, under it and under
    // the limits before it, against what SQLite itself counts: the limit's count never falls below
    // zero nor below the growth of SQLite's own since it started, never passes its most, refuses exactly what
    // would take it past the most (but for a few bytes of bookkeeping), and comes back to zero once
    // all it admitted is freed.
    void countFollowsWhatItAdmitted()
    {
        QRandomGenerator random(17);
        constexpr qint64 kSlack = 64; // a block's bookkeeping and rounding
        std::vector<void *> carried;  // blocks from before the limit, some from an earlier limit
        std::optional<SqliteProcess::ThreadMemoryLimit> limit;
        for (int round = 0; round < 40; ++round) {
            for (int i = int(carried.size()); i < 6; ++i)
                carried.push_back(sqlite3_malloc64(1 + random.bounded(300000)));
            const qint64 most = kMB + random.bounded(int(3 * kMB));
            limit.emplace(most);
            const qint64 start = sqlite3_memory_used();
            std::vector<void *> before = carried, counted; // counted: made, or grown, under this limit
            carried.clear();
            const auto size = [&random, most] {
                return random.bounded(4) == 0 ? 1 + random.bounded(int(most / 2)) : 1 + random.bounded(2000);
            };
            const auto pick = [&random](std::vector<void *> &from) {
                const size_t at = random.bounded(int(from.size()));
                void *block = from[at];
                from.erase(from.begin() + qsizetype(at));
                return block;
            };
            for (int step = 0; step < 300; ++step) {
                const int what = random.bounded(5);
                const qint64 used = limit->used();
                if (what <= 1 || (before.empty() && counted.empty())) {
                    const qint64 bytes = size();
                    void *block = sqlite3_malloc64(bytes);
                    QVERIFY2(block || used + bytes > most - kSlack, qPrintable(QString::number(bytes)));
                    QVERIFY2(!block || used + bytes <= most, qPrintable(QString::number(bytes)));
                    if (block)
                        counted.push_back(block);
                } else if (what == 2 || what == 3) {
                    const bool early = !before.empty() && (counted.empty() || random.bounded(2) == 0);
                    void *block = pick(early ? before : counted);
                    const qint64 had = qint64(sqlite3_msize(block)), bytes = size();
                    void *moved = sqlite3_realloc64(block, bytes);
                    const qint64 growth = bytes - had;
                    QVERIFY2(moved || growth > 0, "a block that shrinks is never refused");
                    QVERIFY2(moved || used + growth > most - kSlack, qPrintable(QString::number(growth)));
                    QVERIFY2(!moved || growth <= 0 || used + growth <= most, qPrintable(QString::number(growth)));
                    if (moved)
                        (growth > 0 || !early ? counted : before).push_back(moved);
                    else
                        (early ? before : counted).push_back(block);
                } else {
                    const bool early = !before.empty() && (counted.empty() || random.bounded(2) == 0);
                    sqlite3_free(pick(early ? before : counted));
                }
                QVERIFY2(
                    limit->used() >= qMax<qint64>(0, sqlite3_memory_used() - start),
                    qPrintable(
                        QStringLiteral("counted %1, SQLite's grew by %2").arg(limit->used()).arg(sqlite3_memory_used() - start)));
                QVERIFY2(limit->used() <= most, qPrintable(QString::number(limit->used())));
            }
            // Every other limit ends with all it counted freed, and its count at zero; the others
            // leave half of it to the next limit, as memory made before that one.
            if (round % 2 == 0) {
                for (void *block : counted)
                    sqlite3_free(block);
                QCOMPARE(limit->used(), 0);
            } else {
                while (counted.size() > 1)
                    carried.push_back(pick(counted));
                for (void *block : counted)
                    sqlite3_free(block);
            }
            limit.reset();
            carried.insert(carried.end(), before.begin(), before.end());
        }
        for (void *block : carried)
            sqlite3_free(block);
    }
};

QTEST_GUILESS_MAIN(TestSqliteProcess)
#include "tst_sqliteprocess.moc"
