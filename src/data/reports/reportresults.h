#pragma once

#include "base/listrows.h"
#include "data/reports/reportquery.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class Query;
namespace SqliteProcess {
class ThreadMemoryLimit;
}

// What View Report shows: the rows of the report list straight from the statement (miles and
// dates as stored, formatted when shown; names of code tables by their place in their column's
// list), its total lines and the columns it aligns to the right.
struct ReportRows
{
    ListRows rows;
    qsizetype recordRows = 0; // the rows of records; the total lines follow them, already formatted
    int milesColumn = -1;     // the rightmost Flight Miles column, when a row was listed
    int ffMilesColumn = -1;   // the same for Frequent Flyer Miles
    QList<int> milesColumns;  // every column of either miles
    QList<int> dateColumns;   // every Flight Date column
    QList<int> rightAligned;
    // The total lines: their row and the column of their total, whose label stands in column 0.
    QList<std::pair<int, int>> totalLines;
    // Columns of names from a code table: each name is kept once, here, and a record row's cell
    // holds its place in the column's list as a number, as many flights share a few names.
    QHash<int, QStringList> nameColumns;

    // A cell as the list shows it: a record row's miles as "###,##0", its dates in the short form
    // and its names in full.
    QString shown(qsizetype row, int column, const QString &stored) const;
    // A row's cells as the statement gave them (a record row's names in full), miles and dates
    // unformatted.
    QStringList cells(qsizetype row) const;
    // The columns whose cells are shown otherwise than stored.
    QList<int> formattedColumns() const;

private:
    mutable QString m_lastDate, m_lastDateShown; // the date last shown, and how
};

namespace ReportResults {

// Gives the heap's free pages back to the system (where the C library can), once a connection's
// pages were freed, so that the rows listed next do not come on top of them.
void giveBackFreeMemory();

// Miles as "###,##0" from the text of the stored count (an integer when whole, else a real, as
// the list's cell writes it); "" reads as 0.
QString milesText(const QString &stored);
// A stored SQL date in the short form; the stored text when it reads as no date.
QString dateText(const QString &stored);

// Adds the current row's value of a column as a plain cell: NULL as "", a real as Str writes it
// (never an exponent for a plain number), text as its bytes.
void addPlainCell(ListRows &rows, const Query &q, int column);

// Every row of the statement, each value a plain cell, until the statement ends (q.ok() then
// tells whether it ended well). With `release`, the connection the statement runs on gives back
// its page cache once the first row came: by then a sorted result reads only what it sorted.
ListRows plainRows(Query &q, Database *release = nullptr);
// The same within a thread's memory limit, into which the rows' text is counted with what SQLite
// takes to make them: a row is measured before it is copied, and one that would take the total past
// the limit's most is not read, nor one whose values SQLite could not hand over within it. cut then
// tells so, and the statement has rows left; a row that SQLite could not make within the limit ends
// the statement with SQLITE_NOMEM instead.
ListRows plainRows(Query &q, Database *release, SqliteProcess::ThreadMemoryLimit &limit, bool &cut);

// One row per row of the report statement, each column's value in its place; `release` as for
// plainRows.
ReportRows rows(const ReportStatement &statement, Query &q, Database *release = nullptr);

// The report's rows followed by the Flight Miles and then the Frequent Flyer Miles total (each an
// empty row and a total line, for the columns the rows remembered; a total that cannot be read
// adds nothing), run on a connection of its own (ReadConnection::Use::Report); nullopt when the
// log did not open or the report's statement failed. keepGoing, when given, is the connection's progress
// handler (Database::setProgress): once it returns false the statement is interrupted.
std::optional<ReportRows> run(const ReportStatement &statement, const QString &databaseFile,
                              std::function<bool()> keepGoing = {});

} // namespace ReportResults
