#include "data/flights/flightstore.h"

#include "base/database.h"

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
    outcome.statement = std::move(statement);
    outcome.column = std::move(column);
    db.rollback();
    return outcome;
}

Outcome gone(Database &db)
{
    db.rollback();
    Outcome outcome;
    outcome.result = Outcome::Result::Gone;
    return outcome;
}

} // namespace

LoadedRecord loadFlight(Database &db, qint64 rowid)
{
    Query q =
        db.query(QStringLiteral("select ") + columns().join(QLatin1Char(',')) + QStringLiteral(" from flightlog where rowid = ?"),
                 {rowid});
    return q.isValid() && q.next() ? LoadedRecord(rowid, columns(), q) : LoadedRecord();
}

std::optional<LoadedRecord> findFlightAgain(Database &db, const LoadedRecord &flight)
{
    // The flight's date has an index: the flights of that date are looked at first.
    return flight.foundAgain(db, kTable, QStringLiteral("fltDate"));
}

Outcome insertFlight(Database &db, const FlightForm &form, const QDate &today)
{
    const Statement insert = insertStatement(form, today);
    if (!db.execute(insert.sql, insert.values))
        return rolledBack(db, db.lastStatement());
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

Outcome updateFlight(Database &db, const LoadedRecord &shown, const FlightForm &form, const FlightForm &loaded, double miles,
                     const QDate &today)
{
    const QList<Statement> updates = updateStatements(form, miles, today);
    const QList<Statement> asLoaded = updateStatements(loaded, miles, today);
    bool guarded = false;
    for (qsizetype i = 0; i < updates.size(); ++i) {
        if (shown.isUnreadable(columns()[i]) && updates[i].values == asLoaded[i].values
            && columns()[i] != QLatin1String("fltMiles"))
            continue;
        // The first update changes the row only while it holds the flight as loaded; the row is
        // then held by this transaction, and the others change it by its rowid.
        const LoadedRecord::Write written = !guarded ? shown.write(db, updates[i].sql, updates[i].values)
                                                     : (db.execute(updates[i].sql + QStringLiteral(" where rowid = ?"),
                                                                   updates[i].values + QVariantList{shown.rowid()})
                                                            ? LoadedRecord::Write::Done
                                                            : LoadedRecord::Write::Failed);
        guarded = true;
        if (written == LoadedRecord::Write::Gone)
            return gone(db);
        if (written == LoadedRecord::Write::Failed)
            return rolledBack(db, QString(), columns()[i]);
    }
    if (!db.commit())
        return rolledBack(db);
    return {};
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
