/*
 * Turns a list request into a select with its bound values, counts the flights it matches, and
 * reads its rows into a ListRows. The rows are read either on the caller's connection or on a
 * read-only connection of their own, where the first rows can be read ahead on another thread.
 * condition feeds both statement and countFlights, so the list and its count use one filter.
 * Rows::apart picks the connection, start begins the reading ahead, and read with a turn takes
 * that reading over and reads the rest while the event loop turns. ReadAhead keeps one such
 * reading from start-up until take checks it against the request and the database.
 */
#include "data/flights/flightlisting.h"

#include "base/database.h"
#include "data/common/coderule.h"
#include "data/common/databasefieldextensions.h"
#include "data/common/readconnection.h"
#include "data/common/workonfile.h"
#include "data/flights/flightcolumns.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <sqlite3.h>

namespace FlightListing {

namespace {

// The columns of the list statements, up to and including the table. A search lists the same
// columns and the arrival date.
const QString kListColumns = FlightColumns::names(FlightColumns::kListOrder).join(u',');
// fltCategory is selected here, but read takes no cell from it. The cells are the nine list
// columns and then rowid.
const QString kAllSelect = QStringLiteral("select ") + kListColumns + QStringLiteral(",rowid,fltCategory from flightlog");
const QString kSearchSelect =
    QStringLiteral("select ") + kListColumns + QStringLiteral(",rowID,fltCategory,toDate from flightlog");

// The request's WHERE text (empty for every flight) and its values: the search's criteria, then the
// category's.
FlightStatements::Statement condition(const Request &request)
{
    // The search's criteria come first, so the category's value is last in values, matching its
    // "?" at the end of the text.
    FlightStatements::Statement where;
    if (request.search)
        where = FlightStatements::findCondition(*request.search, request.today);
    // An empty category, or "All" in any case, adds nothing. For example, "all" lists every
    // category, while "Business" adds fltCategory = ? with "Business" bound.
    if (!request.category.isEmpty() && request.category.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
        if (!where.sql.isEmpty())
            where.sql += QStringLiteral(" and ");
        where.sql += QStringLiteral("fltCategory = ?");
        where.values << request.category;
    }
    // " where " is added only when some criterion exists, so a request for every flight keeps the
    // bare select.
    if (!where.sql.isEmpty())
        where.sql.prepend(QStringLiteral(" where "));
    return where;
}

} // namespace

std::optional<Order> headingOrder(int column, bool descending)
{
    // column counts only the shown headings: 0 is fltDate and 8 is aircraftRegNum. Position 9 (the
    // hidden rowid) or any negative position gives none.
    if (column < 0 || column >= int(FlightColumns::kListOrder.size()))
        return std::nullopt;
    return Order{FlightColumns::kListOrder[column], descending};
}

Request everyFlight(Order order)
{
    // An empty category, which condition treats as every category.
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
    // The optional holds its own copy of the form, so the request does not depend on the caller's
    // form.
    request.search = search;
    // today is used only through findCondition, so it matters only with a search.
    request.today = today;
    return request;
}

FlightStatements::Statement statement(const Request &request)
{
    FlightStatements::Statement list = condition(request);
    // The select is prepended after the condition is built, so the text reads select, then where,
    // then order by.
    list.sql.prepend(request.search ? kSearchSelect : kAllSelect);
    // Codes sort as the code rule compares them, so that one code stored in either case is listed
    // in one place.
    const FlightColumns::Column column = request.order.column;
    // These four columns are the ones sorted with the code rule's collation. Every other column
    // sorts without it.
    const bool code = column == FlightColumns::fltAirline || column == FlightColumns::fromCity || column == FlightColumns::toCity
                      || column == FlightColumns::aircraftCode;
    // For example, fltAirline descending gives " order by fltAirline", then the code rule's
    // collate text, then " desc".
    list.sql += QStringLiteral(" order by ") + FlightColumns::name(column) + (code ? CodeRule::collate : QString())
                + (request.order.descending ? QStringLiteral(" desc") : QString());
    return list;
}

std::optional<QString> countFlights(Database &db, const Request &request)
{
    const FlightStatements::Statement where = condition(request);
    // This uses the same condition as the list, so the count matches what statement lists. The
    // count is taken from the first field as text.
    const auto counted = db.select(QStringLiteral("select count(*) from flightLog") + where.sql, where.values);
    if (!counted)
        return std::nullopt;
    return counted->idxField(1).stringValue();
}

Rows::Rows(Database &db, const Request &request)
{
    const FlightStatements::Statement list = statement(request);
    // m_valid is taken now, because the query belongs to the reading thread once start runs, and
    // it ends invalid once read to its end.
    m_query = db.query(list.sql, list.values);
    m_valid = m_query.isValid();
}

std::unique_ptr<Rows> Rows::apart(Database &db, const Request &request)
{
    // When mayRunApart refuses, or the read connection cannot be opened, the rows run on db itself
    // and isApart is false.
    if (!mayRunApart(db))
        return std::make_unique<Rows>(db, request);
    auto own = std::make_unique<Database>();
    if (!ReadConnection::open(*own, db.databaseFile(), ReadConnection::Use::Query))
        return std::make_unique<Rows>(db, request);
    // The statement is prepared on own before own moves into the rows. Because m_own is declared
    // first, it is destroyed after m_query.
    auto rows = std::make_unique<Rows>(*own, request);
    rows->m_own = std::move(own);
    return rows;
}

Rows::~Rows()
{
    // A reading ahead that is still running is interrupted and its Ahead dropped before the
    // statement and connection it reads are destroyed.
    stopReading();
}

void Rows::start()
{
    // There is nothing to read ahead on db itself. A second call keeps the reading already
    // started.
    if (!m_own || m_ahead)
        return;
    m_ahead = std::make_unique<WorkApart::Ahead>([this] {
        // This runs on another thread. m_aheadDone is stored only after m_aheadPart and
        // m_aheadRows are written, so seeing it true means both are ready.
        m_aheadPart = read(m_aheadRows, kFirstRows);
        m_aheadDone = true;
    });
}

void Rows::stopReading()
{
    if (!m_ahead)
        return;
    // m_stop ends the apart loops at their next check, and the SQLite interrupt cuts short a step
    // already running.
    interrupt();
    m_ahead.reset();
}

void Rows::interrupt()
{
    m_stop = true;
    // A long step of SQLite's (a sort, a sparse search) stops too.
    sqlite3_interrupt(m_own->handle());
}

Rows::Part Rows::read(ListRows &rows, const std::function<void(ListRows first)> &firstRows, const std::function<bool()> &turn)
{
    if (!m_own) {
        // On db itself the rows are read here in slices. The first kFirstRows rows go to firstRows
        // only if more follow; the rest come kRowsBetweenLooks at a time, with a turn before each,
        // and a false turn fails the read.
        Part part = read(rows, kFirstRows);
        if (part == More)
            firstRows(rows);
        while (part == More) {
            if (!turn())
                return Failed;
            part = read(rows, kRowsBetweenLooks);
        }
        return part;
    }
    const auto turnOrStop = [this, &turn] {
        // Once stopped, turn is no longer called, so this lambda interrupts at most once.
        if (!m_stop && !turn())
            interrupt();
    };
    // First rows read ahead, and read already, need no turn: the next paint shows them. A reading
    // started here lets the windows paint at least once before its first rows come.
    const bool readAhead = m_ahead != nullptr;
    // readAhead was taken before this call, so a reading begun here by start is always waited for
    // with turns, letting the windows paint first.
    start();
    // A reading ahead that has already finished is taken without waiting. Otherwise wait calls
    // turnOrStop while the reading runs.
    if (!readAhead || !m_aheadDone)
        m_ahead->wait(turnOrStop);
    m_ahead.reset();
    // The rows read ahead become the caller's, and m_aheadRows is left moved-from.
    rows = std::move(m_aheadRows);
    Part part = m_aheadPart;
    // A listing stopped shows nothing more.
    if (m_stop)
        return Failed;
    if (part != More)
        return part;
    // firstRows takes its rows by value, so it gets a copy of the first kFirstRows rows, and rows
    // keeps growing afterwards.
    firstRows(rows);
    // The rest is read apart in kRowsBetweenPauses slices, with m_stop checked between slices,
    // while turnOrStop lets the event loop turn.
    runApart(
        [&] {
            while (part == More && !m_stop)
                part = read(rows, kRowsBetweenPauses);
        },
        turnOrStop);
    // A loop that ended on m_stop leaves part at More, and both cases count as Failed.
    return m_stop || part == More ? Failed : part;
}

Rows::Part Rows::read(ListRows &rows, int count)
{
    Query &q = m_query;
    // Column positions are looked up by name once per statement. A negative index makes that
    // column's cells null in every row.
    if (!m_columnsFound) {
        for (size_t c = 0; c < m_columns.size(); ++c)
            m_columns[c] = q.columnIndex(FlightColumns::name(FlightColumns::kListOrder[c]));
        m_rowidColumn = q.columnIndex(QStringLiteral("rowid"));
        m_columnsFound = true;
    }
    // A row's cells: views of the statement's own text where it can be shown as it is, else of
    // the text made for the cell in `made`; the rowid last.
    constexpr size_t kCells = FlightColumns::kListOrder.size();
    std::array<QByteArrayView, kCells + 1> cells;
    std::array<QByteArray, kCells> made;
    // This is room for any qint64 in decimal, which takes at most 20 characters with the sign.
    char digits[24];
    for (int read = 0; read < count; ++read) {
        if (!q.next())
            return q.ok() ? Done : Failed;
        // A statement without a rowid column gives 0 for every row. A rowid that is not stored as
        // an integer is converted through its QVariant.
        const qint64 rowid = m_rowidColumn < 0            ? 0
                             : q.isInteger(m_rowidColumn) ? q.integer(m_rowidColumn)
                                                          : q.value(m_rowidColumn).toLongLong();
        for (size_t c = 0; c < kCells; ++c) {
            const int column = m_columns[c];
            QByteArrayView text;
            const Query::Type type = column < 0 ? Query::Null : q.typeAndBytes(column, text);
            if (type == Query::Null) {
                cells[c] = QByteArrayView();
                continue;
            }
            const bool time = FlightColumns::kListOrder[c] == FlightColumns::fromActual
                              || FlightColumns::kListOrder[c] == FlightColumns::toActual;
            // Numbers and other non-text values are formatted into made[c], times in the record
            // set's time format, and cells[c] then views made[c].
            if (type != Query::Text && type != Query::Blob) {
                const QVariant value = q.value(column);
                made[c] = (time ? databaseFieldExtensions::timeFormatted(DatabaseField(value)) : value.toString()).toUtf8();
                cells[c] = made[c];
                continue;
            }
            // For example, "14:35:00" becomes a view of "14:35" over the statement's own bytes. If
            // a byte among the first five is non-ASCII, the text is decoded and cut to five
            // characters instead, so no character is split.
            if (time) {
                // The first five characters: the first five bytes while they are plain ASCII.
                const QByteArrayView head = text.first(std::min<qsizetype>(5, text.size()));
                if (std::any_of(head.begin(), head.end(), [](char b) { return b & 0x80; })) {
                    made[c] = QString::fromUtf8(text).left(5).toUtf8();
                    text = made[c];
                } else {
                    text = head;
                }
            }
            cells[c] = text;
        }
        // For example, rowid 42 writes "42" into digits, and the last cell views those two bytes.
        const auto written = std::to_chars(digits, digits + sizeof digits, rowid);
        cells[kCells] = QByteArrayView(digits, written.ptr - digits);
        rows.addRow(rowid, cells.data(), qsizetype(cells.size()));
    }
    // count rows were added. Whether any remain is known only when the next call's next() runs.
    return More;
}

std::optional<ListRows> Rows::read()
{
    ListRows rows;
    Part part = More;
    // Reads to the end in kRowsBetweenPauses slices. A failed slice drops every row already read.
    while (part == More)
        part = read(rows, kRowsBetweenPauses);
    if (part == Failed)
        return std::nullopt;
    return rows;
}

ReadAhead::ReadAhead(Database &db, Order order)
    : m_rows(Rows::apart(db, everyFlight(order))), m_order(order), m_stamp(db.changeStamp())
{
    // On db itself start does nothing, and the rows are read later by whoever takes them.
    m_rows->start();
}

std::unique_ptr<Rows> ReadAhead::take(Database &db, const Request &request)
{
    // The rows are moved out first, so this ReadAhead never holds them after take. When they are
    // not returned, they are dropped here and ~Rows stops their reading.
    std::unique_ptr<Rows> rows = std::move(m_rows);
    // Only a plain every-flight request matches: an empty category (not even "All"), no search,
    // and the same order.
    const bool same = !request.search && request.category.isEmpty() && request.order == m_order;
    // A missing stamp counts as a change, so rows are reused only when both stamps are present and
    // equal.
    if (!rows || !rows->isValid() || !same || !m_stamp || db.changeStamp() != m_stamp)
        return nullptr;
    return rows;
}

} // namespace FlightListing
