#include "data/common/loadedrecord.h"

#include "base/database.h"

#include <QTemporaryDir>
#include <QTest>

// A row is written only while it still holds what was loaded; otherwise nothing changes.
class TstLoadedRecord : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Database m_db;

    LoadedRecord load(const QString &code)
    {
        auto rs = m_db.select(QStringLiteral("select rowid, code, name, lat from t where code = ?"), {code});
        if (!rs || rs->eof())
            return {};
        return LoadedRecord(rs->field(QStringLiteral("rowid")).integerValue(),
                            {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("lat")}, *rs);
    }
    QString names()
    {
        QStringList out;
        for (auto rs = m_db.select(QStringLiteral("select code || '=' || ifnull(name, '-') from t order by rowid")); !rs->eof();
             rs->moveNext())
            out << rs->idxField(1).stringValue();
        return out.join(QLatin1Char(' '));
    }

private slots:
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("t.db")));
        m_db.close();
        m_db.setDatabaseFile(m_dir.filePath(QStringLiteral("t.db")));
        QVERIFY(m_db.createDatabaseFile());
        QVERIFY(m_db.execute(QStringLiteral("create table t (code varchar, name varchar, lat double)")));
        for (const char *row : {"LHR", "LHS", "JFK"})
            QVERIFY(
                m_db.execute(QStringLiteral("insert into t values (?, ?, 51.4775)"),
                             {QString::fromLatin1(row), row == QByteArray("LHS") ? QVariant() : QVariant(QStringLiteral("x"))}));
        QVERIFY(m_db.commit());
    }

    void unchangedRowIsWritten()
    {
        const LoadedRecord lhs = load(QStringLiteral("LHS")); // its name is NULL: "is" still matches it
        QCOMPARE(lhs.write(m_db, QStringLiteral("update t set name = ?"), {QStringLiteral("y")}), LoadedRecord::Write::Done);
        QVERIFY(m_db.commit());
        QCOMPARE(names(), QStringLiteral("LHR=x LHS=y JFK=x"));
        const LoadedRecord jfk = load(QStringLiteral("JFK"));
        QCOMPARE(jfk.write(m_db, QStringLiteral("delete from t")), LoadedRecord::Write::Done);
        QVERIFY(m_db.commit());
        QCOMPARE(names(), QStringLiteral("LHR=x LHS=y"));
    }

    // Rows renumbered under the record (as a vacuum of a table without a key does), or the record
    // changed by someone else: nothing is written, and the caller is told.
    void renumberedOrChangedRowIsLeftAlone()
    {
        const LoadedRecord lhr = load(QStringLiteral("LHR"));
        QVERIFY(m_db.execute(QStringLiteral("delete from t where code = 'LHR'")));
        QVERIFY(m_db.execute(QStringLiteral("update t set rowid = rowid - 1")));
        QVERIFY(m_db.commit());
        QCOMPARE(lhr.write(m_db, QStringLiteral("update t set name = 'gone'")), LoadedRecord::Write::Gone);
        QCOMPARE(lhr.write(m_db, QStringLiteral("delete from t")), LoadedRecord::Write::Gone);
        QVERIFY(m_db.commit());
        QCOMPARE(names(), QStringLiteral("LHS=- JFK=x"));

        const LoadedRecord jfk = load(QStringLiteral("JFK"));
        QVERIFY(m_db.execute(QStringLiteral("update t set lat = 40.6 where code = 'JFK'")));
        QCOMPARE(jfk.write(m_db, QStringLiteral("delete from t")), LoadedRecord::Write::Gone);
        QVERIFY(m_db.commit());
        QCOMPARE(names(), QStringLiteral("LHS=- JFK=x"));
    }

    // A row loaded from a statement keeps each value as stored, its type and bytes: text that is
    // not valid UTF-8 (written by another tool), text in a number column and a blob still match
    // themselves, and a value of the same text but another type does not.
    void storedValuesMatchExactly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("other");
        // clang-format off
        QTest::newRow("invalid UTF-8 text") << "cast(x'4cc3' as text)" << "cast(x'4cef' as text)";
        QTest::newRow("text led by a byte order mark") << "cast(x'efbbbf4c' as text)" << "'L'";
        QTest::newRow("a replacement character") << "cast(x'efbfbd' as text)" << "cast(x'ff' as text)";
        QTest::newRow("text in a number column") << "'805 mi'" << "'805 MI'";
        QTest::newRow("number stored as text") << "cast('805' as text)" << "805";
        QTest::newRow("integer") << "51" << "51.0";
        QTest::newRow("real") << "51.47750000000001" << "51.4775";
        QTest::newRow("blob") << "x'00ff'" << "cast(x'00ff' as text)";
        QTest::newRow("NULL") << "NULL" << "''";
        // clang-format on
    }

    void storedValuesMatchExactly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, other);
        // Each value in a text, a number and an untyped column (where it keeps the type it came with).
        QVERIFY(m_db.execute(QStringLiteral("create table u (name varchar, lat double, v)")));
        QVERIFY(m_db.execute(QStringLiteral("insert into u values (%1, %1, %1)").arg(stored)));
        QVERIFY(m_db.commit());
        const QStringList columns{QStringLiteral("name"), QStringLiteral("lat"), QStringLiteral("v")};
        auto loadFrom = [&] {
            Query q = m_db.query(QStringLiteral("select rowid, name, lat, v from u"));
            return q.next() ? LoadedRecord(q.integer(0), columns, q) : LoadedRecord();
        };
        const LoadedRecord loaded = loadFrom();
        QVERIFY(!loaded.isEmpty());
        QCOMPARE(loaded.write(m_db, QStringLiteral("update u set name = name")), LoadedRecord::Write::Done);
        QVERIFY(m_db.rollback());

        // Moved to another rowid, it is found there; changed to a value that reads alike, it is gone.
        QVERIFY(m_db.execute(QStringLiteral("update u set rowid = 7")));
        QVERIFY(m_db.commit());
        const std::optional<LoadedRecord> again = loaded.foundAgain(m_db, QStringLiteral("u"));
        QVERIFY(again);
        QCOMPARE(again->rowid(), qint64(7));
        QCOMPARE(again->write(m_db, QStringLiteral("delete from u")), LoadedRecord::Write::Done);
        QVERIFY(m_db.rollback());
        QVERIFY(m_db.execute(QStringLiteral("update u set v = %1").arg(other)));
        QVERIFY(m_db.commit());
        QVERIFY(!loaded.foundAgain(m_db, QStringLiteral("u")));
        QCOMPARE(again->write(m_db, QStringLiteral("delete from u")), LoadedRecord::Write::Gone);
    }

    // Long text (many lines, characters of one to four bytes) changed elsewhere after it was
    // loaded, by as little as one character, keeps the row from being written; left alone, the
    // row is written.
    void longTextChangedElsewhereIsCaught_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("by");
        QTest::newRow("unchanged") << 0 << QString() << QString();
        QTest::newRow("same length, one character") << 150'004 << QStringLiteral("a") << QStringLiteral("b");
        QTest::newRow("same characters, other bytes") << 100 << QStringLiteral("é") << QStringLiteral("e");
        QTest::newRow("one character longer at the end") << -1 << QString() << QStringLiteral("x");
        QTest::newRow("first character gone") << 0 << QStringLiteral("é") << QString();
        QTest::newRow("a line end's kind") << 99 << QStringLiteral("\n") << QStringLiteral("\r");
    }

    void longTextChangedElsewhereIsCaught()
    {
        QFETCH(int, at);
        QFETCH(QString, replaced);
        QFETCH(QString, by);
        const QString line = QStringLiteral("é seat 12A over the wing \U0001F6EB, kind crew").leftJustified(99, u'.') + u'\n';
        const QString text = line.repeated(3000);
        QVERIFY(m_db.execute(QStringLiteral("insert into t values ('LONG', ?, 0)"), {text}));
        QVERIFY(m_db.commit());
        Query q = m_db.query(QStringLiteral("select rowid, name from t where code = 'LONG'"));
        QVERIFY(q.next());
        const LoadedRecord loaded(q.integer(0), {QStringLiteral("name")}, q);
        QVERIFY(!loaded.isUnreadable(QStringLiteral("name")));

        QString changed = text;
        if (at < 0)
            changed += by;
        else if (!replaced.isEmpty() || !by.isEmpty()) {
            QCOMPARE(changed.mid(at, replaced.size()), replaced);
            changed.replace(at, replaced.size(), by);
        }
        QVERIFY(m_db.execute(QStringLiteral("update t set name = ? where code = 'LONG'"), {changed}));
        QVERIFY(m_db.commit());
        const bool same = changed == text;
        QCOMPARE(loaded.write(m_db, QStringLiteral("update t set lat = 1")),
                 same ? LoadedRecord::Write::Done : LoadedRecord::Write::Gone);
        QCOMPARE(loaded.foundAgain(m_db, QStringLiteral("t")).has_value(), same);
        QCOMPARE(loaded.isHeld(m_db, QStringLiteral("t")), std::optional<bool>(same));
        QVERIFY(m_db.commit());
        auto rs = m_db.select(QStringLiteral("select name, lat from t where code = 'LONG'"));
        QCOMPARE(rs->field(QStringLiteral("name")).stringValue(), changed);
        QCOMPARE(rs->field(QStringLiteral("lat")).integerValue(), same ? 1 : 0);
    }

    // Of several rows that hold the record, its own rowid is preferred.
    void foundAgainPrefersItsOwnRow()
    {
        QVERIFY(m_db.execute(QStringLiteral("insert into t select * from t where code = 'JFK'")));
        QVERIFY(m_db.commit());
        auto rs = m_db.select(QStringLiteral("select max(rowid) from t"));
        const qint64 last = rs->idxField(1).integerValue();
        const LoadedRecord copy(last, {QStringLiteral("code")}, {QStringLiteral("JFK")});
        QCOMPARE(copy.foundAgain(m_db, QStringLiteral("t"))->rowid(), last);
        QCOMPARE(load(QStringLiteral("JFK")).foundAgain(m_db, QStringLiteral("t"))->rowid(), qint64(3));
    }

    void failureIsReported()
    {
        const LoadedRecord lhr = load(QStringLiteral("LHR"));
        QCOMPARE(lhr.write(m_db, QStringLiteral("update t set nosuch = 1")), LoadedRecord::Write::Failed);
        QVERIFY(m_db.error());
    }
};

QTEST_GUILESS_MAIN(TstLoadedRecord)
#include "tst_loadedrecord.moc"
