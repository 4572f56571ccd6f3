/*
 * Reads a database's table names and one table's column names and types, one select each on the
 * given connection; a failed select gives no value, which callers can tell apart from an empty
 * list.
 */
#include "data/reports/schemanames.h"

#include "base/database.h"

namespace SchemaNames {

std::optional<QStringList> tableNames(Database &db)
{
    const std::unique_ptr<RecordSet> tables =
        db.select(QStringLiteral("select tbl_name from sqlite_master where type = 'table' order by tbl_name"));
    if (!tables)
        return std::nullopt;
    QStringList names;
    for (int r = 0; r < tables->recordCount(); ++r)
        names << tables->value(r, 0).toString();
    return names;
}

std::optional<QVector<QStringList>> tableColumns(Database &db, const QString &table)
{
    const std::unique_ptr<RecordSet> columns = db.select(QStringLiteral("select name, type from pragma_table_info(?)"), {table});
    if (!columns)
        return std::nullopt;
    QVector<QStringList> rows;
    for (int r = 0; r < columns->recordCount(); ++r)
        rows.append({columns->value(r, 0).toString(), columns->value(r, 1).toString()});
    return rows;
}

} // namespace SchemaNames
