// The code windows' reads and writes against a real database, without a window: the look-up's
// list, the record by rowid and found again, the guarded writes with their outcomes, the class
// found in any case, another row's code and the category in use.

#include "base/database.h"
#include "data/codes/codefinds.h"
#include "data/codes/codelist.h"
#include "data/codes/codelookup.h"
#include "data/codes/coderecord.h"
#include "data/codes/codetables.h"
#include "data/codes/codewrite.h"
#include "data/common/schema.h"
#include "dbfixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Outcome = CodeWrite::Outcome;

// Runs the code windows' reads and writes against a real SQLite file, with no window and no
// application object. Each test function starts from the rows seeded in init. The checks that
// follow a write read through committedRows on a separate connection, so they see only what was
// committed.
class TestCodeData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The one connection the code under test is given. init closes it and reopens it on a freshly
    // created file before each test function, so no test sees another's rows or triggers.
    Database m_db;
    // Passed to every CodeWrite call; changeToStoredValues counts its codesReplaced signal to tell
    // a real write from one that changed nothing.
    ChangeNotice m_changes;

    // A fixed file name inside the temporary directory, so init can delete the previous test's
    // file and create it anew at the same path.
    QString path() const { return m_dir.filePath(QStringLiteral("codes.db")); }
    // What another connection sees: only what was committed.
    QStringList stored(const QString &sql) const { return committedRows(path(), sql); }

    // Gives the single integer the select returns. It gives 0 both when the select fails (no
    // result set) and when it finds no row, so callers must not expect a real rowid of 0.
    qint64 rowidOf(const QString &sql)
    {
        // A null result set means the statement failed; eof on the first read means no row
        // matched.
        auto rs = m_db.select(sql);
        return rs && !rs->eof() ? rs->idxField(1).integerValue() : 0;
    }

    // Loads the record the where clause picks: the clause is turned into a rowid, then the record
    // is read by that rowid. A row that is not found gives a default-constructed record instead of
    // failing here, so the caller must name a row that exists.
    LoadedRecord load(CodeTable table, const QString &where)
    {
        const std::optional<LoadedRecord> record =
            readCodeRecord(m_db, table, rowidOf("select rowid from " + codeTableInfo(table).name + " where " + where));
        return record.value_or(LoadedRecord());
    }

    // The rows a look-up row lists, sorted by the first field: its cells, last cell and key.
    std::optional<ListRows> lookup(CodeTable table, const QString &column, const QString &condition, const QString &value,
                                   const QStringList &fields)
    {
        // One look-up item and one sort item, labelled "item" and "sort", map to the column
        // searched and to the first field listed; fields must therefore not be empty.
        CodeLookup::Texts texts;
        texts.lookupItems = {{"item", column}};
        texts.sortItems = {{"sort", fields.first()}};
        // The request is built from the labels, just as a window passes the texts it shows. An
        // error here stops the whole test run through qFatal, not just the current test function.
        const CodeLookup::Asked asked = CodeLookup::request(texts, table, "item", condition, "sort", value);
        if (!asked.error.isEmpty())
            qFatal("%s", qPrintable(asked.error));
        // The returned list holds one cell per field, then the key as text; its optional is empty
        // when the query fails.
        return listCodeRows(m_db, asked.request, fields);
    }

    // A failed comparison returns from this helper only; the calling test keeps running, and
    // QtTest has already marked it failed. commitFailed defaults to false because only a deferred
    // constraint fails at the commit.
    static void checkFailed(const CodeWrite::Result &r, const QString &error, bool commitFailed = false)
    {
        QCOMPARE(r.outcome, Outcome::Failed);
        QCOMPARE(r.error, error);
        QCOMPARE(r.commitFailed, commitFailed);
    }

