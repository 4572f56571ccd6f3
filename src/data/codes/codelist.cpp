#include "data/codes/codelist.h"

#include "base/database.h"

std::optional<ListRows> listCodeRows(Database &db, const CodeLookup::Request &request, const QStringList &fields)
{
    // Only the table's own columns are named in the statement.
    const CodeTableInfo &table = codeTableInfo(request.table);
    if (!table.column(request.column) || !table.column(request.sortColumn))
        return std::nullopt;
    const CodeLookup::Statement s = CodeLookup::statement(request);
    // The cells go straight from the statement into the list's rows: text as the statement's own
    // bytes, other values as a record set reads them.
    Query q = db.query(s.sql(), s.values);
    QVector<int> columns;
    for (const QString &field : fields)
        columns << q.columnIndex(field);
    const int key = table.keyPosition - 1;
    ListRows rows;
    while (q.next()) {
        const qint64 rowid = key < 0 ? 0 : q.integer(key);
        rows.addRow(rowid);
        for (int c : std::as_const(columns)) {
            if (c < 0 || q.isNull(c))
                rows.addCell(QByteArrayView());
            else if (q.isText(c))
                rows.addCell(q.utf8(c));
            else
                rows.addCell(q.value(c).toString());
        }
        if (key >= 0)
            rows.addCell(QString::number(rowid));
    }
    if (!q.ok())
        return std::nullopt;
    return rows;
}
