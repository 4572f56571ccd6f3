#pragma once

#include "base/listrows.h"
#include "data/reports/reportresults.h"

#include <functional>
#include <optional>

class Database;
struct StatReport;

// Running the reports' statements.

// View Report: the mileage totals and the rows of the statement, run on a read-only connection of
// its own to the same file as log (ReportResults::run); none when the statement failed or was
// stopped. keepGoing as for runStatReport.
std::optional<ReportRows> runReport(const Database &log, const ReportStatement &statement, std::function<bool()> keepGoing = {});

// A statistical report, run on a read-only connection of its own to the same file as log
// (ReadConnection::Use::Report), so that the windows can keep painting without touching the
// application's connection meanwhile.
// keepGoing is called every few thousand steps; once it returns false the statement is
// interrupted. A statement that fails, and a file that cannot be opened, give no rows.
ListRows runStatReport(const Database &log, const StatReport &report, std::function<bool()> keepGoing = {});
