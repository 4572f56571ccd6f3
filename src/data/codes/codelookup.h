#pragma once

#include "data/codes/codetables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The code windows' look-up: a window asks for rows by what its look-up row says (the column, the
// condition, the value, the order), and the statement is built here.
namespace CodeLookup {

// A popup row's caption and the column it stands for.
struct Column
{
    QString caption;
    QString column;
};

// What a window's look-up is made of: its SELECT up to " where " (for build), the captions of its
// two popups, and the "Program Error" texts for a popup row it does not know.
struct Texts
{
    QString selectPrefix;
    QList<Column> lookupItems;
    QList<Column> sortItems;
    QString itemError = QStringLiteral("Lookup item popup undefined. Programming error value: ");
    QString sortError = QStringLiteral("SortField item popup undefined. Programming error value: ");
    QString conditionError = QStringLiteral("Lookup condition popup value unhandled. Programming error value: ");
};

// The rows of a code table that a look-up asks for: those whose column is, contains, begins or ends
// with the value, ordered by a column, ascending or descending. The columns are the table's.
struct Request
{
    enum class Condition { Is, Contains, BeginsWith, EndsWith };

    CodeTable table = CodeTable::Airports;
    QString column;
    Condition condition = Condition::Contains;
    QString value;
    QString sortColumn;
    bool descending = false;
};

// The request of a look-up row: the columns its popups' captions stand for (the case of a caption
// and of the condition ignored). error holds the whole "Program Error" message when a popup text
// is unknown, and the request is then not to be listed.
struct Asked
{
    Request request;
    QString error;
};
Asked request(const Texts &texts, CodeTable table, const QString &itemText, const QString &conditionText, const QString &sortText,
              const QString &value);

// A built look-up: mainQuery (prefix, column and condition, the value bound to its "?"), and the
// order clause. error holds the whole "Program Error" message when a popup text is unknown.
struct Statement
{
    QString mainQuery;
    QVariantList values;
    QString orderClause;
    QString error;

    QString sql() const { return mainQuery + orderClause; }
};

// The column a caption stands for (the case of the caption ignored), "" when none.
QString columnFor(const QList<Column> &columns, const QString &caption);

// The statement of a request, from the table's look-up SELECT. "is" compares a code by the code rule
// (data/common/coderule.h) and any other column exactly; the other conditions are like patterns in
// which "%" and "_" typed in the value keep their meaning.
Statement statement(const Request &request);

// The look-up statement for the popups' texts and the value, from texts.selectPrefix.
Statement build(const Texts &texts, const QString &itemText, const QString &conditionText, const QString &sortText,
                const QString &value);

// The heading re-sort of a last look-up: its statement ordered by the column, descending with Shift.
QString resortSql(const QString &mainQuery, const QString &column, bool descending);

} // namespace CodeLookup