private slots:
    // Runs before every test function: it drops the old connection, deletes the file and builds
    // all six tables from the shared schema.
    void init()
    {
        m_db.close();
        QFile::remove(path());
        m_db.setDatabaseFile(path());
        QVERIFY(m_db.createDatabaseFile());
        for (const QString &sql :
             {Schema::flightlog, Schema::airports, Schema::airlines, Schema::aircraft, Schema::classes, Schema::categories})
            QVERIFY2(m_db.execute(sql), qPrintable(m_db.errorMessage()));
        // The schema is committed before alter writes the seed rows through the file path, so
        // those writes find the tables.
        QVERIFY(m_db.commit());
        // The seed covers the edge cases below. XYZ has NULL coordinates. Class code C is stored
        // twice with different names, and y only in small letters. Only the Business category is
        // used by a flight, and Spare is not.
        alter(path(), {
                          "insert into airports values ('LHR','Heathrow','London',51.4775,-0.461389,0)",
                          "insert into airports values ('ORD','O''Hare','Chicago',41.9786,-87.9048,-6)",
                          "insert into airports values ('XYZ','Field','Nowhere',NULL,NULL,NULL)",
                          "insert into airlines values ('Qantas','QF','QFA','081','QANTAS','','','')",
                          "insert into classes values ('F','First','')",
                          "insert into classes values ('C','Business','Old')",
                          "insert into classes values ('C','Club','Duplicate')",
                          "insert into classes values ('y','Economy','stored in small letters')",
                          "insert into categories values ('Business','Business')",
                          "insert into categories values ('Spare','')",
                          "insert into flightlog (fltDate,fltCategory) values ('2024-01-01','Business')",
                      });
    }

    // Each look-up row lists the rows it finds, in order, with the rowid as key and last cell;
    // "is" compares exactly (case included), the like conditions ignore case.
    void lookupLists_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("codes");
        // An empty value under "contains" lists every row, ordered by airportCode, the sort field.
        QTest::newRow("every row") << "contains"
                                   << "" << QStringList{"LHR", "ORD", "XYZ"};
        QTest::newRow("is") << "is"
                            << "ORD" << QStringList{"ORD"};
        // The lower-case value still lists the row stored as ORD under "is".
        QTest::newRow("is, other case") << "is"
                                        << "ord" << QStringList{"ORD"};
        QTest::newRow("begins with, other case") << "begins with"
                                                 << "l" << QStringList{"LHR"};
    }

    void lookupLists()
    {
        QFETCH(QString, condition);
        QFETCH(QString, value);
        QFETCH(QStringList, codes);
        // Three fields are listed, so the key comes back as the fourth cell (index 3).
        const std::optional<ListRows> rows =
            lookup(CodeTable::Airports, "airportCode", condition, value, {"airportCode", "latitude", "cityName"});
        QVERIFY(rows);
        QStringList listed;
        for (int row = 0; row < rows->size(); ++row) {
            listed << rows->cell(row, 0);
            // The last cell is the key written as decimal text.
            QCOMPARE(rows->cell(row, 3), QString::number(rows->key(row)));
            // The key is the rowid of the row whose code was listed.
            QCOMPARE(rows->key(row), rowidOf("select rowid from airports where airportCode = '" + listed.last() + "'"));
        }
        QCOMPARE(listed, codes);
    }

    // NULL as an empty cell, and the category table's rowid first in its SELECT.
    void lookupCells()
    {
        // Written through the file path, so the row is committed before the look-up reads it.
        alter(path(), {"insert into airlines (airlineName,iataCode) values ('Pan Am',NULL)"});
        std::optional<ListRows> rows = lookup(CodeTable::Airlines, "airlineName", "is", "Pan Am", {"airlineName", "iataCode"});
        QVERIFY(rows);
        // The NULL iataCode shows as an empty string, between the name and the key text.
        QCOMPARE(rows->cells(0), QStringList({"Pan Am", "", QString::number(rows->key(0))}));
        // The categories table is looked up as well, because its key must still be the rowid.
        rows = lookup(CodeTable::Categories, "category", "is", "Spare", {"category", "categoryName"});
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->key(0), rowidOf("select rowid from categories where category = 'Spare'"));
    }

    void lookupRefused()
    {
        // Dropped on the test's own connection and committed, so the look-up's statement fails
        // with SQLite's own message.
        QVERIFY(m_db.execute("drop table airports"));
        QVERIFY(m_db.commit());
        QVERIFY(!lookup(CodeTable::Airports, "airportCode", "is", "LHR", {"airportCode"}));
        // A failed look-up leaves the database's error text for the window to show.
        QCOMPARE(m_db.errorMessage(), QString("no such table: airports"));
    }

    // The statement names only columns of the request's table: any other column or sort column
    // lists nothing and runs nothing.
    void lookupOtherColumnsRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("sortColumn");
        QTest::newRow("column of another table") << "iataCode"
                                                 << "airportCode";
        QTest::newRow("sort column of another table") << "airportCode"
                                                      << "class";
        QTest::newRow("statement text") << "airportCode = airportCode or airportCode"
                                        << "airportCode";
        QTest::newRow("sort by statement text") << "airportCode"
                                                << "airportCode; drop table airports";
    }

    void lookupOtherColumnsRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, sortColumn);
        // The request is built by hand, so column texts that CodeLookup::request might turn away
        // reach listCodeRows directly.
        CodeLookup::Request request;
        request.table = CodeTable::Airports;
        request.column = column;
        request.sortColumn = sortColumn;
        // A known error is set first. If listCodeRows ran any statement, the error text would
        // change, so an unchanged message shows nothing ran.
        QVERIFY(m_db.execute("select 1 from nosuchtable") == false);
        QVERIFY(!listCodeRows(m_db, request, {"airportCode"}));
        // The last error is still the one before: no statement ran.
        QCOMPARE(m_db.errorMessage(), QString("no such table: nosuchtable"));
    }

    void recordByRowid()
    {
        const qint64 rowid = rowidOf("select rowid from airports where airportCode = 'ORD'");
        // The record carries the rowid it was read at and every record column of the table's
        // description.
        const std::optional<LoadedRecord> record = readCodeRecord(m_db, CodeTable::Airports, rowid);
        QVERIFY(record);
        QCOMPARE(record->rowid(), rowid);
        QCOMPARE(record->columns(), codeTableInfo(CodeTable::Airports).recordColumns);
        QCOMPARE(record->value("airportName"), QVariant("O'Hare"));
        // GMToffset comes back as a number: -6 reads as -6.0.
        QCOMPARE(record->value("GMToffset").toDouble(), -6.0);
        // A rowid no row has gives no record, rather than an empty one.
        QVERIFY(!readCodeRecord(m_db, CodeTable::Airports, 999));
        QVERIFY(m_db.execute("drop table airports"));
        // After the table is dropped the read fails, and that too gives no record.
        QVERIFY(!readCodeRecord(m_db, CodeTable::Airports, rowid));
    }

    // Rows renumbered (a reload writes them anew): the record is found at its new rowid; a
    // record whose row was changed is not found.
    void recordFoundAgain()
    {
        const LoadedRecord ord = load(CodeTable::Airports, "airportCode = 'ORD'");
        const LoadedRecord lhr = load(CodeTable::Airports, "airportCode = 'LHR'");
        // Deleting and reinserting gives ORD a new rowid with the same values, and gives LHR a
        // changed cityName.
        alter(path(), {"delete from airports", "insert into airports values ('ORD','O''Hare','Chicago',41.9786,-87.9048,-6)",
                       "insert into airports values ('LHR','Heathrow','London (changed)',51.4775,-0.461389,0)"});
        // The record is found by the values it loaded, not by its old rowid.
        const std::optional<LoadedRecord> again = findCodeRecordAgain(m_db, CodeTable::Airports, ord);
        QVERIFY(again);
        QCOMPARE(again->rowid(), rowidOf("select rowid from airports where airportCode = 'ORD'"));
        QCOMPARE(again->values(), ord.values());
        // LHR's stored row no longer matches what was loaded, so it is not found again.
        QVERIFY(!findCodeRecordAgain(m_db, CodeTable::Airports, lhr));
    }

    // Text that is not UTF-8 (written by another program): the record keeps its bytes, is found
    // again after a renumbering, and a change of another column leaves them as stored.
    void recordNotUtf8()
    {
        // The remark is stored as the three bytes 51 75 E9; E9 standing alone is not valid UTF-8.
        alter(path(), {"insert into airlines values ('Iberia','IB','IBE','075','IBERIA','','',cast(x'5175e9' as text))"});
        const LoadedRecord ib = load(CodeTable::Airlines, "iataCode = 'IB'");
        QVERIFY(ib.isUnreadable("airlineRemarks"));
        alter(path(), {"delete from airlines where iataCode = 'QF'"});
        // Once a row is deleted, VACUUM may renumber the rowids of a table with no INTEGER PRIMARY
        // KEY; the next line checks that IB's rowid really moved.
        alter(path(), {"vacuum"});
        QVERIFY(rowidOf("select rowid from airlines where iataCode = 'IB'") != ib.rowid());
        const std::optional<LoadedRecord> again = findCodeRecordAgain(m_db, CodeTable::Airlines, ib);
        QVERIFY(again);
        QCOMPARE(again->rowid(), rowidOf("select rowid from airlines where iataCode = 'IB'"));
        // The unreadable remark is passed back exactly as it was loaded, together with a real
        // change to callSign.
        QCOMPARE(CodeWrite::change(m_db, m_changes, CodeTable::Airlines, again,
                                   {{"callSign", "IBERIA EXPRESS"}, {"airlineRemarks", ib.value("airlineRemarks")}})
                     .outcome,
                 Outcome::Done);
        // hex shows the stored bytes survived the update unchanged.
        QCOMPARE(stored("select callSign, hex(airlineRemarks) from airlines where iataCode = 'IB'"),
                 QStringList("IBERIA EXPRESS|5175E9"));
        // Nothing else to set: the row is checked and left as stored.
        const LoadedRecord same = load(CodeTable::Airlines, "iataCode = 'IB'");
        // Only the unreadable value is given back, so the row is checked against what was loaded
        // and nothing else changes.
        QCOMPARE(CodeWrite::change(m_db, m_changes, CodeTable::Airlines, same, {{"airlineRemarks", same.value("airlineRemarks")}})
                     .outcome,
                 Outcome::Done);
        QCOMPARE(stored("select hex(airlineRemarks) from airlines where iataCode = 'IB'"), QStringList("5175E9"));
        // Typed anew, the text is written as typed.
        const LoadedRecord changed = load(CodeTable::Airlines, "iataCode = 'IB'");
        // A newly typed remark replaces the old bytes with the text as typed.
        QCOMPARE(CodeWrite::change(m_db, m_changes, CodeTable::Airlines, changed, {{"airlineRemarks", "Qué"}}).outcome,
                 Outcome::Done);
        QCOMPARE(stored("select airlineRemarks from airlines where iataCode = 'IB'"), QStringList("Qué"));
    }

    void add()
    {
        const CodeWrite::Result r = CodeWrite::add(m_db, m_changes, CodeTable::Airlines,
                                                   {{"airlineName", "Aer Lingus"}, {"iataCode", "EI"}, {"callSign", "SHAMROCK"}});
        // An add does not work on a loaded record, so onRecord is false, and the transaction is
        // closed whether the write succeeds or fails.
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(!r.onRecord);
        QVERIFY(!m_db.inTransaction());
        // Columns not given are stored as NULL, which committedRows shows as <NULL>; cells are
        // joined with "|".
        QCOMPARE(stored("select * from airlines where iataCode = 'EI'"),
                 QStringList("Aer Lingus|EI|<NULL>|<NULL>|SHAMROCK|<NULL>|<NULL>|<NULL>"));
        QCOMPARE(r.rowid, rowidOf("select rowid from airlines where iataCode = 'EI'"));
    }

    // Every limited column of every table (from the description): a new value one character past
    // the limit is refused with a message that names the field, and nothing is written; at the
    // limit it is added. A stored record keeps the length of its value as loaded, not more.
    void limitsHold_data()
    {
        QTest::addColumn<CodeTable>("table");
        QTest::addColumn<QString>("column");
        // One data row is added for each column, in any table, whose description sets a positive
        // maxLength; unlimited columns are not listed.
        for (CodeTable table : codeTables())
            for (const CodeColumn &c : codeTableInfo(table).columns)
                if (c.maxLength > 0)
                    QTest::addRow("%s %s", qPrintable(codeTableInfo(table).name), qPrintable(c.name)) << table << c.name;
    }

    void limitsHold()
    {
        QFETCH(CodeTable, table);
        QFETCH(QString, column);
        const CodeTableInfo &info = codeTableInfo(table);
        const CodeColumn &c = *info.column(column);
        QVERIFY(!c.label.isEmpty());
        // The refusal text is built from the column's label and its limit. For a limit of 3 it
        // ends with "can be at most 3 characters long."
        const QString refusal = c.label + QStringLiteral(" can be at most %1 characters long.").arg(c.maxLength);
        const QString count = "select count(*) from " + info.name;
        const QString before = stored(count).value(0);
        // With a limit of 3 this is "KKKK", one character too many.
        const QString tooLong = QString(c.maxLength + 1, QLatin1Char('K'));
        checkFailed(CodeWrite::add(m_db, m_changes, table, {{column, tooLong}}), refusal);
        // The refused add leaves the row count as it was and leaves no transaction open.
        QCOMPARE(stored(count).value(0), before);
        QVERIFY(!m_db.inTransaction());

        // At exactly the limit ("KKK" for a limit of 3) the add goes through.
        const CodeWrite::Result added = CodeWrite::add(m_db, m_changes, table, {{column, tooLong.left(c.maxLength)}});
        QCOMPARE(added.outcome, Outcome::Done);
        // The over-long value is written behind the writer's back, so the stored record now
        // exceeds the limit by one character.
        alter(path(),
              {QStringLiteral("update %1 set %2 = '%3' where rowid = %4").arg(info.name, column, tooLong).arg(added.rowid)});
        const std::optional<LoadedRecord> record = readCodeRecord(m_db, table, added.rowid);
        QVERIFY(record);
        // The loaded value is limit+1 characters long, so a new value of that same length ("JJJJ"
        // for a limit of 3) is allowed.
        QCOMPARE(
            CodeWrite::change(m_db, m_changes, table, record, {{column, QString(c.maxLength + 1, QLatin1Char('J'))}}).outcome,
            Outcome::Done);
        // The record is read again because the change above made the earlier one stale.
        const std::optional<LoadedRecord> again = readCodeRecord(m_db, table, added.rowid);
        // One character past the loaded length ("KKKKK" for a limit of 3) is refused.
        checkFailed(CodeWrite::change(m_db, m_changes, table, again, {{column, tooLong + "K"}}), refusal);
        // With no loaded record, the plain limit applies again, so limit+1 characters are refused.
        checkFailed(CodeWrite::changeEvery(m_db, m_changes, table, "K", std::nullopt, {{column, tooLong}}), refusal);
    }

    // A refused statement, a read-only database and a failed commit: everything is rolled back
    // and the database's own text comes back.
    void addFails()
    {
        // The trigger aborts the insert, and its own text becomes the write's error.
        alter(path(), {"create trigger noAdd before insert on airports begin select raise(abort, 'no new airports'); end"});
        checkFailed(CodeWrite::add(m_db, m_changes, CodeTable::Airports, {{"airportCode", "JFK"}}), "no new airports");
        QVERIFY(!m_db.inTransaction());

        // A deferred foreign key that the insert breaks fails only at the commit.
        alter(path(), {"drop trigger noAdd", "create table parent (id integer primary key)",
                       "create table child (id references parent (id) deferrable initially deferred)",
                       "create trigger orphan after insert on airports begin insert into child values (7); end"});
        m_db.close();
        QVERIFY(m_db.connect());
        QVERIFY(m_db.execute("pragma foreign_keys = on"));
        QVERIFY(!m_db.inTransaction());
        // The child row has no parent, and the deferred key is checked only at COMMIT, so the
        // failure reports commitFailed.
        checkFailed(CodeWrite::add(m_db, m_changes, CodeTable::Airports, {{"airportCode", "JFK"}}),
                    "FOREIGN KEY constraint failed", true);
        QVERIFY(!m_db.inTransaction());
        // The failed commit is rolled back, so the airport inserted earlier in the same
        // transaction is gone too.
        QCOMPARE(stored("select count(*) from airports where airportCode = 'JFK'"), QStringList("0"));

        m_db.close();
        // On a read-only connection, the add fails with SQLite's own message, and the two seeded
        // categories remain.
        QVERIFY(m_db.connectReadOnly());
        checkFailed(CodeWrite::add(m_db, m_changes, CodeTable::Categories, {{"category", "Work"}}),
                    "attempt to write a readonly database");
        QCOMPARE(stored("select count(*) from categories"), QStringList("2"));
    }

    void changeAndRemove()
    {
        LoadedRecord ord = load(CodeTable::Airports, "airportCode = 'ORD'");
        CodeWrite::Result r =
            CodeWrite::change(m_db, m_changes, CodeTable::Airports, ord, {{"airportName", "O'Hare Intl"}, {"GMToffset", -5}});
        // GMToffset is given as an int and is stored as -5. onRecord is true because the write was
        // tied to a loaded record.
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.onRecord);
        QVERIFY(!m_db.inTransaction());
        QCOMPARE(stored("select airportName, GMToffset from airports where airportCode = 'ORD'"), QStringList("O'Hare Intl|-5"));

        // The record must be loaded again: the one loaded before the change no longer matches the
        // row, and would give Gone.
        ord = load(CodeTable::Airports, "airportCode = 'ORD'");
        r = CodeWrite::remove(m_db, m_changes, CodeTable::Airports, ord);
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.onRecord);
        // Removal deletes ORD's row only; the other rows keep their order.
        QCOMPARE(stored("select airportCode from airports order by rowid"), QStringList({"LHR", "XYZ"}));
    }

    // A change to the values the rows hold already writes nothing and announces nothing (a number
    // compares as a number, NULL with NULL); the loaded record's row must still hold what was
    // loaded, as for a write.
    void changeToStoredValues()
    {
        QSignalSpy heard(&m_changes, &ChangeNotice::codesReplaced);
        const LoadedRecord ord = load(CodeTable::Airports, "airportCode = 'ORD'");
        // The name is the stored one, but latitude goes from 41.9786 to NULL, so this is a real
        // change and is announced once.
        CodeWrite::Result r =
            CodeWrite::change(m_db, m_changes, CodeTable::Airports, ord, {{"airportName", "O'Hare"}, {"latitude", QVariant()}});
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.changed);
        QCOMPARE(heard.size(), 1);
        const LoadedRecord again = load(CodeTable::Airports, "airportCode = 'ORD'");
        // This time every value equals the stored one. In particular, the double -6.0 equals the
        // stored -6 as numbers, so changed is false and no second signal is sent.
        r = CodeWrite::change(m_db, m_changes, CodeTable::Airports, again,
                              {{"airportName", "O'Hare"}, {"latitude", QVariant()}, {"GMToffset", -6.0}});
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(!r.changed);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(stored("select GMToffset = -6, latitude is null from airports where airportCode = 'ORD'"), QStringList("1|1"));
        // Club's remark was Duplicate, so setting both C rows to Old is a change; repeating the
        // call is not.
        QCOMPARE(
            CodeWrite::changeEvery(m_db, m_changes, CodeTable::Classes, "C", std::nullopt, {{"classRemarks", "Old"}}).changed,
            true);
        QCOMPARE(
            CodeWrite::changeEvery(m_db, m_changes, CodeTable::Classes, "C", std::nullopt, {{"classRemarks", "Old"}}).changed,
            false);
        QCOMPARE(heard.size(), 2);
        QVERIFY(!m_db.inTransaction());

        // The change below would write nothing, but the loaded row was altered elsewhere, so it is
        // still refused as Gone and nothing is announced.
        alter(path(), {"update airports set cityName = 'Chicago IL' where airportCode = 'ORD'"});
        QCOMPARE(CodeWrite::change(m_db, m_changes, CodeTable::Airports, again, {{"airportName", "O'Hare"}}).outcome,
                 Outcome::Gone);
        QCOMPARE(heard.size(), 2);
    }

    // The loaded record changed or removed elsewhere, or none loaded: nothing is written.
    void changeAndRemoveGone()
    {
        const LoadedRecord lhr = load(CodeTable::Airports, "airportCode = 'LHR'");
        // The external edit touches a column the change does not set; the whole loaded row is
        // still compared.
        alter(path(), {"update airports set cityName = 'Londres' where airportCode = 'LHR'"});
        QCOMPARE(CodeWrite::change(m_db, m_changes, CodeTable::Airports, lhr, {{"airportName", "x"}}).outcome, Outcome::Gone);
        QCOMPARE(CodeWrite::remove(m_db, m_changes, CodeTable::Airports, lhr).outcome, Outcome::Gone);
        // With no record loaded, remove writes nothing and reports Gone.
        QCOMPARE(CodeWrite::remove(m_db, m_changes, CodeTable::Airports, std::nullopt).outcome, Outcome::Gone);
        QVERIFY(!m_db.inTransaction());
        // The external edit stays and the refused change leaves no trace.
        QCOMPARE(stored("select airportName, cityName from airports where airportCode = 'LHR'"), QStringList("Heathrow|Londres"));
    }

    void changeAndRemoveFail()
    {
        const LoadedRecord qf = load(CodeTable::Airlines, "iataCode = 'QF'");
        // Every update and every delete on airlines is aborted by these triggers, and their texts
        // become the errors.
        alter(path(), {"create trigger keep before delete on airlines begin select raise(abort, 'kept'); end",
                       "create trigger same before update on airlines begin select raise(abort, 'unchanged'); end"});
        checkFailed(CodeWrite::change(m_db, m_changes, CodeTable::Airlines, qf, {{"callSign", "ROO"}}), "unchanged");
        checkFailed(CodeWrite::remove(m_db, m_changes, CodeTable::Airlines, qf), "kept");
        QVERIFY(!m_db.inTransaction());
        QCOMPARE(stored("select callSign from airlines"), QStringList("QANTAS"));
    }

    // A class's change or deletion reaches every row stored with its code, in that case only;
    // the loaded row is checked first.
    void everyRowOfAClass_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("loaded") << true;
        QTest::newRow("typed") << false;
    }

    void everyRowOfAClass()
    {
        QFETCH(bool, loaded);
        // The row spelled 'c' shows that the writes below reach only rows stored as 'C', matched
        // case by case.
        alter(path(), {"insert into classes values ('c','Coach','small letters')"});
        // The "typed" case passes no record, so no row is checked before the write.
        const std::optional<LoadedRecord> club =
            loaded ? std::optional(load(CodeTable::Classes, "className = 'Club'")) : std::nullopt;
        QCOMPARE(CodeWrite::changeEvery(m_db, m_changes, CodeTable::Classes, "C", club,
                                        {{"className", "Business"}, {"classRemarks", "new"}})
                     .outcome,
                 Outcome::Done);
        QCOMPARE(stored("select class, className, classRemarks from classes where class in ('C','c') order by rowid"),
                 QStringList({"C|Business|new", "C|Business|new", "c|Coach|small letters"}));
        // The first C row is loaded again, because the change made the earlier Club record stale.
        const std::optional<LoadedRecord> business =
            loaded ? std::optional(load(CodeTable::Classes, "class = 'C' order by rowid")) : std::nullopt;
        QCOMPARE(CodeWrite::removeEvery(m_db, m_changes, CodeTable::Classes, "C", business).outcome, Outcome::Done);
        // Both C rows are deleted; F, y and c remain in rowid order.
        QCOMPARE(stored("select class from classes order by rowid"), QStringList({"F", "y", "c"}));
    }

    void everyRowOfAClassGone()
    {
        const LoadedRecord club = load(CodeTable::Classes, "className = 'Club'");
        // Club's stored remark no longer matches what was loaded, so both writes on the class are
        // refused.
        alter(path(), {"update classes set classRemarks = 'changed' where className = 'Club'"});
        QCOMPARE(
            CodeWrite::changeEvery(m_db, m_changes, CodeTable::Classes, "C", club, {{"className", "x"}, {"classRemarks", "x"}})
                .outcome,
            Outcome::Gone);
        QCOMPARE(CodeWrite::removeEvery(m_db, m_changes, CodeTable::Classes, "C", club).outcome, Outcome::Gone);
        QVERIFY(!m_db.inTransaction());
        // Neither C row was touched by the refused calls.
        QCOMPARE(stored("select className from classes where class = 'C' order by rowid"), QStringList({"Business", "Club"}));
    }

    void storedClass_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("as stored") << "F"
                                   << "F";
        // A code typed in another case finds the class and gives back its stored spelling.
        QTest::newRow("other case") << "f"
                                    << "F";
        QTest::newRow("stored in small letters") << "Y"
                                                 << "y";
        // No class matches Q, so no spelling comes back.
        QTest::newRow("none") << "Q" << QString();
    }

    void storedClass()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QCOMPARE(storedClassCode(m_db, typed).value_or(QString()), found);
    }

    // The stored case wins over another where both are stored.
    // Another class's spelling of a code: none while only the spelling given is stored.
    void otherSpelling()
    {
        // While only y is stored, neither call finds another spelling; in this test C also has no
        // small-letter row.
        QCOMPARE(otherClassSpelling(m_db, "Y", "y"), std::nullopt);
        QCOMPARE(otherClassSpelling(m_db, "c", "C"), std::nullopt);
        alter(path(), {"insert into classes values ('Y','Coach','')"});
        // Once Y and y are both stored, each call gives back its first code.
        QCOMPARE(otherClassSpelling(m_db, "Y", "y").value_or(""), QString("Y"));
        QCOMPARE(otherClassSpelling(m_db, "y", "Y").value_or(""), QString("y"));
    }

    void storedClassPrefersTheTypedCase()
    {
        alter(path(), {"insert into classes values ('Y','Economy','capital')"});
        // With Y and y both stored, the spelling typed is the one returned.
        QCOMPARE(storedClassCode(m_db, "Y"), std::optional<QString>("Y"));
        QCOMPARE(storedClassCode(m_db, "y"), std::optional<QString>("y"));
    }

    // Another row's code: matched under the code rule, the row given left out, as stored.
    void codeOfAnotherRow()
    {
        alter(path(), {"insert into airports values ('lgw','Gatwick','London',51.148056,-0.190278,0)"});
        const qint64 lhr = rowidOf("select rowid from airports where airportCode = 'LHR'");
        const qint64 lgw = rowidOf("select rowid from airports where airportCode = 'lgw'");
        // The scope operator calls the free function, which the test slot of the same name would
        // otherwise hide. LGW matches the stored lgw in any case, and the stored spelling is
        // returned.
        QCOMPARE(::codeOfAnotherRow(m_db, CodeTable::Airports, "airportCode", "LGW", lhr), std::optional<QString>("lgw"));
        // The column name is matched in any case as well.
        QCOMPARE(::codeOfAnotherRow(m_db, CodeTable::Airports, "AIRPORTCODE", "lhr", lgw), std::optional<QString>("LHR"));
        // The only row holding the code is the one passed in, and it is left out.
        QCOMPARE(::codeOfAnotherRow(m_db, CodeTable::Airports, "airportCode", "LGW", lgw), std::nullopt);
        QCOMPARE(::codeOfAnotherRow(m_db, CodeTable::Airports, "airportCode", "FRA", lgw), std::nullopt);
        // A rowid of 0 leaves no row out, so Qantas is found from its ICAO code typed in small
        // letters.
        QCOMPARE(::codeOfAnotherRow(m_db, CodeTable::Airlines, "icaoCode", "qfa", 0), std::optional<QString>("QFA"));
        // Only a code column of the table's description is looked in.
        QCOMPARE(::codeOfAnotherRow(m_db, CodeTable::Airports, "cityName", "London", lgw), std::nullopt);
        // rowid is not a code column of the description, so nothing is looked up.
        QCOMPARE(::codeOfAnotherRow(m_db, CodeTable::Airports, "rowid", "1", lgw), std::nullopt);
    }

    // A category is in use while a flight has it; a log that cannot be read counts as using it.
    void categoryUse()
    {
        QVERIFY(categoryInUse(m_db, "Business"));
        QVERIFY(!categoryInUse(m_db, "Spare"));
        // The category is matched in its stored case only.
        QVERIFY(!categoryInUse(m_db, "business"));
        QVERIFY(m_db.execute("drop table flightlog"));
        // With flightlog dropped the query fails, and the failure counts as in use, so even the
        // unused Spare is reported in use.
        QVERIFY(categoryInUse(m_db, "Spare"));
    }
};

// The tests run without creating an application object.
QTEST_APPLESS_MAIN(TestCodeData)
#include "tst_codedata.moc"
