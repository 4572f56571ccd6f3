#pragma once

#include "reports/reportquery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;
class RecordSet;

// What View Report shows: the rows of the report list, its total lines and the columns it
// aligns to the right.
struct ReportRows
{
    QVector<QStringList> rows;
    int milesColumn = -1;   // the rightmost Flight Miles column, when a row was listed
    int ffMilesColumn = -1; // the same for Frequent Flyer Miles
    QList<int> rightAligned;
    // The total lines: their row and the column of their total, whose label stands in column 0.
    QList<std::pair<int, int>> totalLines;
};

namespace ReportResults {

// A value as a cell shows it: NULL as "", a real with Str (never an exponent for a plain number).
QString plainText(const QVariant &value);
// Miles as "###,##0"; NULL as 0.
QString milesText(const QVariant &value);
// A stored SQL date in the short form; the stored text when it reads as no date.
QString dateText(const QVariant &value);

// Every record as a row of cells, each the value's plain text.
QVector<QStringList> plainRows(const RecordSet *records);

// One row per record of the report statement, each cell in the form its column's expression asks.
ReportRows rows(const ReportStatement &statement, const RecordSet *records);

// Adds the Flight Miles and then the Frequent Flyer Miles total, each an empty row and a total line,
// for the columns the rows remembered; a total that cannot be read adds nothing.
void addTotals(ReportRows &report, const ReportStatement &statement, Database &db);

} // namespace ReportResults
