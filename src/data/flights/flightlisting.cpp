#include "data/flights/flightlisting.h"

#include "data/common/databasefieldextensions.h"
#include "data/common/sqltextfunctions.h"
#include "data/flights/flightcolumns.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace FlightListing {

namespace {

// The columns of the list statements, up to and including the table (the category choice and
// Find All spell rowid differently; both name the same column).
const QString kListColumns = FlightColumns::names(FlightColumns::kListOrder).join(u',');
const QString kAllSelect = QStringLiteral("select ") + kListColumns + QStringLiteral(",rowid,fltCategory from flightlog");
const QString kCategorySelect = QStringLiteral("select ") + kListColumns + QStringLiteral(",rowID,fltCategory from flightlog ");

QString categoryCondition(const QString &category)
{
    if (category.isEmpty() || category.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
        return QString();
    return QStringLiteral("where fltCategory = '") + SQLTextFunctions::reQuote(category) + QStringLiteral("' ");
}

// The count statement for a list statement: the same WHERE text without the closing ORDER BY.
QString countStatement(const QString &sql)
{
    const qsizetype where = sql.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    if (where < 0)
        return QStringLiteral("select count(*) from flightLog");
    QString condition = sql.mid(where + 6);
    const qsizetype order = condition.lastIndexOf(QLatin1String(" order by "), -1, Qt::CaseInsensitive);
    if (order >= 0)
        condition.truncate(order);
    return QStringLiteral("select count(*) from flightLog where ") + condition;
}

} // namespace

QString newestFirst()
{
    return QStringLiteral(" order by fltDate desc");
}

QString headingOrder(int column, bool descending)
{
    if (column < 0 || column >= int(FlightColumns::kListOrder.size()))
        return QString();
    return QStringLiteral(" order by ") + FlightColumns::name(FlightColumns::kListOrder[column])
           + (descending ? QStringLiteral(" desc") : QString());
}

QString allFlights(const QString &order)
{
    return kAllSelect + order;
}

QString headingSelect()
{
    return kAllSelect + QLatin1Char(' ');
}

QString categoryFlights(const QString &category, const QString &order)
{
    return kCategorySelect + categoryCondition(category) + order;
}

QString headingFlights(const QString &category, const QString &order)
{
    return headingSelect() + categoryCondition(category) + order;
}

std::optional<QString> countFlights(Database &db, const QString &sql, const QVariantList &values)
{
    const auto counted = db.select(countStatement(sql), values);
    if (!counted)
        return std::nullopt;
    return counted->idxField(1).stringValue();
}

Rows::Rows(Database &db, const QString &sql, const QVariantList &values) : m_query(db.query(sql, values)) {}

std::optional<ListRows> Rows::read(const std::function<void()> &pause)
{
    Query &q = m_query;
    std::array<int, FlightColumns::kListOrder.size()> columns{};
    for (size_t c = 0; c < columns.size(); ++c)
        columns[c] = q.columnIndex(FlightColumns::name(FlightColumns::kListOrder[c]));
    const int rowidColumn = q.columnIndex(QStringLiteral("rowid"));
    ListRows rows;
    int sincePause = 0;
    while (q.next()) {
        if (pause && ++sincePause == kRowsBetweenPauses) {
            sincePause = 0;
            pause();
        }
        const qint64 rowid = rowidColumn < 0            ? 0
                             : q.isInteger(rowidColumn) ? q.integer(rowidColumn)
                                                        : q.value(rowidColumn).toLongLong();
        rows.addRow(rowid);
        for (size_t c = 0; c < columns.size(); ++c) {
            const int column = columns[c];
            const Query::Type type = column < 0 ? Query::Null : q.type(column);
            if (type == Query::Null) {
                rows.addCell(QByteArrayView());
                continue;
            }
            const bool time = FlightColumns::kListOrder[c] == FlightColumns::fromActual
                              || FlightColumns::kListOrder[c] == FlightColumns::toActual;
            if (type != Query::Text && type != Query::Blob) {
                const QVariant value = q.value(column);
                rows.addCell(time ? databaseFieldExtensions::timeFormatted(DatabaseField(value)) : value.toString());
                continue;
            }
            QByteArrayView text = q.utf8(column);
            if (time) {
                // The first five characters: the first five bytes while they are plain ASCII.
                const QByteArrayView head = text.first(std::min<qsizetype>(5, text.size()));
                if (std::any_of(head.begin(), head.end(), [](char b) { return b & 0x80; })) {
                    rows.addCell(QString::fromUtf8(text).left(5));
                    continue;
                }
                text = head;
            }
            rows.addCell(text);
        }
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, rowid);
        rows.addCell(QByteArrayView(digits, written.ptr - digits));
    }
    if (!q.ok())
        return std::nullopt;
    return rows;
}

} // namespace FlightListing
