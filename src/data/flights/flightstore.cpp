#include "data/flights/flightstore.h"

#include "base/database.h"

#include <algorithm>

namespace FlightStore {

using namespace FlightStatements;

namespace {

const QString kTable = QStringLiteral("flightlog");

// Takes the database's reason, then rolls back what the failed statement or commit left pending.
Outcome rolledBack(Database &db, QString statement = QString(), QString column = QString())
{
    Outcome outcome;
    outcome.result = Outcome::Result::Failed;
    outcome.error = db.errorMessage();
    outcome.diskFull = db.diskFull();
    outcome.statement = std::move(statement);
    outcome.column = std::move(column);
    db.rollback();
    return outcome;
}

// True when storing value would leave exactly what the column holds: NULL over NULL, or a value
// of the stored value's own kind (integer, real, text, bytes) equal to it. Anything else, a number
// given as text included, is written.
bool storesTheSame(const QVariant &stored, const QVariant &value)
{
    if (stored.isNull() || value.isNull())
        return stored.isNull() && value.isNull();
    const auto kind = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return 1;
        case QMetaType::Double:
            return 2;
        case QMetaType::QString:
            return 3;
        case QMetaType::QByteArray:
            return 4;
        default:
            return 0;
        }
    };
    return kind(stored) != 0 && kind(stored) == kind(value) && stored == value;
}

Outcome gone(Database &db)
{
    db.rollback();
    Outcome outcome;
    outcome.result = Outcome::Result::Gone;
    return outcome;
}

} // namespace

namespace {

// The flight at rowid. Its remarks, which may run to millions of characters, are read from their
// bytes straight into the string the form shows, with no whole copy made by SQLite first: the
// statement reads only whether they are text (a stand-in then), and their value when they are not.
// Remarks stored as text are `written` when given (the text the caller has just stored there):
// nothing of them is read then.
LoadedRecord readFlight(Database &db, qint64 rowid, const QString &remarksShown, const QString *written = nullptr)
{
    const QString remarks = QStringLiteral("remarks");
    const auto select = [&](const QStringList &selected) {
        return db.query(QStringLiteral("select ") + selected.join(QLatin1Char(','))
                            + QStringLiteral(" from flightlog where rowid = ?"),
                        {rowid});
    };
    QStringList selected = columns();
    selected[selected.indexOf(remarks)] =
        QStringLiteral("case when typeof(remarks) = 'text' then '' else remarks end as remarks");
    Query q = select(selected);
    if (!q.isValid() || !q.next())
        return LoadedRecord();
    LoadedRecord flight(rowid, columns(), q);
    if (q.type(q.columnIndex(remarks)) != Query::Text)
        return flight;
    if (written) {
        flight.setStoredText(remarks, *written);
        return flight;
    }
    // The same remarks shown again (when the list is refilled) are compared, not read again.
    if (!remarksShown.isEmpty() && db.holdsText(kTable, remarks, rowid, remarksShown)) {
        flight.setStoredText(remarks, remarksShown);
        return flight;
    }
    if (std::optional<QString> text = db.readText(kTable, remarks, rowid)) {
        flight.setStoredText(remarks, std::move(*text));
        return flight;
    }
    // Bytes that no string gives back exactly: read as the statement gives them.
    q = select(columns());
    return q.isValid() && q.next() ? LoadedRecord(rowid, columns(), q) : LoadedRecord();
}

} // namespace

LoadedRecord loadFlight(Database &db, qint64 rowid, const QString &remarksShown)
{
    // Taken before the read, so that a write after it leaves the stamp behind, never the record.
    // Pending changes may still be rolled back: a record read among them carries no stamp.
    const std::optional<ChangeStamp> stamp = db.inTransaction() ? std::nullopt : db.changeStamp();
    LoadedRecord flight = readFlight(db, rowid, remarksShown);
    flight.setStamp(stamp);
    return flight;
}

