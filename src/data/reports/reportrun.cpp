#include "data/reports/reportrun.h"

#include "base/database.h"
#include "data/common/readconnection.h"
#include "data/reports/statreports.h"

std::optional<ReportRows> runReport(const Database &log, const ReportStatement &statement, std::function<bool()> keepGoing)
{
    std::optional<ReportRows> report = ReportResults::run(statement, log.databaseFile(), std::move(keepGoing));
    // The connection is closed by now: its pages go back to the system before the list takes the
    // rows, rather than lie in the heap beside what the list allocates next.
    ReportResults::giveBackFreeMemory();
    return report;
}

ListRows runStatReport(const Database &log, const StatReport &report, std::function<bool()> keepGoing)
{
    ListRows rows;
    Database db;
    if (ReadConnection::open(db, log.databaseFile(), ReadConnection::Use::Report)) {
        db.setProgress(std::move(keepGoing));
        Query query = db.query(report.statement);
        rows = ReportResults::plainRows(query, &db);
        if (!query.ok())
            rows.clear();
    }
    return rows;
}
