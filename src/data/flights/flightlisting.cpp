#include "data/flights/flightlisting.h"

#include "base/database.h"
#include "data/common/databasefieldextensions.h"
#include "data/common/readconnection.h"
#include "data/flights/flightcolumns.h"
#include "data/utilities/workapart.h"

#include <algorithm>
#include <charconv>

namespace FlightListing {

namespace {

// The columns of the list statements, up to and including the table. A search lists the same
// columns and the arrival date.
const QString kListColumns = FlightColumns::names(FlightColumns::kListOrder).join(u',');
const QString kAllSelect = QStringLiteral("select ") + kListColumns + QStringLiteral(",rowid,fltCategory from flightlog");
const QString kSearchSelect =
    QStringLiteral("select ") + kListColumns + QStringLiteral(",rowID,fltCategory,toDate from flightlog");

// The request's WHERE text (empty for every flight) and its values: the search's criteria, then the
// category's.
FlightStatements::Statement condition(const Request &request)
{
    FlightStatements::Statement where;
    if (request.search)
        where = FlightStatements::findCondition(*request.search, request.today);
    if (!request.category.isEmpty() && request.category.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
        if (!where.sql.isEmpty())
            where.sql += QStringLiteral(" and ");
        where.sql += QStringLiteral("fltCategory = ?");
        where.values << request.category;
    }
    if (!where.sql.isEmpty())
        where.sql.prepend(QStringLiteral(" where "));
    return where;
}

} // namespace

std::optional<Order> headingOrder(int column, bool descending)
{
    if (column < 0 || column >= int(FlightColumns::kListOrder.size()))
        return std::nullopt;
    return Order{FlightColumns::kListOrder[column], descending};
}

Request everyFlight(Order order)
{
    return categoryFlights(QString(), order);
}

Request categoryFlights(const QString &category, Order order)
{
    Request request;
    request.order = order;
    request.category = category;
    return request;
}

Request foundFlights(const FlightStatements::FlightForm &search, const QString &category, Order order, const QDate &today)
{
    Request request = categoryFlights(category, order);
    request.search = search;
    request.today = today;
    return request;
}

FlightStatements::Statement statement(const Request &request)
{
    FlightStatements::Statement list = condition(request);
    list.sql.prepend(request.search ? kSearchSelect : kAllSelect);
    list.sql += QStringLiteral(" order by ") + FlightColumns::name(request.order.column)
                + (request.order.descending ? QStringLiteral(" desc") : QString());
    return list;
}

std::optional<QString> countFlights(Database &db, const Request &request)
{
    const FlightStatements::Statement where = condition(request);
    const auto counted = db.select(QStringLiteral("select count(*) from flightLog") + where.sql, where.values);
    if (!counted)
        return std::nullopt;
    return counted->idxField(1).stringValue();
}

Rows::Rows(Database &db, const Request &request)
{
    const FlightStatements::Statement list = statement(request);
    m_query = db.query(list.sql, list.values);
}

Rows Rows::apart(Database &db, const Request &request)
{
    if (db.inTransaction() || db.databaseFile().isEmpty())
        return Rows(db, request);
    auto own = std::make_unique<Database>();
    if (!ReadConnection::open(*own, db.databaseFile(), ReadConnection::Use::Query))
        return Rows(db, request);
    Rows rows(*own, request);
    rows.m_own = std::move(own);
    return rows;
}

Rows::~Rows() = default;
Rows::Rows(Rows &&) noexcept = default;

Rows::Part Rows::read(ListRows &rows, int count, const std::function<void()> &pause)
{
    if (!m_own)
        return read(rows, count);
    Part part = Failed;
    runApart([&] { part = read(rows, count); }, pause);
    return part;
}

Rows::Part Rows::read(ListRows &rows, int count)
{
    Query &q = m_query;
    if (!m_columnsFound) {
        for (size_t c = 0; c < m_columns.size(); ++c)
            m_columns[c] = q.columnIndex(FlightColumns::name(FlightColumns::kListOrder[c]));
        m_rowidColumn = q.columnIndex(QStringLiteral("rowid"));
        m_columnsFound = true;
    }
    for (int read = 0; read < count; ++read) {
        if (!q.next())
            return q.ok() ? Done : Failed;
        const qint64 rowid = m_rowidColumn < 0            ? 0
                             : q.isInteger(m_rowidColumn) ? q.integer(m_rowidColumn)
                                                          : q.value(m_rowidColumn).toLongLong();
        rows.addRow(rowid);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const int column = m_columns[c];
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
    return More;
}

std::optional<ListRows> Rows::read()
{
    ListRows rows;
    Part part = More;
    while (part == More)
        part = read(rows, kRowsBetweenPauses);
    if (part == Failed)
        return std::nullopt;
    return rows;
}

} // namespace FlightListing
