/*
 * Checks that LoadedRecord::write runs its statement on the loaded row only while that row still
 * holds the loaded code, name and lat. Otherwise it reports Gone, and a statement that fails
 * reports Failed. Before every test, init builds a fresh three-row table in the temporary folder.
 * load reads one row by its code, and names shows the whole table as one string so the effects can
 * be compared.
 */
#include "helpers/loadedrecord.h"

#include "platform/database.h"

#include <QTemporaryDir>
#include <QTest>

// A row is written only while it still holds what was loaded; otherwise nothing changes.
class TstLoadedRecord : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Database m_db;

    // Selects the row with that code along with its rowid, and hands the record the rowid, the
    // three column names and the result set; an unknown code gives a default-constructed record.
    LoadedRecord load(const QString &code)
    {
        auto rs = m_db.select(QStringLiteral("select rowid, code, name, lat from t where code = ?"), {code});
        if (!rs || rs->eof())
            return {};
        return LoadedRecord(rs->field(QStringLiteral("rowid")).integerValue(),
                            {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("lat")}, *rs);
    }
    // Each row reads as code=name, with "-" for a NULL name, in rowid order and joined by spaces;
    // right after init this is "LHR=x LHS=- JFK=x".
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
        // The old file is removed and the connection closed before pointing it at the same path
        // again, so every test starts from a newly created database.
        QFile::remove(m_dir.filePath(QStringLiteral("t.db")));
        m_db.close();
        m_db.setDatabaseFile(m_dir.filePath(QStringLiteral("t.db")));
        QVERIFY(m_db.createDatabaseFile());
        QVERIFY(m_db.execute(QStringLiteral("create table t (code varchar, name varchar, lat double)")));
        // LHS gets a NULL name and the others "x"; all three share lat 51.4775, so only code and
        // name tell them apart.
        for (const char *row : {"LHR", "LHS", "JFK"})
            QVERIFY(
                m_db.execute(QStringLiteral("insert into t values (?, ?, 51.4775)"),
                             {QString::fromLatin1(row), row == QByteArray("LHS") ? QVariant() : QVariant(QStringLiteral("x"))}));
        QVERIFY(m_db.commit());
    }

    void unchangedRowIsWritten()
    {
        const LoadedRecord lhs = load(QStringLiteral("LHS")); // its name is NULL: "is" still matches it
        // The statement names no row, yet the comparison below shows that only the LHS row
        // changes.
        QCOMPARE(lhs.write(m_db, QStringLiteral("update t set name = ?"), {QStringLiteral("y")}), LoadedRecord::Write::Done);
        QVERIFY(m_db.commit());
        QCOMPARE(names(), QStringLiteral("LHR=x LHS=y JFK=x"));
        const LoadedRecord jfk = load(QStringLiteral("JFK"));
        // Likewise this delete has no where clause, and still only JFK goes.
        QCOMPARE(jfk.write(m_db, QStringLiteral("delete from t")), LoadedRecord::Write::Done);
        QVERIFY(m_db.commit());
        QCOMPARE(names(), QStringLiteral("LHR=x LHS=y"));
    }

    // Rows renumbered under the record (as a vacuum of a table without a key does), or the record
    // changed by someone else: nothing is written, and the caller is told.
    void renumberedOrChangedRowIsLeftAlone()
    {
        const LoadedRecord lhr = load(QStringLiteral("LHR"));
        // LHR was inserted first into an empty table, so it has rowid 1; after this delete and the
        // shift below, LHS holds rowid 1 and JFK rowid 2, and the record's rowid now points at a
        // row with other values.
        QVERIFY(m_db.execute(QStringLiteral("delete from t where code = 'LHR'")));
        QVERIFY(m_db.execute(QStringLiteral("update t set rowid = rowid - 1")));
        QVERIFY(m_db.commit());
        QCOMPARE(lhr.write(m_db, QStringLiteral("update t set name = 'gone'")), LoadedRecord::Write::Gone);
        QCOMPARE(lhr.write(m_db, QStringLiteral("delete from t")), LoadedRecord::Write::Gone);
        QVERIFY(m_db.commit());
        // Neither refused statement touched a row: both remaining rows are as they were, only
        // renumbered.
        QCOMPARE(names(), QStringLiteral("LHS=- JFK=x"));

        const LoadedRecord jfk = load(QStringLiteral("JFK"));
        // Only lat changes, uncommitted but on the same connection, so the rowid still matches
        // while a loaded value no longer does.
        QVERIFY(m_db.execute(QStringLiteral("update t set lat = 40.6 where code = 'JFK'")));
        QCOMPARE(jfk.write(m_db, QStringLiteral("delete from t")), LoadedRecord::Write::Gone);
        QVERIFY(m_db.commit());
        QCOMPARE(names(), QStringLiteral("LHS=- JFK=x"));
    }

    void failureIsReported()
    {
        const LoadedRecord lhr = load(QStringLiteral("LHR"));
        // An unknown column makes the statement fail, which must show up both as Failed and as an
        // error on the database.
        QCOMPARE(lhr.write(m_db, QStringLiteral("update t set nosuch = 1")), LoadedRecord::Write::Failed);
        QVERIFY(m_db.error());
    }
};

QTEST_GUILESS_MAIN(TstLoadedRecord)
#include "tst_loadedrecord.moc"
