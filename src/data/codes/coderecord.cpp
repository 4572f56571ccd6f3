#include "data/codes/coderecord.h"

#include "base/database.h"
#include "data/codes/codetables.h"

std::optional<LoadedRecord> readCodeRecord(Database &db, CodeTable table, qint64 rowid)
{
    const CodeTableInfo &info = codeTableInfo(table);
    auto rs = db.select(
        QStringLiteral("select rowid,%1 from %2 where rowid = ?").arg(info.recordColumns.join(QLatin1Char(',')), info.name),
        {rowid});
    if (!rs || rs->eof())
        return std::nullopt;
    return LoadedRecord(rowid, info.recordColumns, *rs);
}

std::optional<LoadedRecord> findCodeRecordAgain(Database &db, CodeTable table, const LoadedRecord &record)
{
    QString sql = QStringLiteral("select rowid from %1 where 1").arg(codeTableInfo(table).name);
    for (const QString &column : record.columns())
        sql += QStringLiteral(" and ") + column + QStringLiteral(" is ?");
    auto rs = db.select(sql + QStringLiteral(" order by rowid limit 1"), record.values());
    if (!rs || rs->eof())
        return std::nullopt;
    return LoadedRecord(rs->idxField(1).integerValue(), record.columns(), record.values());
}
