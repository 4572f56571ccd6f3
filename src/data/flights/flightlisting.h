#pragma once

#include "base/database.h"
#include "base/listrows.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// The flight list's statements and rows: every flight in an order, the flights of a category, the
// count of a listing, and the rows of a list statement as the list shows them.
namespace FlightListing {

// The order of the flight list until a heading is pressed: newest first.
QString newestFirst();
// The order of a press on a shown heading (its position in the list, the hidden rowid column
// excluded); empty for any other position.
QString headingOrder(int column, bool descending);

// Every flight in the order given (" order by ...", or empty).
QString allFlights(const QString &order);
// The list statement of a heading press before its category condition and order.
QString headingSelect();
// The flights of a category (every flight for "" or "All", any case) in the order given: as the
// category filter lists them, and as a heading press does.
QString categoryFlights(const QString &category, const QString &order);
QString headingFlights(const QString &category, const QString &order);

// The number of flights a list statement lists, counted with the same condition (its order left
// out), as the database gives it; none when the count was refused.
std::optional<QString> countFlights(Database &db, const QString &sql, const QVariantList &values = {});

// The rows of a list statement, read straight from it: the list's columns found once by name, each
// cell set by itself, times cut to hours and minutes, the rowid kept as the row key and in the
// hidden last column. Text goes over as the statement's own bytes; other values are written as a
// record set reads them.
class Rows
{
public:
    static constexpr int kRowsBetweenPauses = 4096;

    Rows(Database &db, const QString &sql, const QVariantList &values = {});

    // False when the statement could not be compiled or bound (the database says why).
    bool isValid() const { return m_query.isValid(); }
    // Every row of the statement; none when it failed part-way. `pause`, when given, is called
    // after every kRowsBetweenPauses rows, between two steps of the statement: the caller can let
    // the windows paint there.
    std::optional<ListRows> read(const std::function<void()> &pause = {});

private:
    Query m_query;
};

} // namespace FlightListing
