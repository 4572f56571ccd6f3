// Reading, adding, changing and deleting one flight against a real flight log, without a window.

#include "base/valstr.h"
#include "data/flights/flightstore.h"
#include "flightforms.h"
#include "flightlogdb.h"

#include <QLocale>
#include <QTest>

#include <sqlite3.h>

using namespace FlightStatements;
using namespace FlightStore;
using Result = Outcome::Result;

namespace {

const QDate kToday(2026, 12, 14);
const QString kEveryFlight = QStringLiteral("select rowid,* from flightlog order by rowid");

// Flight 2 of the small log (2023-02-20 BA 117 LHR-JFK) as the form shows it when loaded.
FlightForm flightTwo()
{
    FlightForm f = ordinaryFlight();
    f.fltDate = "Feb 20, 2023";
    f.fromActual = "08:40:00";
    f.toScheduled = "11:20:00";
    f.remarks = "";
    f.fltMiles = "3,440";
    f.fltCategory = "business";
    f.ffMiles = "5160";
    f.toDate = "Feb 20, 2023";
    return f;
}

// The pages the connection has read, from its cache or the file, since it opened.
qint64 pagesRead(Database &db)
{
    qint64 pages = 0;
    for (const int counter : {SQLITE_DBSTATUS_CACHE_HIT, SQLITE_DBSTATUS_CACHE_MISS}) {
        int now = 0, highest = 0;
        sqlite3_db_status(db.handle(), counter, &now, &highest, 0);
        pages += now;
    }
    return pages;
}

} // namespace

class TestFlightStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The form's columns, each as stored; nothing for a rowid without a flight or a refused read.
    void loadFlight()
    {
        FlightLogDb log;
        const LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        QCOMPARE(two.rowid(), 2);
        QCOMPARE(two.columns(), columns());
        QCOMPARE(two.text("fltNum"), QString("117"));
        QCOMPARE(two.text("fltCategory"), QString("business"));
        QVERIFY(two.value("toDate").isNull());
        QCOMPARE(two.text("toDate"), QString());
        QCOMPARE(two.value("fltMiles"), QVariant(qint64(3440)));

        QVERIFY(FlightStore::loadFlight(log.db, 99).isEmpty());
        log.elsewhere({"drop table flightlog"});
        QVERIFY(FlightStore::loadFlight(log.db, 2).isEmpty());
    }

    // The remarks load as a statement reads them, whatever is stored: long text read in pieces
    // (characters cut where pieces meet, a byte order mark where one starts), bytes that are not
    // UTF-8, and values that are not text.
    void remarksLoadAsStored_data()
    {
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("characters of 1 to 4 bytes, 1 MB") << "replace(hex(zeroblob(100000)), '00', 'aé€🛫')";
        QTest::newRow("byte order mark where a piece starts") << "hex(zeroblob(32768)) || char(65279) || 'x'";
        QTest::newRow("byte order mark first") << "cast(x'efbbbf41' as text)";
        QTest::newRow("not UTF-8, far in") << "hex(zeroblob(50000)) || cast(x'ff41' as text)";
        QTest::newRow("a character cut at the end") << "cast(x'41e282' as text)";
        QTest::newRow("empty") << "''";
        QTest::newRow("NULL") << "NULL";
        QTest::newRow("integer") << "42";
        QTest::newRow("blob") << "x'00ff'";
        // clang-format on
    }
    void remarksLoadAsStored()
    {
        QFETCH(QString, stored);
        FlightLogDb log;
        log.elsewhere({"update flightlog set remarks = " + stored + " where rowid = 2"});
        const LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        {
            Query q = log.db.query("select " + columns().join(',') + " from flightlog where rowid = 2");
            QVERIFY(q.next());
            const LoadedRecord asRead(2, columns(), q);
            QCOMPARE(two.value("remarks"), asRead.value("remarks"));
            QCOMPARE(two.isUnreadable("remarks"), asRead.isUnreadable("remarks"));
            // Loaded again beside the remarks shown: the same text is given back shared; other
            // text (one character more, or the shown form of bytes that are not UTF-8) is not.
            const QString shown = asRead.text("remarks");
            for (const QString &hint : {shown, shown + "x"}) {
                const LoadedRecord again = FlightStore::loadFlight(log.db, 2, hint);
                QCOMPARE(again.value("remarks"), asRead.value("remarks"));
                QCOMPARE(again.isUnreadable("remarks"), asRead.isUnreadable("remarks"));
                const bool shared = again.text("remarks").constData() == hint.constData();
                if (hint != shown)
                    QVERIFY(!shared);
                else if (shown.size() > 1000 && !asRead.isUnreadable("remarks"))
                    QVERIFY(shared);
            }
        }
        // Matched as stored: written while unchanged, and not once changed.
        QCOMPARE(two.write(log.db, "update flightlog set fltSeat = '1A'"), LoadedRecord::Write::Done);
        QVERIFY(log.db.rollback());
        log.elsewhere({"update flightlog set remarks = coalesce(remarks || 'x', 'x') where rowid = 2"});
        QCOMPARE(two.write(log.db, "update flightlog set fltSeat = '1A'"), LoadedRecord::Write::Gone);
    }

    // A flight renumbered elsewhere is found at its new rowid; one changed elsewhere is not found.
    void findFlightAgain()
    {
        FlightLogDb log;
        const LoadedRecord three = FlightStore::loadFlight(log.db, 3);
        log.elsewhere({"delete from flightlog where rowid = 1", "update flightlog set rowid = rowid - 1"});
        const std::optional<LoadedRecord> again = FlightStore::findFlightAgain(log.db, three);
        QVERIFY(again);
        QCOMPARE(again->rowid(), 2);
        QCOMPARE(again->values(), three.values());
        log.elsewhere({"update flightlog set fltSeat = '1A' where rowid = 2"});
        QVERIFY(!FlightStore::findFlightAgain(log.db, three));
        QVERIFY(!FlightStore::findFlightAgain(log.db, LoadedRecord()));
    }

    void insertFlightCommitsIt()
    {
        FlightLogDb log;
        const Outcome outcome = insertFlight(log.db, ordinaryFlight(), kToday);
        QCOMPARE(outcome.result, Result::Done);
        QCOMPARE(outcome.rowid, 7);
        QVERIFY(!log.db.inTransaction());
        QCOMPARE(log.committed("select rowid,* from flightlog where rowid = 7"),
                 QStringList("7|2025-12-13|BA|117|LHR|08:25:00|<NULL>|JFK|<NULL>|11:05:00|2025-12-14|Window seat|3441|12345|J|"
                             "11A|77W|G-STBA|Business"));
    }

    // The computed miles go to every flight of the date, airline and airports, and are committed.
    void storeMilesCommitsThem()
    {
        FlightLogDb log;
        log.elsewhere({"insert into flightlog (fltDate, fltAirline, fromCity, toCity, fltMiles) values "
                       "('2023-02-20', 'BA', 'LHR', 'JFK', 0)"});
        const Outcome outcome = storeMiles(log.db, 3451.25, "2023-02-20", "BA", "LHR", "JFK");
        QVERIFY(outcome.done());
        QVERIFY(!log.db.inTransaction());
        QCOMPARE(log.committed("select rowid, fltMiles from flightlog where fltMiles <> 3440 and fltMiles <> 4336"),
                 QStringList({"1|1", "2|3451", "6|407", "7|3451"}));
    }

    // Every Save stores the flown miles as the whole number the form shows, an integer as the
    // column is, whether the distance comes as the form's text or as computed.
    void milesAreStoredWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("new flight") << "insert" << 3578.04017033747 << "integer|3578";
        QTest::newRow("new flight, a half") << "insert" << 3440.5 << "integer|3441";
        QTest::newRow("changed flight") << "update" << 3578.04017033747 << "integer|3578";
        QTest::newRow("changed flight, up") << "update" << 729.62 << "integer|730";
        QTest::newRow("miles after a new flight") << "miles" << 3578.04017033747 << "integer|3578";
        // clang-format on
    }
    void milesAreStoredWhole()
    {
        QFETCH(QString, path);
        QFETCH(double, distance);
        FlightLogDb log;
        qint64 rowid = 2;
        if (path == "insert") {
            FlightForm form = ordinaryFlight();
            form.fltMiles = Str(distance);
            const Outcome outcome = insertFlight(log.db, form, kToday);
            QVERIFY(outcome.done());
            rowid = outcome.rowid;
        } else if (path == "update") {
            LoadedRecord two = FlightStore::loadFlight(log.db, 2);
            FlightForm form = flightTwo();
            form.toActual = "11:10:00";
            QVERIFY(updateFlight(log.db, two, form, flightTwo(), distance, kToday).done());
        } else {
            QVERIFY(storeMiles(log.db, distance, "2023-02-20", "BA", "LHR", "JFK").done());
        }
        QTEST(log.committed(QString("select typeof(fltMiles), fltMiles from flightlog where rowid = %1").arg(rowid)).value(0),
              "stored");
    }

    // A changed flight is written column by column and committed; the others stay as they were.
    void updateFlightCommitsIt()
    {
        FlightLogDb log;
        const QStringList before = log.committed(kEveryFlight);
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        FlightForm changed = flightTwo();
        changed.fltSeat = "12A";
        changed.ffMiles = "6,000";
        const Outcome outcome = updateFlight(log.db, two, changed, flightTwo(), 3451.25, kToday);
        QCOMPARE(outcome.result, Result::Done);
        QVERIFY(!log.db.inTransaction());
        QStringList after = before;
        after[1] = "2|2023-02-20|BA|117|LHR|08:25:00|08:40:00|JFK|11:20:00|11:05:00|2023-02-20||3451|6000|J|12A|77W|"
                   "G-STBA|business";
        QCOMPARE(log.committed(kEveryFlight), after);
    }

    // Bytes that are not UTF-8 stay as stored unless the user changed the field.
    void updateKeepsUnreadableText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // hex of the remarks afterwards
        const QString shown = QString::fromUtf8(QByteArray::fromHex("ff41"));
        // clang-format off
        QTest::newRow("unchanged") << shown << "FF41";
        QTest::newRow("typed over") << "A" << "41";
        // clang-format on
    }
    void updateKeepsUnreadableText()
    {
        QFETCH(QString, typed);
        FlightLogDb log;
        log.elsewhere({"update flightlog set remarks = cast(x'ff41' as text) where rowid = 2"});
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        FlightForm loaded = flightTwo();
        loaded.remarks = two.text("remarks");
        FlightForm form = loaded;
        form.remarks = typed;
        QVERIFY(updateFlight(log.db, two, form, loaded, 3440, kToday).done());
        QTEST(log.committed("select hex(remarks) from flightlog where rowid = 2").value(0), "stored");
    }

    // After Save the record shown is the flight as a load gives it (values, types, bytes that are
    // not UTF-8), whatever the remarks hold, though the remarks written were not read back.
    void savedFlightIsTheStoredFlight_data()
    {
        QTest::addColumn<QString>("stored"); // the remarks before, in SQL
        QTest::addColumn<QString>("typed");  // the remarks as saved: "=" as loaded, "+y" a letter typed at the end
        const QString longText = "replace(hex(zeroblob(100000)), '00', 'aé€🛫' || char(10))";
        // clang-format off
        QTest::newRow("a letter typed at the end of long text") << longText << "+y";
        QTest::newRow("long text left alone") << longText << "=";
        QTest::newRow("not UTF-8, left alone") << "cast(x'ff41' as text)" << "=";
        QTest::newRow("not UTF-8, typed over") << "cast(x'ff41' as text)" << "A";
        QTest::newRow("a byte order mark typed first") << "''" << QString(QChar::ByteOrderMark) + "x";
        QTest::newRow("half a character typed") << "''" << QString("a") + QChar(0xD800) + "b";
        QTest::newRow("a number left alone") << "42" << "=";
        // clang-format on
    }
    void savedFlightIsTheStoredFlight()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        FlightLogDb log;
        log.elsewhere({"update flightlog set remarks = " + stored + " where rowid = 2"});
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        FlightForm loaded = flightTwo();
        loaded.remarks = two.text("remarks");
        FlightForm form = loaded;
        form.fltSeat = "12A";
        form.remarks = typed == "=" ? loaded.remarks : typed == "+y" ? loaded.remarks + "y" : typed;
        QVERIFY(updateFlight(log.db, two, form, loaded, 3451.25, kToday).done());
        const LoadedRecord asLoaded = FlightStore::loadFlight(log.db, 2);
        QCOMPARE(two.rowid(), 2);
        QCOMPARE(two.values(), asLoaded.values());
        for (const QString &column : columns())
            QVERIFY2(two.isUnreadable(column) == asLoaded.isUnreadable(column), qPrintable(column));
        QCOMPARE(two.text("fltSeat"), QString("12A"));
    }

    // After Save the flight shown again is given back unread, the text written and all, until
    // something is written to the file: then it is read as stored.
    void savedFlightIsShownAgainUnread_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("since"); // a write since Save: "here", "elsewhere" or none
        // clang-format off
        QTest::newRow("typed, nothing written since") << true << "";
        QTest::newRow("nothing changed, nothing written since") << false << "";
        QTest::newRow("typed, written here since") << true << "here";
        QTest::newRow("typed, written elsewhere since") << true << "elsewhere";
        QTest::newRow("nothing changed, written elsewhere since") << false << "elsewhere";
        // clang-format on
    }
    void savedFlightIsShownAgainUnread()
    {
        QFETCH(bool, typing);
        QFETCH(QString, since);
        FlightLogDb log;
        // Remarks of 200,000 characters fill some fifty pages; the miles are those Save computes.
        log.elsewhere({"update flightlog set fltMiles = 3451, toDate = fltDate, "
                       "remarks = replace(hex(zeroblob(100000)), '0', 'r') where rowid = 2"});
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        FlightForm loaded = flightTwo();
        loaded.remarks = two.text("remarks");
        FlightForm form = loaded;
        if (typing)
            form.remarks += 'y';
        QVERIFY(updateFlight(log.db, two, form, loaded, 3451.25, kToday).done());
        QVERIFY(two.text("remarks").constData() == form.remarks.constData());
        if (since == "here")
            QVERIFY(log.db.execute("update flightlog set remarks = 'here' where rowid = 2") && log.db.commit());
        else if (since == "elsewhere")
            log.elsewhere({"update flightlog set remarks = 'elsewhere' where rowid = 2"});
        const qint64 before = pagesRead(log.db);
        const LoadedRecord again = FlightStore::loadFlight(log.db, 2, two);
        const qint64 pages = pagesRead(log.db) - before;
        QCOMPARE(again.values(), FlightStore::loadFlight(log.db, 2).values());
        if (since.isEmpty()) {
            QVERIFY2(pages <= 2, qPrintable(QString::number(pages)));
            QVERIFY(again.text("remarks").constData() == form.remarks.constData());
        } else {
            QCOMPARE(again.text("remarks"), since);
        }
    }

    // Save runs one UPDATE, of the columns whose stored value it changes (the miles always); long
    // text, written or only matched, is stored and compared exactly.
    void oneUpdateOfTheChangedColumns_data()
    {
        QTest::addColumn<QString>("storedRemarks");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("seat");
        QTest::addColumn<QStringList>("written");
        const QString longText = QStringLiteral("Fenêtre côté aile 🛫\n").repeated(5000);
        // clang-format off
        QTest::newRow("seat") << "" << "" << "12A" << QStringList{"fltMiles", "fltSeat", "toDate"};
        QTest::newRow("nothing but the miles") << "" << "" << "11A" << QStringList{"fltMiles", "toDate"};
        QTest::newRow("long remarks kept") << longText << longText << "12A" << QStringList{"fltMiles", "fltSeat", "toDate"};
        QTest::newRow("long remarks typed") << "" << longText << "11A" << QStringList{"fltMiles", "remarks", "toDate"};
        QTest::newRow("long remarks changed") << longText << longText + "x" << "11A" << QStringList{"fltMiles", "remarks", "toDate"};
        // clang-format on
    }
    void oneUpdateOfTheChangedColumns()
    {
        QFETCH(QString, storedRemarks);
        QFETCH(QString, remarks);
        QFETCH(QString, seat);
        FlightLogDb log;
        // Each UPDATE of the flight notes itself, and each column it sets (in no set order).
        QStringList triggers = {"create table written (what text)",
                                "create trigger each after update on flightlog begin insert into written values "
                                "('update'); end"};
        for (const QString &column : columns())
            triggers << QString("create trigger set_%1 after update of %1 on flightlog begin insert into written "
                                "values ('%1'); end")
                            .arg(column);
        log.elsewhere(triggers);
        Database setter;
        setter.setDatabaseFile(log.path());
        QVERIFY(setter.connect());
        QVERIFY(setter.execute("update flightlog set remarks = ? where rowid = 2", {storedRemarks}) && setter.commit());
        log.elsewhere({"delete from written"});
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        FlightForm loaded = flightTwo();
        loaded.remarks = storedRemarks;
        FlightForm form = loaded;
        form.remarks = remarks;
        form.fltSeat = seat;
        QCOMPARE(updateFlight(log.db, two, form, loaded, 3451.25, kToday).result, Result::Done);
        QFETCH(QStringList, written);
        QCOMPARE(log.committed("select what from written where what <> 'update' order by what"), written);
        QCOMPARE(log.committed("select count(*) from written where what = 'update'"), QStringList("1"));
        const auto stored = setter.select("select remarks, fltSeat from flightlog where rowid = 2");
        QVERIFY(stored && !stored->eof());
        QVERIFY(stored->field("remarks").stringValue() == remarks);
        QCOMPARE(stored->field("fltSeat").stringValue(), seat);
    }

    // Save with no stored value to change writes nothing (no UPDATE rewrites the row), yet still
    // finds the flight changed elsewhere; miles that differ are written.
    void unchangedFlightIsOnlyChecked_data()
    {
        QTest::addColumn<double>("miles");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("updates");
        const QString remarksChanged = "update flightlog set remarks = remarks || 'x' where rowid = 2";
        // clang-format off
        QTest::newRow("nothing changed") << 3451.25 << QString() << int(Result::Done) << 0;
        QTest::newRow("long remarks changed elsewhere") << 3451.25 << remarksChanged << int(Result::Gone) << 0;
        QTest::newRow("miles changed") << 3451.5 << QString() << int(Result::Done) << 1;
        QTest::newRow("miles and remarks changed elsewhere") << 3451.5 << remarksChanged << int(Result::Gone) << 0;
        // clang-format on
    }
    void unchangedFlightIsOnlyChecked()
    {
        QFETCH(double, miles);
        QFETCH(QString, elsewhere);
        QFETCH(int, result);
        QFETCH(int, updates);
        FlightLogDb log;
        log.elsewhere({"update flightlog set fltMiles = 3451, toDate = fltDate where rowid = 2",
                       "create table written (what text)",
                       "create trigger each after update on flightlog begin insert into written values ('update'); end"});
        Database setter;
        setter.setDatabaseFile(log.path());
        QVERIFY(setter.connect());
        const QString longText = QStringLiteral("Fenêtre côté aile 🛫\n").repeated(5000);
        QVERIFY(setter.execute("update flightlog set remarks = ? where rowid = 2", {longText}) && setter.commit());
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        if (!elsewhere.isEmpty())
            log.elsewhere({elsewhere});
        log.elsewhere({"delete from written"});
        FlightForm form = flightTwo();
        form.remarks = longText;
        QCOMPARE(int(updateFlight(log.db, two, form, form, miles, kToday).result), result);
        QCOMPARE(log.committed("select count(*) from written"), QStringList(QString::number(updates)));
        QVERIFY(!log.db.inTransaction());
    }

    // A refused UPDATE is run again column by column, in table order, to name the column refused:
    // the first refused, though columns before it were written, and everything is rolled back.
    void refusedColumnIsNamed_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("column");
        // clang-format off
        QTest::newRow("the later of two") << "before update of fltSeat on flightlog" << "fltSeat";
        QTest::newRow("the earlier of two") << "before update of remarks on flightlog" << "remarks";
        QTest::newRow("both changed at once") << "before update on flightlog when new.fltSeat = '12A' and new.remarks = 'note'" << "fltSeat";
        // clang-format on
    }
    void refusedColumnIsNamed()
    {
        QFETCH(QString, trigger);
        FlightLogDb log;
        log.elsewhere({"create trigger no " + trigger + " begin select raise(abort, 'not so'); end"});
        const QStringList before = log.committed(kEveryFlight);
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        FlightForm changed = flightTwo();
        changed.fltSeat = "12A";
        changed.remarks = "note";
        const Outcome outcome = updateFlight(log.db, two, changed, flightTwo(), 3451.25, kToday);
        QCOMPARE(outcome.result, Result::Failed);
        QCOMPARE(outcome.error, QString("not so"));
        QTEST(outcome.column, "column");
        QVERIFY(!log.db.inTransaction());
        QCOMPARE(log.committed(kEveryFlight), before);
    }

    void deleteFlightCommitsIt()
    {
        FlightLogDb log;
        const Outcome outcome = deleteFlight(log.db, FlightStore::loadFlight(log.db, 4));
        QCOMPARE(outcome.result, Result::Done);
        QVERIFY(!log.db.inTransaction());
        QCOMPARE(log.committed("select group_concat(rowid) from flightlog"), QStringList("1,2,3,5,6"));
    }

    // A flight changed or renumbered elsewhere since it was loaded is neither changed nor deleted.
    void changedElsewhereIsLeftAlone_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("deleting");
        // clang-format off
        QTest::newRow("update, changed") << "update flightlog set remarks = 'other' where rowid = 2" << false;
        QTest::newRow("update, removed") << "delete from flightlog where rowid = 2" << false;
        QTest::newRow("update, renumbered") << "update flightlog set rowid = rowid + 10" << false;
        QTest::newRow("update, a column Save leaves") << "update flightlog set aircraftCode = '388' where rowid = 2" << false;
        QTest::newRow("delete, renumbered") << "update flightlog set rowid = rowid + 10" << true;
        QTest::newRow("delete, changed") << "update flightlog set fltSeat = '1A' where rowid = 2" << true;
        // clang-format on
    }
    void changedElsewhereIsLeftAlone()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, deleting);
        FlightLogDb log;
        LoadedRecord two = FlightStore::loadFlight(log.db, 2);
        log.elsewhere({elsewhere});
        const QStringList before = log.committed(kEveryFlight);
        FlightForm changed = flightTwo();
        changed.fltSeat = "12A";
        const Outcome outcome =
            deleting ? deleteFlight(log.db, two) : updateFlight(log.db, two, changed, flightTwo(), 3440, kToday);
        QCOMPARE(outcome.result, Result::Gone);
        QVERIFY(!log.db.inTransaction());
        QCOMPARE(log.committed(kEveryFlight), before);
    }

    // A refused write is rolled back whole and gives the database's reason: the refused statement
    // with its values for an INSERT, the changed columns refused for an UPDATE (the seat, and the
    // recomputed miles and the arrival date unless they are stored already); neither when the commit was refused
    // (another connection still reading holds the file).
    void refusedWriteIsRolledBack_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("refusal"); // a trigger, "read-only" for a read-only connection, or "locked"
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("column");
        const QString readOnly = "attempt to write a readonly database";
        const QString locked = "database is locked";
        // clang-format off
        QTest::newRow("insert") << "insert" << "create trigger no before insert on flightlog begin select raise(abort, 'no new flights'); end" << "no new flights" << "";
        QTest::newRow("insert, read-only") << "insert" << "read-only" << readOnly << "";
        QTest::newRow("miles") << "miles" << "create trigger no before update of fltMiles on flightlog begin select raise(abort, 'miles are fixed'); end" << "miles are fixed" << "";
        QTest::newRow("update") << "update" << "create trigger no before update of fltSeat on flightlog begin select raise(abort, 'seats are fixed'); end" << "seats are fixed" << "fltSeat";
        QTest::newRow("update, read-only") << "update" << "read-only" << readOnly << "fltMiles, fltSeat, toDate";
        QTest::newRow("update, read-only, only the seat changed") << "seat" << "read-only" << readOnly << "fltSeat";
        QTest::newRow("delete") << "delete" << "create trigger no before delete on flightlog begin select raise(abort, 'keep them all'); end" << "keep them all" << "";
        QTest::newRow("delete, read-only") << "delete" << "read-only" << readOnly << "";
        QTest::newRow("insert, commit refused") << "insert" << "locked" << locked << "";
        QTest::newRow("miles, commit refused") << "miles" << "locked" << locked << "";
        QTest::newRow("update, commit refused") << "update" << "locked" << locked << "";
        QTest::newRow("delete, commit refused") << "delete" << "locked" << locked << "";
        // clang-format on
    }
    void refusedWriteIsRolledBack()
    {
        QFETCH(QString, operation);
        QFETCH(QString, refusal);
        FlightLogDb log;
        if (operation == "seat")
            log.elsewhere({"update flightlog set fltMiles = 3451, toDate = '2023-02-20' where rowid = 2"});
        Database other;
        other.setDatabaseFile(log.path());
        Database *db = &log.db;
        if (refusal == "read-only") {
            QVERIFY(other.connectReadOnly());
            db = &other;
        } else if (refusal == "locked") {
            // A read transaction of another connection: writes wait for it only at the commit.
            QVERIFY(other.connect());
            QVERIFY(other.execute("begin") && other.select("select count(*) from flightlog"));
            sqlite3_busy_timeout(log.db.handle(), 50);
        } else {
            log.elsewhere({refusal});
        }
        const QStringList before = log.committed(kEveryFlight);
        LoadedRecord two = FlightStore::loadFlight(*db, 2);
        const QVariantList shown = two.values();
        FlightForm changed = flightTwo();
        changed.fltSeat = "12A";
        Outcome outcome;
        if (operation == "insert")
            outcome = insertFlight(*db, ordinaryFlight(), kToday);
        else if (operation == "miles")
            outcome = storeMiles(*db, 1.5, "2023-02-20", "BA", "LHR", "JFK");
        else if (operation == "update" || operation == "seat")
            outcome = updateFlight(*db, two, changed, flightTwo(), 3451.25, kToday);
        else
            outcome = deleteFlight(*db, two);
        QCOMPARE(outcome.result, Result::Failed);
        QTEST(outcome.error, "error");
        QTEST(outcome.column, "column");
        if (operation == "insert" && refusal != "locked")
            QVERIFY2(outcome.statement.startsWith("insert into flightlog (fltDate,")
                         && outcome.statement.contains("'Window seat'"),
                     qPrintable(outcome.statement));
        else
            QCOMPARE(outcome.statement, QString());
        QVERIFY(!db->inTransaction());
        QCOMPARE(log.committed(kEveryFlight), before);
        QCOMPARE(two.values(), shown); // the flight shown is still the one stored
    }
};

QTEST_GUILESS_MAIN(TestFlightStore)
#include "tst_flightstore.moc"
