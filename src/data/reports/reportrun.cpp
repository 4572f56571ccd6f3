#include "data/reports/reportrun.h"

#include "base/database.h"
#include "data/reports/statreports.h"

std::optional<ReportRows> runReport(Database &db, const ReportStatement &statement)
{
    ReportRows report;
    Query query = db.query(statement.statement());
    if (query.isValid())
        report = ReportResults::rows(statement, query);
    if (!query.ok())
        return std::nullopt;
    ReportResults::addTotals(report, statement, db);
    return report;
}

ListRows runStatReport(const Database &log, const StatReport &report, std::function<bool()> keepGoing)
{
    ListRows rows;
    Database db;
    db.setDatabaseFile(log.databaseFile());
    if (db.connectReadOnly()) {
        db.setProgress(std::move(keepGoing));
        Query query = db.query(report.statement);
        rows = ReportResults::plainRows(query);
        if (!query.ok())
            rows.clear();
    }
    return rows;
}
