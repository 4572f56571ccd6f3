#include "data/backup/tablereplace.h"

#include "base/database.h"
#include "base/tabtext.h"
#include "base/textfile.h"
#include "data/backup/lineinserter.h"

#include <optional>

namespace {

// Whether the table holds a row; none when the look-up failed.
std::optional<bool> holdsRows(Database &db, const QString &table)
{
    Query rows = db.query(QStringLiteral("select 1 from ") + table + QStringLiteral(" limit 1"));
    if (!rows.isValid())
        return std::nullopt;
    const bool holds = rows.next();
    if (!rows.ok())
        return std::nullopt;
    return holds;
}

} // namespace

ReplaceOutcome replaceTableRows(Database &db, const TableDescription &table, TextFile::LineReader &reader,
                                const QByteArray &first, qint64 firstLineNumber, const std::function<void()> &yield)
{
    auto fail = [&db](ReplaceOutcome::Result result, const QString &error, const QByteArray &line = {}) {
        db.rollback();
        ReplaceOutcome failed;
        failed.result = result;
        failed.error = error;
        failed.line = line;
        return failed;
    };
    // The backup of an empty table is a file of no row: loading it into a table that holds rows
    // would only lose them.
    if (first.isEmpty()) {
        const std::optional<bool> holds = holdsRows(db, table.table);
        if (!holds)
            return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());
        if (*holds) {
            ReplaceOutcome refused;
            refused.result = ReplaceOutcome::EmptyFile;
            return refused;
        }
    }
    if (!db.execute(QStringLiteral("delete from ") + table.table))
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());

    ReplaceOutcome outcome;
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
            if (line.isEmpty())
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
            if (yield)
                yield();
        }
        if (reader.failed())
            return fail(ReplaceOutcome::ReadFailed, reader.errorString());
        if (otherTables && !first.isEmpty())
            return fail(ReplaceOutcome::OtherTable, QString());
        outcome.unreadableTimes = insert.unreadableTimes();
    }
    if (!db.commit())
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());
    return outcome;
}
