#pragma once

#include "data/reports/reportcaptions.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The user-selectable report: the page's state in, one SELECT statement over the flight log out.
struct ReportPage
{
    QStringList headings; // one per column of the report list
    ReportCaptions::Dictionary dictionary;
    bool countIt = false;
    bool specificPeriod = false;
    QString startDate, endDate;
    QString airlines, fromCities, toCities, classes, aircraft;
    QString sortBy1, sortDir1, sortBy2, sortDir2;
    // The day a two-digit year in the period fields is read against.
    QDate today = QDate::currentDate();
};

struct ReportStatement
{
    enum Outcome { Ok, NoColumns, BadStartDate, BadEndDate, NoFreeColumn };
    Outcome outcome = Ok;

    // The headings after the build: a "Count" from an earlier run blanked, "Count" in the count column
    // (placed only when the build got that far).
    QStringList headings;
    // Per column (one entry more than the list has columns): the chosen expression, "Count" in the
    // count column, "" for a column that is not chosen.
    QStringList columnExpressions;
    int chosenCount = 0;
    int countColumn = -1;

    // The pieces of the statement, in the order they join.
    QString selectList;
    QString fromList;
    QString whereText;
    QString groupBy;
    QString orderBy;

    QString statement() const { return QStringLiteral("select ") + selectList + fromList + whereText + groupBy + orderBy; }
    // The statement as it runs: the same rows in the order of the same keys (rows equal in every
    // key may come in another order, as SQL leaves it open), but a report that begins its order
    // with the flight date sorts its rows itself rather than walk the log's date index. Walking
    // the index joins the code tables while the rows are read, keeping their pages in the
    // connection's cache beside the list's rows; a sort joins them first, and its cache is given
    // back before the first row comes.
    QString runStatement() const;
    // "select sum(<column>) from flightLog" with the report's conditions, neither grouped nor ordered:
    // the names' joins keep each flight once (CodeNames), so the total needs none of them.
    QString totalStatement(const QString &column) const;
};

ReportStatement buildReportStatement(const ReportPage &page);

// Whether a report column's expression is a name from a code table (an airline's name, a city's
// name ...), which many flights share.
bool isCodeTableName(const QString &expression);

// The message that stops View Report for an outcome other than Ok.
QString reportBuildMessage(ReportStatement::Outcome outcome);
