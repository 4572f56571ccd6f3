/*
 * Tests of the Database wrapper over SQLite, each starting from a fresh file t.db holding a
 * committed table t (a VarChar, b integer). Every test works through m_db, and several open a
 * second Database on the same file to see what another connection sees. The tests pin down that a
 * write opens a transaction that stays pending until commit while a read opens none, that only one
 * statement runs per call, and that errors carry SQLite's own message. They also cover reading
 * rows through Query, binding values, reading and comparing long text in pieces, change stamps,
 * the write lock, and VACUUM.
 */
#include "base/database.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every test's t.db sits in the same directory.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

    // Returns -1 when the select fails, for example once t has been dropped, so a test expecting 0
    // or 1 rows fails instead of passing. idxField counts from 1, as nullIsNotEmptyText also
    // shows.
    qint64 count(Database &db, const QString &table)
    {
        auto rs = db.select("select count(*) from " + table);
        return rs ? rs->idxField(1).integerValue() : -1;
    }

private slots:
    void init()
    {
        // Removing the previous test's file means no rows or tables carry over from one test to
        // the next.
        QFile::remove(m_dir.filePath("t.db"));
        m_db = std::make_unique<Database>();
        m_db->setDatabaseFile(m_dir.filePath("t.db"));
        QVERIFY(m_db->createDatabaseFile());
        QVERIFY(m_db->execute("create table t (a VarChar, b integer)"));
        // The create is committed so that a second connection sees table t; uncommitted, count()
        // on it would return -1.
        QVERIFY(m_db->commit());
    }

    // Drops the connection object after each test, so the next init starts with a new one.
    void cleanup() { m_db.reset(); }

    // ok says whether the whole string counts as one statement. When it is refused, not even its
    // first statement may run.
    void secondStatementIsRefusedAndNothingRuns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("ok");
        // clang-format off
        QTest::newRow("two statements") << "insert into t values ('x',1); delete from t" << false;
        QTest::newRow("injected drop") << "insert into t values ('x',1);drop table t" << false;
        // Trailing semicolons, blanks and comments are not a second statement, so the insert runs.
        QTest::newRow("trailing semicolons and blanks") << "insert into t values ('x',1) ; ;  " << true;
        QTest::newRow("trailing comments") << "insert into t values ('x',1); -- note\n/* more */" << true;
        // clang-format on
    }

    void secondStatementIsRefusedAndNothingRuns()
    {
        QFETCH(QString, sql);
        QFETCH(bool, ok);
        QCOMPARE(m_db->execute(sql), ok);
        QCOMPARE(m_db->error(), !ok);
        QVERIFY(m_db->commit());
        // A count of 0 on refusal proves the leading insert never ran. The select that follows
        // proves t survived the injected drop.
        QCOMPARE(count(*m_db, "t"), ok ? 1 : 0);
        QVERIFY(m_db->select("select * from t"));
    }

    void changesStayPendingUntilCommit()
    {
        QVERIFY(m_db->execute("insert into t values ('pending', 1)"));
        // The insert alone opened a transaction, and it stays open until commit.
        QVERIFY(m_db->inTransaction());
        Database other;
        other.setDatabaseFile(m_db->databaseFile());
        QVERIFY(other.connect());
        // The other connection sees none of the pending row.
        QCOMPARE(count(other, "t"), 0);
        QVERIFY(m_db->commit());
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(count(other, "t"), 1);
    }

    void rollbackRestoresThePreviousState()
    {
        QVERIFY(m_db->execute("insert into t values ('kept', 1)"));
        QVERIFY(m_db->commit());
        QVERIFY(m_db->execute("delete from t"));
        QVERIFY(m_db->execute("drop table t"));
        // Rollback undoes a schema change too: t exists again with its committed row.
        QVERIFY(m_db->rollback());
        QCOMPARE(count(*m_db, "t"), 1);
        // With nothing pending, commit and rollback succeed and do nothing.
        QVERIFY(m_db->commit());
        QVERIFY(m_db->rollback());
        QVERIFY(!m_db->error());
    }

    void readsOpenNoTransaction()
    {
        // A select by itself leaves no transaction open.
        QVERIFY(m_db->select("select * from t"));
        QVERIFY(!m_db->inTransaction());
    }

    void errorsCarrySqlitesOwnText()
    {
        QVERIFY(!m_db->select("select * from missing"));
        QVERIFY(m_db->error());
        QCOMPARE(m_db->errorMessage(), QString("no such table: missing"));
        // A successful call clears the error state left by the failed one before it.
        QVERIFY(m_db->select("select * from t"));
        QVERIFY(!m_db->error());
        QVERIFY(!m_db->execute("insert into t (nope) values (1)"));
        QCOMPARE(m_db->errorMessage(), QString("table t has no column named nope"));
    }

    // A statement stepped through row by row: its values as stored, and a failure part-way
    // through reported like a failed select.
    void queryStepsThroughRows()
    {
        QVERIFY(m_db->execute("insert into t values ('x', 1)"));
        QVERIFY(m_db->execute("insert into t values (NULL, 2)"));
        QVERIFY(m_db->execute("insert into t values ('3', 3)"));
        // Query columns count from 0, unlike idxField. Names match regardless of case ("B2" is
        // found as "b2"), and an unknown name gives -1.
        Query q = m_db->query("select a, b as B2 from t where b >= ? order by b", {1});
        QVERIFY(q.isValid());
        QCOMPARE(q.columnIndex("b2"), 1);
        QCOMPARE(q.columnIndex("c"), -1);
        QVERIFY(q.next());
        QVERIFY(q.isText(0));
        QCOMPARE(q.utf8(0), QByteArrayView("x"));
        QVERIFY(q.isInteger(1));
        QCOMPARE(q.integer(1), qint64(1));
        QVERIFY(q.next());
        QVERIFY(q.isNull(0));
        QVERIFY(q.next());
        // The '3' stored as text comes back as a QString, not a number.
        QCOMPARE(q.value(0), QVariant(QString("3")));
        // Running out of rows is not an error: next() is false while ok() stays true.
        QVERIFY(!q.next());
        QVERIFY(q.ok());
        QVERIFY(!m_db->error());

        // abs() of the smallest integer overflows at the second row.
        const QString failing = "select b, abs(case when b = 2 then -9223372036854775807 - 1 else b end) from t";
        // The first row (b = 1) steps fine. The second fails, so next() returns false, ok() turns
        // false and SQLite's message is set. select() on the same SQL fails outright.
        Query f = m_db->query(failing);
        QVERIFY(f.next());
        QVERIFY(!f.next());
        QVERIFY(!f.ok());
        QVERIFY(m_db->error());
        QCOMPARE(m_db->errorMessage(), QString("integer overflow"));
        QVERIFY(!m_db->select(failing));

        // A statement that fails to prepare gives an invalid Query whose next() is false. The
        // error is set at prepare time.
        Query refused = m_db->query("select nope from t");
        QVERIFY(!refused.isValid());
        QVERIFY(!refused.ok());
        QVERIFY(!refused.next());
        QCOMPARE(m_db->errorMessage(), QString("no such column: nope"));
    }

    void nullIsNotEmptyText()
    {
        QVERIFY(m_db->execute("insert into t values (NULL, 1)"));
        QVERIFY(m_db->execute("insert into t values ('', 2)"));
        auto rs = m_db->select("select a from t order by b");
        QVERIFY(rs);
        QCOMPARE(rs->recordCount(), 2);
        // Field names match regardless of case. NULL reads as a null field with a null QString,
        // while '' reads as a non-null empty string.
        QVERIFY(rs->field("A").isNull());
        QCOMPARE(rs->field("a").stringValue(), QString());
        rs->moveNext();
        QVERIFY(!rs->idxField(1).isNull());
        QCOMPARE(rs->idxField(1).stringValue(), QString(""));
        rs->moveNext();
        QVERIFY(rs->eof());
    }

    void boundValuesKeepQuotesAndShowInTheStatement()
    {
        // The trigger makes the insert fail, so that lastStatement can be checked after a failure:
        // bound values appear inlined there, text in quotes.
        QVERIFY(m_db->execute("create trigger no_gatwick before insert on t when new.a = 'Gatwick' "
                              "begin select raise(abort, 'no Gatwick'); end"));
        QVERIFY(!m_db->execute("insert into t values (?, ?)", {"Gatwick", 3}));
        QCOMPARE(m_db->errorMessage(), QString("no Gatwick"));
        QCOMPARE(m_db->lastStatement(), QString("insert into t values ('Gatwick', 3)"));
        // A bound apostrophe is stored as it is, with no escaping needed by the caller.
        QVERIFY(m_db->execute("insert into t values (?, ?)", {"O'Hare", 3}));
        auto rs = m_db->select("select a, b from t where a = ?", {"O'Hare"});
        QVERIFY(rs);
        QCOMPARE(rs->field("a").stringValue(), QString("O'Hare"));
        QCOMPARE(rs->field("b").integerValue(), 3);
    }

    void preparedStatementRunsManyTimes()
    {
        // Prepared once, then executed 100 times with fresh values each time.
        PreparedStatement insert = m_db->prepare("insert into t values (?, ?)");
        QVERIFY(insert.isValid());
        for (int i = 0; i < 100; ++i)
            QVERIFY(insert.execute({QString::number(i), i}));
        QVERIFY(m_db->commit());
        QCOMPARE(count(*m_db, "t"), 100);
    }

    // Text and blobs are bound without a copy of SQLite's: the statement keeps them for as long as
    // it may read them, after the caller's values are gone, across a move and from one run of a
    // prepared statement to the next.
    void boundValuesLastAsLongAsTheirStatement()
    {
        const auto text = [](int size, char16_t c) { return QString(size, QChar(c)); };
        const auto blob = [](int size, char c) { return QByteArray(size, c); };
        Query q;
        {
            // The bound values are temporaries that die with this expression, and the Query is
            // moved out of the block. Reading them afterwards checks that they outlived both.
            Query made = m_db->query("select ?, ?, ?, ?", {text(3, u'é'), text(100'000, u'€'), blob(5, 'b'), blob(100'000, 'B')});
            q = std::move(made);
        }
        QVERIFY(q.next());
        QCOMPARE(q.value(0), QVariant(text(3, u'é')));
        QCOMPARE(q.value(1), QVariant(text(100'000, u'€')));
        QCOMPARE(q.value(2), QVariant(blob(5, 'b')));
        QCOMPARE(q.value(3), QVariant(blob(100'000, 'B')));

        PreparedStatement insert = m_db->prepare("insert into t values (?, ?)");
        // The second run binds different text to the same statement. Both rows must keep their own
        // text.
        for (const char16_t c : {u'x', u'y'})
            QVERIFY(insert.execute({text(100'000, c), 1}));
        QVERIFY(m_db->commit());
        auto rs = m_db->select("select a from t order by rowid");
        QCOMPARE(rs->field("a").stringValue(), text(100'000, u'x'));
        rs->moveNext();
        QCOMPARE(rs->field("a").stringValue(), text(100'000, u'y'));
    }

    // Stored text is read in pieces exactly as a statement reads it (characters of one to four
    // bytes cut where pieces meet), or not at all where its bytes are no string's exact UTF-8.
    void textIsReadInPieces_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("read");
        // hex(zeroblob(100000)) is 200000 '0' characters. Replacing each "00" with 'aé€🛫' (1+2+3+4
        // = 10 bytes of UTF-8) gives 100000 × 10 = 1,000,000 bytes.
        QTest::newRow("characters of 1 to 4 bytes, 1 MB") << "replace(hex(zeroblob(100000)), '00', 'aé€🛫')" << true;
        QTest::newRow("empty") << "''" << true;
        // 32768 zero bytes give 65536 hex characters, so U+FEFF starts at byte 65536.
        QTest::newRow("byte order mark where a piece starts") << "hex(zeroblob(32768)) || char(65279) || 'x'" << false;
        QTest::newRow("byte order mark first") << "cast(x'efbbbf41' as text)" << false;
        // 100000 ASCII bytes, then 0xFF, which is never valid in UTF-8.
        QTest::newRow("not UTF-8, far in") << "hex(zeroblob(50000)) || cast(x'ff41' as text)" << false;
        // 'A' followed by only the first two bytes of a three-byte character.
        QTest::newRow("a character cut at the end") << "cast(x'41e282' as text)" << false;
        QTest::newRow("NULL") << "NULL" << false;
    }

    void textIsReadInPieces()
    {
        QFETCH(QString, stored);
        QVERIFY(m_db->execute("insert into t values (" + stored + ", 1)"));
        // The third argument picks row 1, the only row. Asking for row 2 below gives no value, yet
        // sets no error.
        const std::optional<QString> text = m_db->readText("t", "a", 1);
        QTEST(text.has_value(), "read");
        if (text)
            QCOMPARE(*text, m_db->select("select a from t")->field("a").stringValue());
        QVERIFY(!m_db->readText("t", "a", 2));
        QVERIFY(!m_db->error());
    }

    // Stored text is compared with a string in pieces: equal only to its exact UTF-8, however
    // the pieces cut it (a character of two UTF-16 units where they meet).
    void storedTextIsComparedInPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("same");
        // Each "🛫é" is 3 UTF-16 units and 6 UTF-8 bytes, so the stored text is 60001 units and
        // 120001 bytes long, with surrogate pairs throughout.
        const QString stored = u'a' + QStringLiteral("🛫é").repeated(20000);
        QTest::newRow("the same") << stored << true;
        // Same length in UTF-16 units, but the final é becomes e.
        QTest::newRow("the last character other") << stored.chopped(1) + u'e' << false;
        QTest::newRow("one character less") << stored.chopped(1) << false;
        QTest::newRow("one character more") << stored + u'x' << false;
        QTest::newRow("empty") << QString() << false;
    }

    void storedTextIsComparedInPieces()
    {
        QFETCH(QString, text);
        const QString stored = u'a' + QStringLiteral("🛫é").repeated(20000);
        QVERIFY(m_db->execute("insert into t values (?, 1)", {stored}));
        QTEST(m_db->holdsText("t", "a", 1, text), "same");
        // Row 2 does not exist, so nothing compares equal there.
        QVERIFY(!m_db->holdsText("t", "a", 2, text));
    }

    // Two stamps differ once anything was written to the file in between, here or by another
    // connection, rows or schema (VACUUM too); a stamp taken in a transaction holds for what its
    // commit stores.
    void changeStampMovesOnWithEveryWrite_data()
    {
        QTest::addColumn<QStringList>("stamped"); // run here before the first stamp
        QTest::addColumn<QStringList>("here");    // then here ("commit" commits)
        QTest::addColumn<QStringList>("elsewhere");
        QTest::addColumn<bool>("same");
        const QStringList none;
        const QString insert = "insert into t values ('x', 1)";
        // clang-format off
        QTest::newRow("nothing") << none << none << none << true;
        QTest::newRow("a read") << none << QStringList{"select * from t"} << none << true;
        QTest::newRow("a row written here") << none << QStringList{insert, "commit"} << none << false;
        QTest::newRow("a row written elsewhere") << none << none << QStringList{insert} << false;
        // VACUUM rewrites the file without changing any row, and the stamp still moves.
        QTest::newRow("VACUUM here") << QStringList{insert, "commit"} << QStringList{"vacuum"} << none << false;
        QTest::newRow("a table made here") << none << QStringList{"create table u (a)", "commit"} << none << false;
        // A stamp taken while the insert is pending already equals the one after its commit.
        QTest::newRow("stamped before its own commit") << QStringList{insert} << QStringList{"commit"} << none << true;
        QTest::newRow("stamped before its own commit, then written elsewhere") << QStringList{"update t set b = 2"} << QStringList{"commit"} << QStringList{insert} << false;
        // clang-format on
    }
    void changeStampMovesOnWithEveryWrite()
    {
        QFETCH(QStringList, stamped);
        QFETCH(QStringList, here);
        QFETCH(QStringList, elsewhere);
        // The word "commit" calls commit(); anything else goes to execute().
        const auto run = [](Database &db, const QStringList &statements) {
            for (const QString &sql : statements)
                QVERIFY2(sql == "commit" ? db.commit() : db.execute(sql), qPrintable(db.errorMessage()));
        };
        run(*m_db, stamped);
        const std::optional<ChangeStamp> first = m_db->changeStamp();
        run(*m_db, here);
        Database other;
        other.setDatabaseFile(m_db->databaseFile());
        QVERIFY(other.connect());
        run(other, elsewhere);
        // The other connection's writes are pending until it commits, so this commit is what puts
        // them in the file before the second stamp.
        QVERIFY(other.commit());
        const std::optional<ChangeStamp> second = m_db->changeStamp();
        // changeStamp() may return no value; both stamps must be present here.
        QVERIFY(first && second);
        QTEST(*first == *second, "same");
    }

    // A transaction begun for writing holds the file's write lock from its start: no other
    // connection writes until it ends.
    void beginWritingTakesTheWriteLockAtOnce()
    {
        QVERIFY(m_db->beginWriting());
        QVERIFY(m_db->inTransaction());
        QVERIFY(m_db->beginWriting()); // one is open: nothing more
        Database other;
        other.setDatabaseFile(m_db->databaseFile());
        QVERIFY(other.connect());
        // A 10 ms busy timeout makes the blocked insert fail quickly instead of waiting for the
        // lock.
        sqlite3_busy_timeout(other.handle(), 10);
        QVERIFY(!other.execute("insert into t values ('x', 1)"));
        // Ends the other connection's failed transaction, so its insert after the commit starts
        // afresh.
        QVERIFY(other.rollback());
        QVERIFY(m_db->commit());
        QVERIFY(other.execute("insert into t values ('x', 1)") && other.commit());
    }

    void notADatabaseFailsToConnect()
    {
        const QString path = m_dir.filePath("junk.rbd");
        // 4096 bytes of 'x' carry no SQLite header: connect() fails with SQLite's text and leaves
        // the database closed.
        writeFile(path, QByteArray(4096, 'x'));
        Database db;
        db.setDatabaseFile(path);
        QVERIFY(!db.connect());
        QCOMPARE(db.errorMessage(), QString("file is not a database"));
        QVERIFY(!db.isOpen());
    }

    void vacuumRunsOutsideATransaction()
    {
        QVERIFY(m_db->execute("insert into t values ('x', 1)"));
        // VACUUM is refused while the insert's transaction is pending. After the commit it runs
        // and leaves no transaction open.
        QVERIFY(!m_db->execute("vacuum"));
        QVERIFY(m_db->commit());
        QVERIFY(m_db->execute("vacuum"));
        QVERIFY(!m_db->inTransaction());
    }
};

// Runs without a GUI application object, since no window is involved.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
