#pragma once

#include "base/changestamp.h"
#include "base/listrows.h"
#include "base/records.h"
#include "base/workapart.h"
#include "data/flights/flightcolumns.h"
#include "data/flights/flightstatements.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The flight list's statements and rows: the window asks for flights by what it wants (a category,
// search values, an order), and the statement is built and run here.
namespace FlightListing {

// The order of the flight list: one of the columns it shows, ascending or descending.
struct Order
{
    FlightColumns::Column column = FlightColumns::fltDate;
    bool descending = true;
    bool operator==(const Order &) const = default;
};

// The order until a heading is pressed: newest first.
constexpr Order newestFirst()
{
    return {FlightColumns::fltDate, true};
}
// The order of a press on a shown heading (its position in the list, the hidden rowid column
// excluded); none for any other position.
std::optional<Order> headingOrder(int column, bool descending);

// The flights the list asks for: those of a category (every one for "" or "All", in any case) that
// hold the search values (Do Find's form, see FlightStatements::findCondition), in an order. Without
// search values, every flight of the category.
struct Request
{
    Order order = newestFirst();
    QString category;
    std::optional<FlightStatements::FlightForm> search;
    // Decides the century of a two-digit year in the search's dates.
    QDate today;
};

// Every flight, or those of a category ("" or "All", in any case, for every one), in an order.
Request everyFlight(Order order = newestFirst());
Request categoryFlights(const QString &category, Order order = newestFirst());
// Do Find: the flights of a category that hold the search values.
Request foundFlights(const FlightStatements::FlightForm &search, const QString &category, Order order, const QDate &today);

// The list statement of a request, with its values in the order of its "?".
FlightStatements::Statement statement(const Request &request);

// The number of flights a request lists, as the database gives it; none when the count was refused.
std::optional<QString> countFlights(Database &db, const Request &request);

// The rows of a request's list statement, read straight from it: the list's columns found once by
// name, each cell set by itself, times cut to hours and minutes, the rowid kept as the row key and
// in the hidden last column. Text goes over as the statement's own bytes; other values are written
// as a record set reads them. The rows can be read in parts, so that a list shows its first rows
// before the rest are read.
class Rows
{
public:
    // The rows a list shows before it reads the rest, and the rows read() takes at a time.
    static constexpr int kFirstRows = 1024;
    static constexpr int kRowsBetweenPauses = 4096;
    // The rows read on db itself between two turns.
    static constexpr int kRowsBetweenLooks = 256;

    // The statement on db itself.
    Rows(Database &db, const Request &request);
    // The statement on a read-only connection of its own to db's file (ReadConnection::Use::Query),
    // so that its rows can be read on another thread (see read with a turn); on db itself when db
    // holds pending changes (the other connection would not see them), is no file, or the other
    // connection cannot be opened.
    static std::unique_ptr<Rows> apart(Database &db, const Request &request);
    ~Rows();
    // The reading apart holds the rows by their address: they are neither copied nor moved.
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    // False when the statement could not be compiled or bound (the database says why).
    // Whether the statement compiled. Kept apart from the statement, which the reading thread owns
    // once it starts and which ends invalid once read to its end.
    bool isValid() const { return m_valid; }
    // Whether the statement runs on a connection of its own.
    bool isApart() const { return m_own != nullptr; }
    // More: `count` rows were added at the end of `rows`, and more may follow at the next call.
    // Done: the last rows were added. Failed: the statement failed (the database says why).
    enum Part { More, Done, Failed };
    Part read(ListRows &rows, int count);
    // Every row of the statement; none when it failed part-way.
    std::optional<ListRows> read();
    // Every row into rows, so that a list can show its first rows while the rest are read: apart,
    // in two pieces of work run apart (runApart), the first kFirstRows rows and then the rest, with
    // turn as the turn of the windows' event loop; on db itself, here, in parts of a few hundred
    // rows with turn called between them. Once the first kFirstRows rows are read, firstRows is
    // called on this thread, before the next turn, with a copy of them; it is not called when every
    // row was read by then. First rows read ahead (start) and done reading by the call are given
    // at once, with no turn before them, so that the list's first paint can show them. turn
    // returning false stops the reading (a long step of SQLite's too), which then fails.
    Part read(ListRows &rows, const std::function<void(ListRows first)> &firstRows, const std::function<bool()> &turn);
    // Apart, starts reading the first rows ahead of the call of read above (WorkApart::Ahead),
    // which takes over what was read meanwhile; nothing on db itself. Dropped, the rows stop
    // reading.
    void start();

private:
    void stopReading();
    void interrupt();

    // The connection of its own, when apart: declared first, so that it outlives the statement.
    std::unique_ptr<Database> m_own;
    Query m_query;
    bool m_valid = false;
    // The list's columns in the statement, found at the first read.
    std::array<int, FlightColumns::kListOrder.size()> m_columns{};
    int m_rowidColumn = -1;
    bool m_columnsFound = false;
    // The first rows read ahead, while they are read, and what that reading gave; set by the
    // reading once it has given them.
    std::unique_ptr<WorkApart::Ahead> m_ahead;
    ListRows m_aheadRows;
    Part m_aheadPart = Failed;
    std::atomic<bool> m_aheadDone = false;
    // Set on this thread to stop the reading apart.
    std::atomic<bool> m_stop = false;
};

// Every flight in an order, read apart ahead of the listing that will show them (from the moment
// the start-up has opened the log, while the windows are built).
class ReadAhead
{
public:
    ReadAhead(Database &db, Order order);
    // The rows read ahead, when the request lists every flight in their order and nothing was
    // written to db since they were started; else none, and the reading stops.
    std::unique_ptr<Rows> take(Database &db, const Request &request);

private:
    std::unique_ptr<Rows> m_rows;
    Order m_order;
    std::optional<ChangeStamp> m_stamp;
};

} // namespace FlightListing