LoadedRecord loadFlight(Database &db, qint64 rowid, LoadedRecord shown)
{
    if (!shown.isEmpty() && shown.rowid() == rowid && shown.isCurrent(db))
        return shown;
    // The record shown is let go before the new one is read; its remarks only lend their text.
    const QString remarksShown = shown.text(QStringLiteral("remarks"));
    shown.clear();
    return loadFlight(db, rowid, remarksShown);
}

std::optional<LoadedRecord> findFlightAgain(Database &db, const LoadedRecord &flight)
{
    // The flight's date has an index: the flights of that date are looked at first.
    return flight.foundAgain(db, kTable, QStringLiteral("fltDate"));
}

namespace {

// The fields of a new flight that a full disk has no room for: its text values, longest first,
// left empty one more at a time until the flight would go in. Each try is rolled back. Empty when
// even the flight without them would not go in.
QString fieldsThatDoNotFit(Database &db, Statement insert)
{
    std::vector<qsizetype> bySize;
    for (qsizetype i = 0; i < insert.values.size(); ++i)
        if (insert.values[i].typeId() == QMetaType::QString && !insert.values[i].toString().isEmpty())
            bySize.push_back(i);
    std::stable_sort(bySize.begin(), bySize.end(), [&](qsizetype a, qsizetype b) {
        return insert.values[a].toString().size() > insert.values[b].toString().size();
    });
    QStringList emptied;
    for (const qsizetype i : bySize) {
        insert.values[i] = QString();
        emptied << columns()[i];
        const bool fits = db.execute(insert.sql, insert.values);
        db.rollback();
        if (fits)
            return emptied.join(QStringLiteral(", "));
    }
    return QString();
}

} // namespace

Outcome insertFlight(Database &db, const FlightForm &form, const QDate &today)
{
    const Statement insert = insertStatement(form, today);
    if (!db.execute(insert.sql, insert.values)) {
        Outcome failed = rolledBack(db, db.lastStatement());
        if (failed.diskFull)
            failed.column = fieldsThatDoNotFit(db, insert);
        return failed;
    }
    const auto inserted = db.select(QStringLiteral("select last_insert_rowid()"));
    const qint64 rowid = inserted && !inserted->eof() ? inserted->idxField(1).value().toLongLong() : 0;
    if (!db.commit())
        return rolledBack(db);
    Outcome outcome;
    outcome.rowid = rowid;
    return outcome;
}

Outcome storeMiles(Database &db, double miles, const QString &sqlDate, const QString &airline, const QString &fromCity,
                   const QString &toCity)
{
    const Statement update = milesUpdate(miles, sqlDate, airline, fromCity, toCity);
    if (!db.execute(update.sql, update.values) || !db.commit())
        return rolledBack(db);
    return {};
}

