/*
 * Turns the record sets of report statements into the text cells a report list shows. plainText,
 * milesText and dateText format single values, and plainRows formats every field alike. rows
 * instead maps each heading column to its field through the statement's column expressions and
 * picks the formatter by expression. rows also remembers which columns hold Flight and Frequent
 * Flyer Miles, and addTotals relies on that: it takes the ReportRows that rows returned and
 * appends its total lines after the detail rows.
 */
#include "reports/reportresults.h"

#include "helpers/sqldatefunctions.h"
#include "platform/database.h"
#include "platform/dateforms.h"
#include "platform/valstr.h"

namespace ReportResults {

QString plainText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Str(value.toDouble());
    return value.toString();
}

QString milesText(const QVariant &value)
{
    // Stored text is read with Val and any other type as a double, so 12345 shows as "12,345".
    const double miles = value.isNull() ? 0.0 : (value.typeId() == QMetaType::QString ? Val(value.toString()) : value.toDouble());
    return Format(miles, QStringLiteral("###,##0"));
}

QString dateText(const QVariant &value)
{
    const QString stored = plainText(value);
    const std::optional<QDate> date = SQLDateFunctions::SQLStringToDate(stored);
    return date ? DateForms::shortDate(*date) : stored;
}

QVector<QStringList> plainRows(const RecordSet *records)
{
    QVector<QStringList> out;
    if (!records)
        return out;
    out.reserve(records->recordCount());
    for (int r = 0; r < records->recordCount(); ++r) {
        QStringList cells;
        cells.reserve(records->fieldCount());
        for (int c = 0; c < records->fieldCount(); ++c)
            cells << plainText(records->value(r, c));
        out.append(cells);
    }
    return out;
}

ReportRows rows(const ReportStatement &statement, const RecordSet *records)
{
    ReportRows report;
    const int columns = int(statement.headings.size());
    // The count column is marked right-aligned before the empty check, so an empty result still
    // carries it.
    if (statement.countColumn >= 0)
        report.rightAligned << statement.countColumn;
    if (!records || records->recordCount() == 0)
        return report;

    // Field of each column: the chosen columns in order from the left; the count is the last field.
    QVector<int> field(columns, -1);
    // k counts only the non-empty expressions that are not the count. E.g. expressions fltDate,
    // "", fltMiles, count with countColumn 3 map to fields 0, -1, 1 and fieldCount-1. A later
    // fltMiles column overwrites milesColumn, which is why the rightmost one wins.
    for (int c = 0, k = 0; c < columns; ++c) {
        const QString &expression = statement.columnExpressions.at(c);
        if (expression.isEmpty())
            continue;
        if (c == statement.countColumn)
            field[c] = records->fieldCount() - 1;
        else
            field[c] = k++;
        if (expression == QLatin1String("fltMiles"))
            report.milesColumn = c;
        else if (expression == QLatin1String("ffMiles"))
            report.ffMilesColumn = c;
    }

    report.rows.reserve(records->recordCount());
    for (int r = 0; r < records->recordCount(); ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QString &expression = statement.columnExpressions.at(c);
            // A column with no expression, or whose field the record set lacks, gets an empty
            // cell, so every row keeps one cell per heading.
            if (field[c] < 0 || field[c] >= records->fieldCount()) {
                cells << QString();
                continue;
            }
            const QVariant &value = records->value(r, field[c]);
            if (expression == QLatin1String("fltMiles") || expression == QLatin1String("ffMiles"))
                cells << milesText(value);
            else if (expression == QLatin1String("fltDate"))
                cells << dateText(value);
            else
                cells << plainText(value);
        }
        report.rows.append(cells);
    }
    return report;
}

namespace {

// Appends an empty spacer row, then a line with the miles-formatted sum in the total's column and
// the label in column 0. It adds nothing when the column was never found, or when the total
// statement fails or returns no record.
void addTotal(ReportRows &report, int column, const QString &sumOf, const QString &label,
              const ReportStatement &statement, Database &db, int columns)
{
    if (column < 0)
        return;
    auto total = db.select(statement.totalStatement(sumOf));
    if (!total || total->eof())
        return;
    report.rows.append(QStringList(columns, QString()));
    QStringList line(columns, QString());
    const QString sum = milesText(total->value(0, 0));
    // In column 0 the label and the total share the cell.
    line[column] = sum;
    // E.g. a total in column 0 gives the single cell "Total Flight Miles: 12,345".
    line[0] = column == 0 ? label + QLatin1Char(' ') + sum : label;
    report.rows.append(line);
    // The row index is taken after both appends, so it points at the total line, not the spacer.
    report.totalLines.append({int(report.rows.size()) - 1, column});
    if (!report.rightAligned.contains(column))
        report.rightAligned << column;
}

} // namespace

void addTotals(ReportRows &report, const ReportStatement &statement, Database &db)
{
    const int columns = int(statement.headings.size());
    addTotal(report, report.milesColumn, QStringLiteral("fltMiles"), QStringLiteral("Total Flight Miles:"), statement, db,
             columns);
    addTotal(report, report.ffMilesColumn, QStringLiteral("ffMiles"), QStringLiteral("Total Freq. Flyer Miles:"),
             statement, db, columns);
}

} // namespace ReportResults
