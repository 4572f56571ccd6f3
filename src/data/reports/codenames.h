#pragma once

#include <QString>
#include <QStringList>

// The names the reports show for a flight's codes. Codes in the code tables need not be unique and
// a flight may hold a code that no row holds (the import stores what it cannot resolve as "???"):
// a report that joins a code table on the code would repeat the flights of a code that two rows
// hold and leave out those of a code that none holds. So a flight's code names at most one row: the
// first by rowid that holds it, by the code rule; an empty code and a code no row holds name none,
// and the row's columns then read as NULL. Each flight stays one row of the report.
namespace CodeNames {

// " left join <table> <alias> on <alias>.rowid = (the first row of <table> whose column, one of
// tableCodes, holds flightLog.<flightCode>)": one look-up in the table's code index per flight.
// Where several columns are given, a row whose first column holds the code comes before one whose
// second does. alias may be empty: the table's own name then qualifies its columns.
QString join(const QString &table, const QString &alias, const QStringList &tableCodes, const QString &flightCode);

} // namespace CodeNames
