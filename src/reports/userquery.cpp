#include "reports/userquery.h"

#include "platform/database.h"
#include "reports/reportresults.h"

namespace UserQuery {

bool accepted(const QString &text)
{
    const QString start = text.trimmed().left(6);
    return start.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0 ||
           start.compare(QLatin1String("pragma"), Qt::CaseInsensitive) == 0;
}

UserQueryResult run(const QString &databaseFile, const QString &text)
{
    UserQueryResult result;
    if (!accepted(text)) {
        result.message = kRefused;
        return result;
    }
    const QString statement = text.trimmed();
    Database db;
    db.setDatabaseFile(databaseFile);
    if (!db.connectReadOnly()) {
        result.outcome = UserQueryResult::Failed;
        result.message = db.errorMessage();
        return result;
    }
    if (db.writes(statement)) {
        result.message = kRefused;
        return result;
    }
    const std::unique_ptr<RecordSet> records = db.select(statement);
    if (!records) {
        result.outcome = UserQueryResult::Failed;
        result.message = db.errorMessage();
        return result;
    }
    result.outcome = UserQueryResult::Ran;
    if (records->recordCount() > 0)
        result.headings = records->columns();
    result.rows = ReportResults::plainRows(records.get());
    return result;
}

} // namespace UserQuery
