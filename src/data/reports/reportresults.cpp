#include "data/reports/reportresults.h"

#include "base/database.h"
#include "base/dateforms.h"
#include "base/sqliteprocess.h"
#include "base/valstr.h"
#include "data/common/readconnection.h"
#include "data/common/sqldatefunctions.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

QString ReportRows::shown(qsizetype row, int column, const QString &stored) const
{
    if (row >= recordRows)
        return stored;
    if (const auto names = nameColumns.constFind(column); names != nameColumns.cend())
        return names->value(stored.toInt());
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

QStringList ReportRows::cells(qsizetype row) const
{
    QStringList cells = rows.cells(row);
    if (row < recordRows)
        for (auto names = nameColumns.cbegin(); names != nameColumns.cend(); ++names)
            if (names.key() < cells.size())
                cells[names.key()] = names->value(cells.at(names.key()).toInt());
    return cells;
}

QList<int> ReportRows::formattedColumns() const
{
    return milesColumns + dateColumns + nameColumns.keys();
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

namespace {

// Hands the current row's value of a column as plain text to `take`, as a QByteArrayView of UTF-8
// or, rarely, a QStringView: NULL as "", a real as Str writes it (never an exponent for a plain
// number), text as its bytes.
template <class Take>
void plainCell(const Query &q, int column, Take &&take)
{
    char digits[128];
    switch (q.type(column)) {
    case Query::Null:
        take(QByteArrayView());
        return;
    case Query::Integer: {
        const auto end = std::to_chars(digits, digits + sizeof digits, q.integer(column)).ptr;
        take(QByteArrayView(digits, end - digits));
        return;
    }
    case Query::Float: {
        // Str's form, written without a QString where it is plain fixed notation.
        const double value = q.value(column).toDouble();
        const double magnitude = std::fabs(value);
        if (value != 0.0 && magnitude >= 1e-5 && magnitude < 1e15) {
            const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
            if (written.ec == std::errc()) {
                take(QByteArrayView(digits, written.ptr - digits));
                return;
            }
        }
        const QString text = Str(value);
        take(QStringView(text));
        return;
    }
    case Query::Text:
    case Query::Blob:
        take(q.utf8(column));
        return;
    }
}

// The names of one column, each kept once, found by their UTF-8 text.
class NameList
{
public:
    // The name's place in the list, added at the end when it is new.
    int place(QByteArrayView utf8)
    {
        const std::string_view key(utf8.data(), size_t(utf8.size()));
        if (const auto found = m_places.find(key); found != m_places.end())
            return found->second;
        const int added = int(m_names.size());
        m_places.emplace(std::string(key), added);
        m_names.append(QString::fromUtf8(utf8));
        return added;
    }
    int place(QStringView text) { return place(QByteArrayView(text.toUtf8())); }
    QStringList takeNames() { return std::move(m_names); }

private:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    QStringList m_names;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_places;
};

} // namespace

void addPlainCell(ListRows &rows, const Query &q, int column)
{
    plainCell(q, column, [&rows](auto text) { rows.addCell(text); });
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

ListRows plainRows(Query &q, Database *release, SqliteProcess::ThreadMemoryLimit &limit, bool &cut)
{
    ListRows rows;
    const int columns = q.columnCount();
    QVarLengthArray<Query::Type, 32> types(columns);
    QVarLengthArray<QByteArrayView, 32> texts(columns);
    bool first = true;
    cut = false;
    while (q.next()) {
        releaseAfterFirstRow(release, first);
        // The text and blobs first, as SQLite hands them over (a zeroblob() is made only then), then
        // the row, whose numbers and lengths are counted once written.
        qint64 textBytes = 0;
        for (int c = 0; c < columns; ++c) {
            texts[c] = QByteArrayView();
            types[c] = q.typeAndBytes(c, texts[c]);
            textBytes += texts[c].size();
        }
        if (limit.reached() || !limit.take(textBytes)) {
            cut = true;
            break;
        }
        const qsizetype before = rows.bufferBytes();
        rows.addRow();
        for (int c = 0; c < columns; ++c) {
            if (types[c] == Query::Text || types[c] == Query::Blob)
                rows.addCell(texts[c]);
            else
                addPlainCell(rows, q, c);
        }
        if (!limit.take(rows.bufferBytes() - before - textBytes)) {
            cut = true;
            break;
        }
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
    std::vector<std::optional<NameList>> names(size_t(qMax(columns, 0)));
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
        else if (isCodeTableName(expression) && field[c] >= 0)
            names[size_t(c)].emplace();
    }

    // Cells go in up to the last chosen column; the ones after it read as "".
    bool first = true;
    while (q.next()) {
        releaseAfterFirstRow(release, first);
        report.rows.addRow();
        for (int c = 0; c <= lastColumn; ++c) {
            if (field[c] < 0) {
                report.rows.addCell(QByteArrayView());
            } else if (NameList *list = names[size_t(c)] ? &*names[size_t(c)] : nullptr) {
                char digits[16];
                plainCell(q, field[c], [&](auto name) {
                    const auto end = std::to_chars(digits, digits + sizeof digits, list->place(name)).ptr;
                    report.rows.addCell(QByteArrayView(digits, end - digits));
                });
            } else {
                addPlainCell(report.rows, q, field[c]);
            }
        }
    }
    report.recordRows = report.rows.size();
    for (int c = 0; c < columns; ++c)
        if (names[size_t(c)])
            report.nameColumns.insert(c, names[size_t(c)]->takeNames());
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
    Query query = db.query(statement.runStatement());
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
