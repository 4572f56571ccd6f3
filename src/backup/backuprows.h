#pragma once

#include "backup/backuptables.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class RecordSet;

// Reads the fields of one line (already split) into the values of one row, in the order of the
// table description, ready to bind. values is reused from line to line. Returns false when the
// line has fewer fields than its table needs.
bool readLine(const TableDescription &table, const QStringList &fields, QVariantList &values);

// The same values as text, as the load error names them.
QStringList lineTexts(const TableDescription &table, const QStringList &fields);

// Writes the rows of a record set as backup file lines. Columns are found by name once, so
// their position in the table does not matter.
class RowWriter
{
public:
    RowWriter(const TableDescription &table, const RecordSet &records);
    QString line(int row) const;

private:
    const TableDescription &m_table;
    const RecordSet &m_records;
    QVector<int> m_columns; // per written field, -1 when the table lacks the column
};
