#include "data/backup/tablereplace.h"

#include "base/database.h"
#include "base/tabtext.h"
#include "base/textfile.h"
#include "data/backup/lineinserter.h"
#include "data/common/changenotice.h"

#include <optional>

std::optional<qint64> tableRowCount(Database &db, const QString &table)
{
    Query rows = db.query(QStringLiteral("select count(*) from ") + table);
    if (!rows.isValid() || !rows.next() || !rows.ok())
        return std::nullopt;
    return rows.integer(0);
}

ReplaceOutcome replaceTableRows(Database &db, ChangeNotice &changes, const TableDescription &table, TextFile::LineReader &reader,
                                const QByteArray &first, qint64 firstLineNumber, std::optional<qint64> heldRows,
                                const std::function<void()> &yield)
{
    auto fail = [&db](ReplaceOutcome::Result result, const QString &error, const QByteArray &line = {}) {
        db.rollback();
        ReplaceOutcome failed;
        failed.result = result;
        failed.error = error;
        failed.line = line;
        return failed;
    };
    if (!heldRows)
        heldRows = tableRowCount(db, table.table);
    if (!heldRows)
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());
    ReplaceOutcome outcome;
    outcome.heldRows = *heldRows;
    // The backup of an empty table is a file of no row: loading it into a table that held rows
    // would only lose them.
    if (first.isEmpty() && outcome.heldRows > 0) {
        outcome.result = ReplaceOutcome::EmptyFile;
        return outcome;
    }
    if (!db.execute(QStringLiteral("delete from ") + table.table))
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());

    QByteArray line = first; // as the file holds it
    qint64 lineNumber = firstLineNumber;
    auto nextLine = [&] {
        if (!reader.readBytes(line))
            return false;
        ++lineNumber;
        return true;
    };
    // Whether every line so far is a row of the table this one yields to.
    bool otherTables = table.yieldsTo != nullptr;
    TabText::FieldViews fields;
    {
        LineInserter insert(db.handle(), table);
        if (!insert.isValid())
            return fail(ReplaceOutcome::DatabaseFailed, insert.error());
        for (bool haveLine = !line.isEmpty(); haveLine; haveLine = nextLine()) {
            if (holdsNoRow(line))
                continue;
            if (otherTables) {
                TabText::splitFields(line, fields);
                otherTables = fitsRow(table.yieldsTo(), fields);
            }
            const LineInserter::Result result = insert.insert(line);
            if (outcome.firstUnreadableLine == 0 && insert.unreadableTimes() > 0)
                outcome.firstUnreadableLine = lineNumber;
            if (result != LineInserter::Result::Inserted) {
                const QString reason = result == LineInserter::Result::Failed ? insert.error() : QString();
                return fail(ReplaceOutcome::LineFailed, reason, line);
            }
            ++outcome.fileRows;
            if (yield)
                yield();
        }
        if (reader.failed())
            return fail(ReplaceOutcome::ReadFailed, reader.errorString());
        if (otherTables && !first.isEmpty())
            return fail(ReplaceOutcome::OtherTable, QString());
        outcome.unreadableTimes = insert.unreadableTimes();
    }
    if (outcome.fileRows < outcome.heldRows) {
        outcome.result = ReplaceOutcome::FewerRows;
        return outcome;
    }
    return settleReplacement(db, changes, table, outcome, true);
}

ReplaceOutcome settleReplacement(Database &db, ChangeNotice &changes, const TableDescription &table,
                                 const ReplaceOutcome &pending, bool keep)
{
    ReplaceOutcome settled = pending;
    if (!keep) {
        db.rollback();
        return settled;
    }
    if (db.commit()) {
        settled.result = ReplaceOutcome::Replaced;
        changes.replaceTable(table.table);
        return settled;
    }
    settled.result = ReplaceOutcome::DatabaseFailed;
    settled.error = db.errorMessage();
    db.rollback();
    return settled;
}
