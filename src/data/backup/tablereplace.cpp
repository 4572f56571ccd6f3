#include "data/backup/tablereplace.h"

#include "base/database.h"
#include "base/textfile.h"
#include "data/backup/lineinserter.h"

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
    if (!db.execute(QStringLiteral("delete from ") + table.table))
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());

    ReplaceOutcome outcome;
    QByteArray line = first; // UTF-8
    qint64 lineNumber = firstLineNumber;
    auto nextLine = [&] {
        if (!reader.readLine(line))
            return false;
        ++lineNumber;
        return true;
    };
    {
        LineInserter insert(db.handle(), table);
        if (!insert.isValid())
            return fail(ReplaceOutcome::DatabaseFailed, insert.error());
        for (bool haveLine = !line.isEmpty(); haveLine; haveLine = nextLine()) {
            if (line.isEmpty())
                continue;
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
        outcome.unreadableTimes = insert.unreadableTimes();
    }
    if (!db.commit())
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());
    return outcome;
}
