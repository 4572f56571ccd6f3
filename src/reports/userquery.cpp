/*
 * Checks a typed statement's opening word, then runs it on a fresh read-only connection. It packs
 * the column names, rows or a message into a UserQueryResult. A stopped or failed run discards any
 * rows already gathered and returns only its outcome and message.
 */
#include "reports/userquery.h"

#include "platform/database.h"
#include "reports/reportresults.h"

namespace UserQuery {

bool accepted(const QString &text)
{
    const QString start = text.trimmed().left(6);
    return start.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0
           || start.compare(QLatin1String("pragma"), Qt::CaseInsensitive) == 0;
}

UserQueryResult run(const QString &databaseFile, const QString &text, std::function<bool()> keepGoing)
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
    // A text that passed accepted can still be refused here, and the outcome stays Refused, the
    // default.
    if (db.writes(statement)) {
        result.message = kRefused;
        return result;
    }
    bool stopped = false;
    // Once keepGoing returns false, stopped stays true and the progress callback keeps returning
    // false from then on.
    if (keepGoing)
        db.setProgress([&] { return !(stopped = stopped || !keepGoing()); });
    Query query = db.query(statement);
    if (query.isValid()) {
        QStringList headings;
        for (int c = 0; c < query.columnCount(); ++c)
            headings << query.columnName(c);
        result.rows = ReportResults::plainRows(query);
        if (!result.rows.isEmpty())
            result.headings = headings;
    }
    if (stopped) {
        result = UserQueryResult();
        result.outcome = UserQueryResult::Stopped;
        result.message = kStopped;
        return result;
    }
    if (!query.ok()) {
        result = UserQueryResult();
        result.outcome = UserQueryResult::Failed;
        result.message = db.errorMessage();
        return result;
    }
    result.outcome = UserQueryResult::Ran;
    return result;
}

} // namespace UserQuery
