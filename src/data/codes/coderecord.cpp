#include "data/codes/coderecord.h"

#include "base/database.h"
#include "data/codes/codetables.h"

std::optional<LoadedRecord> readCodeRecord(Database &db, CodeTable table, qint64 rowid)
{
    const CodeTableInfo &info = codeTableInfo(table);
    // Read as stored: text keeps its bytes, so that a row whose text is not UTF-8 is still the
    // row that was loaded when it is written or found again.
    Query q = db.query(
        QStringLiteral("select rowid,%1 from %2 where rowid = ?").arg(info.recordColumns.join(QLatin1Char(',')), info.name),
        {rowid});
    if (!q.next())
        return std::nullopt;
    return LoadedRecord(rowid, info.recordColumns, q);
}

std::optional<LoadedRecord> findCodeRecordAgain(Database &db, CodeTable table, const LoadedRecord &record)
{
    return record.foundAgain(db, codeTableInfo(table).name);
}