Outcome updateFlight(Database &db, LoadedRecord &shown, const FlightForm &form, const FlightForm &loaded, double miles,
                     const QDate &today)
{
    const QVariantList values = flightValues(form, miles, today);
    const QVariantList asLoaded = flightValues(loaded, miles, today);
    const QString milesColumn = QStringLiteral("fltMiles");
    // Stored bytes the form cannot show stay as they are while the user left the field alone.
    QList<bool> unreadable;
    for (const QString &column : columns())
        unreadable.append(shown.isUnreadable(column));
    const auto keptAsStored = [&](qsizetype i) {
        return unreadable[i] && values[i] == asLoaded[i] && columns()[i] != milesColumn;
    };
    // One UPDATE of the columns whose stored value it changes (the miles whenever they differ),
    // limited to the row while it holds the flight as loaded: the row, remarks of millions of
    // characters and all, is rewritten once, and an unchanged column's value is not sent again.
    const auto changes = [&](qsizetype i) {
        const QString &column = columns()[i];
        if (column == milesColumn)
            return !storesTheSame(shown.value(column), values[i]);
        return !keptAsStored(i) && (unreadable[i] || !storesTheSame(shown.value(column), values[i]));
    };
    const Statement update = updateStatement(values, changes);
    // With nothing to change, the row is not rewritten (which would cost a copy of all of it in
    // SQLite): it is only looked at, to tell whether it still holds the flight.
    if (update.values.isEmpty()) {
        const std::optional<ChangeStamp> stamp = db.inTransaction() ? std::nullopt : db.changeStamp();
        const std::optional<bool> held = shown.isHeld(db, kTable);
        if (!held)
            return rolledBack(db);
        if (!*held)
            return gone(db);
        shown.setStamp(stamp);
        return {};
    }
    const LoadedRecord::Write written = shown.write(db, update.sql, update.values);
    if (written == LoadedRecord::Write::Gone)
        return gone(db);
    if (written == LoadedRecord::Write::Done) {
        // The flight as now stored becomes the one shown, read before the commit while the row is
        // held by this transaction. Its remarks are not read back: they are the text just written,
        // or, left alone, the text loaded, which the write found stored. Only text that a load
        // would not give back as it is (no exact UTF-16, a leading byte order mark) is read.
        const qsizetype remarksAt = columns().indexOf(QStringLiteral("remarks"));
        const QString remarks = changes(remarksAt) ? values[remarksAt].toString() : shown.text(QStringLiteral("remarks"));
        const bool known =
            (changes(remarksAt) || !unreadable[remarksAt]) && remarks.isValidUtf16() && !remarks.startsWith(QChar::ByteOrderMark);
        LoadedRecord now = known ? readFlight(db, shown.rowid(), remarks, &remarks) : readFlight(db, shown.rowid(), QString());
        // Own commits leave the stamp as it is: taken now, it holds for what the commit stores.
        const std::optional<ChangeStamp> stamp = db.changeStamp();
        if (!db.commit())
            return rolledBack(db);
        if (!now.isEmpty()) {
            now.setStamp(stamp);
            shown = std::move(now);
        }
        return {};
    }

    // Refused: the columns it changes are written one at a time, in the same transaction, to name
    // those refused for the same reason as the first (every one of them when the log cannot be
    // written at all); whatever they wrote is rolled back with them.
    QStringList refused;
    QString error;
    bool full = false;
    bool held = false;
    for (qsizetype i = 0; i < columns().size(); ++i) {
        if (!changes(i))
            continue;
        const Statement one = updateStatement(values, [i](qsizetype column) { return column == i; });
        // Until one update has changed the row, each changes it only while it holds the flight as
        // loaded; the row is then held by this transaction, and the others change it by its rowid.
        const LoadedRecord::Write step =
            !held ? shown.write(db, one.sql, one.values)
                  : (db.execute(one.sql + QStringLiteral(" where rowid = ?"), one.values + QVariantList{shown.rowid()})
                         ? LoadedRecord::Write::Done
                         : LoadedRecord::Write::Failed);
        if (step == LoadedRecord::Write::Gone)
            return gone(db);
        if (step == LoadedRecord::Write::Done) {
            held = true;
            continue;
        }
        if (refused.isEmpty()) {
            error = db.errorMessage();
            full = db.diskFull();
        }
        if (db.errorMessage() == error)
            refused << columns()[i];
    }
    if (refused.isEmpty())
        return db.commit() ? Outcome() : rolledBack(db);
    Outcome outcome = rolledBack(db, QString(), refused.join(QStringLiteral(", ")));
    outcome.error = error;
    outcome.diskFull = full;
    return outcome;
}

Outcome deleteFlight(Database &db, const LoadedRecord &shown)
{
    const LoadedRecord::Write written = shown.write(db, deleteStatement().sql);
    if (written == LoadedRecord::Write::Gone)
        return gone(db);
    if (written == LoadedRecord::Write::Failed || !db.commit())
        return rolledBack(db);
    return {};
}

} // namespace FlightStore
