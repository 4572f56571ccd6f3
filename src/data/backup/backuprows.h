#pragma once

#include "data/backup/backuptables.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class Query;

// The values of a line as the load error names them, in the order of the table description, each
// decoded (UTF-8) and quoted to a couple of hundred characters; the line's values themselves are
// read by LineInserter.
QStringList lineTexts(const TableDescription &table, QByteArrayView line);
// The line as messages name it: the table's failureFields of its values, joined by its
// failureSeparator (leading where the table says so).
QString lineNamed(const TableDescription &table, QByteArrayView line);

// Writes the current row of a query as a backup file line: text and blobs as their stored bytes,
// whatever they hold. Columns are found by name once, so their position in the table does not
// matter.
class RowWriter
{
public:
    RowWriter(const TableDescription &table, const Query &rows);
    void line(QByteArray &out) const;

private:
    const TableDescription &m_table;
    const Query &m_rows;
    QVector<int> m_columns; // per written field, -1 when the table lacks the column
};
