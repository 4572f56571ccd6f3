#include "data/reports/reportresults.h"

#include "base/database.h"
#include "base/dateforms.h"
#include "base/valstr.h"
#include "data/common/readconnection.h"
#include "data/common/sqldatefunctions.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

QString ReportRows::shown(qsizetype row, int column, const QString &stored) const
{
    if (row >= recordRows)
        return stored;
    if (milesColumns.contains(column))
        return ReportResults::milesText(stored);
    if (dateColumns.contains(column)) {
        // A report lists many flights of the same day one after another.
        if (stored != m_lastDate) {
            m_lastDate = stored;
            m_lastDateShown = ReportResults::dateText(stored);
        }
        return m_lastDateShown;
    }
    return stored;
}

namespace ReportResults {

void giveBackFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

namespace {

// Gives back the connection's page cache once the statement's first row came, and the heap's
// free pages to the system, so that the rows listed next take the place of the pages read.
void releaseAfterFirstRow(Database *release, bool &first)
{
    if (first && release) {
        (void)release->execute(QStringLiteral("pragma shrink_memory"));
        giveBackFreeMemory();
    }
    first = false;
}

} // namespace

QString milesText(const QString &stored)
{
    // A whole count, as frequent-flyer miles mostly are, is grouped directly; anything else, such
    // as the unrounded distance that the flight window and the import store as flight miles, goes
    // through the mask.
    const qsizetype digits = stored.size();
    if (digits == 0 || digits > 15
        || !std::all_of(stored.begin(), stored.end(), [](QChar c) { return c.isDigit() && c < u'\x80'; }))
        return Format(Val(stored), QStringLiteral("###,##0"));
    qsizetype start = 0;
    while (start + 1 < digits && stored.at(start) == u'0')
        ++start;
    const QString separator = QLocale().groupSeparator();
    QString shown;
    shown.reserve(digits + digits / 3 * separator.size());
    for (qsizetype i = start; i < digits; ++i) {
        if (i > start && (digits - i) % 3 == 0)
            shown += separator;
        shown += stored.at(i);
    }
    return shown;
}

QString dateText(const QString &stored)
{
    const std::optional<QDate> date = SQLDateFunctions::SQLStringToDate(stored);
    return date ? DateForms::shortDate(*date) : stored;
}

void addPlainCell(ListRows &rows, const Query &q, int column)
{
    char digits[128];
    switch (q.type(column)) {
    case Query::Null:
        rows.addCell(QByteArrayView());
        return;
    case Query::Integer: {
        const auto end = std::to_chars(digits, digits + sizeof digits, q.integer(column)).ptr;
        rows.addCell(QByteArrayView(digits, end - digits));
        return;
    }
    case Query::Float: {
        // Str's form, written without a QString where it is plain fixed notation.
        const double value = q.value(column).toDouble();
        const double magnitude = std::fabs(value);
        if (value != 0.0 && magnitude >= 1e-5 && magnitude < 1e15) {
            const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
            if (written.ec == std::errc()) {
                rows.addCell(QByteArrayView(digits, written.ptr - digits));
                return;
            }
        }
        rows.addCell(QStringView(Str(value)));
        return;
    }
    case Query::Text:
    case Query::Blob:
        rows.addCell(q.utf8(column));
        return;
    }
}

ListRows plainRows(Query &q, Database *release)
{
    ListRows rows;
    const int columns = q.columnCount();
    bool first = true;
    while (q.next()) {
        releaseAfterFirstRow(release, first);
        rows.addRow();
        for (int c = 0; c < columns; ++c)
            addPlainCell(rows, q, c);
    }
    return rows;
}

ReportRows rows(const ReportStatement &statement, Query &q, Database *release)
{
    ReportRows report;
    const int columns = int(statement.headings.size());
    if (statement.countColumn >= 0)
        report.rightAligned << statement.countColumn;
    const int fields = q.columnCount();

    // Field of each column: the chosen columns in order from the left; the count is the last field.
    QVector<int> field(columns, -1);
    int lastColumn = -1;
    for (int c = 0, k = 0; c < columns; ++c) {
        const QString &expression = statement.columnExpressions.at(c);
        if (expression.isEmpty())
            continue;
        field[c] = c == statement.countColumn ? fields - 1 : k++;
        if (field[c] >= fields)
            field[c] = -1;
        else
            lastColumn = c;
        if (expression == QLatin1String("fltMiles") || expression == QLatin1String("ffMiles"))
            report.milesColumns << c;
        else if (expression == QLatin1String("fltDate"))
            report.dateColumns << c;
    }

    // Cells go in up to the last chosen column; the ones after it read as "".
    bool first = true;
    while (q.next()) {
        releaseAfterFirstRow(release, first);
        report.rows.addRow();
        for (int c = 0; c <= lastColumn; ++c) {
            if (field[c] < 0)
                report.rows.addCell(QByteArrayView());
            else
                addPlainCell(report.rows, q, field[c]);
        }
    }
    report.recordRows = report.rows.size();
    if (report.recordRows > 0) {
        for (int c = 0; c < columns; ++c) {
            if (statement.columnExpressions.at(c) == QLatin1String("fltMiles"))
                report.milesColumn = c;
            else if (statement.columnExpressions.at(c) == QLatin1String("ffMiles"))
                report.ffMilesColumn = c;
        }
    }
    return report;
}

namespace {

// The total of a miles column over the report's flights, as the list shows it; nullopt when it
// cannot be read.
std::optional<QString> totalOf(const QString &sumOf, const ReportStatement &statement, Database &db)
{
    Query total = db.query(statement.totalStatement(sumOf));
    if (!total.next())
        return std::nullopt;
    return milesText(total.isNull(0) ? QString() : total.value(0).toString());
}

void addTotal(ReportRows &report, int column, const std::optional<QString> &sum, const QString &label, int columns)
{
    if (column < 0 || !sum)
        return;
    report.rows.addRow();
    QStringList line(columns, QString());
    // In column 0 the label and the total share the cell.
    line[column] = *sum;
    line[0] = column == 0 ? label + QLatin1Char(' ') + *sum : label;
    report.rows.insert(report.rows.size(), line, 0);
    report.totalLines.append({int(report.rows.size()) - 1, column});
    if (!report.rightAligned.contains(column))
        report.rightAligned << column;
}

const QString kFlightMiles = QStringLiteral("fltMiles");
const QString kFfMiles = QStringLiteral("ffMiles");

} // namespace

std::optional<ReportRows> run(const ReportStatement &statement, const QString &databaseFile, std::function<bool()> keepGoing)
{
    Database db;
    if (!ReadConnection::open(db, databaseFile, ReadConnection::Use::Report))
        return std::nullopt;
    db.setProgress(std::move(keepGoing));
    // The totals are read first and their pages given back, so that the rows listed next do not
    // add to the pages that reading the totals takes.
    std::optional<QString> flightMiles, ffMiles;
    if (statement.columnExpressions.contains(kFlightMiles))
        flightMiles = totalOf(kFlightMiles, statement, db);
    if (statement.columnExpressions.contains(kFfMiles))
        ffMiles = totalOf(kFfMiles, statement, db);
    Query query = db.query(statement.statement());
    if (!query.isValid())
        return std::nullopt;
    ReportRows report = rows(statement, query, &db);
    if (!query.ok())
        return std::nullopt;
    const int columns = int(statement.headings.size());
    addTotal(report, report.milesColumn, flightMiles, QStringLiteral("Total Flight Miles:"), columns);
    addTotal(report, report.ffMilesColumn, ffMiles, QStringLiteral("Total Freq. Flyer Miles:"), columns);
    return report;
}

} // namespace ReportResults
