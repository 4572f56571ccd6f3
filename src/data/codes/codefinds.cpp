/*
 * Looks up code values in the database, matching with CodeRule::equal. Each look-up returns the
 * stored text of one matching row, or nothing when no row matches or the query fails.
 */
#include "data/codes/codefinds.h"

#include "base/database.h"
#include "data/codes/codetables.h"
#include "data/common/coderule.h"

std::optional<QString> storedClassCode(Database &db, const QString &code)
{
    // The code is bound twice: once for the rule's comparison, and once so that a row stored
    // exactly as given sorts first, then the lowest rowid.
    auto rs = db.select(QStringLiteral("select class from classes where ") + CodeRule::equal(QStringLiteral("class"))
                            + QStringLiteral(" order by class = ? desc, rowid limit 1"),
                        {code, code});
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->idxField(1).stringValue();
}

std::optional<QString> otherClassSpelling(Database &db, const QString &code, const QString &spelling)
{
    // "<>" compares as stored, byte by byte.
    auto rs = db.select(QStringLiteral("select class from classes where ") + CodeRule::equal(QStringLiteral("class"))
                            + QStringLiteral(" and class <> ? limit 1"),
                        {code, spelling});
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->idxField(1).stringValue();
}

std::optional<QString> codeOfAnotherRow(Database &db, CodeTable table, const QString &column, const QString &code, qint64 rowid)
{
    const CodeTableInfo &info = codeTableInfo(table);
    const CodeColumn *c = info.column(column);
    // A column that is unknown, or that holds no code, gives nothing without any query.
    if (!c || !c->code)
        return std::nullopt;
    auto rs = db.select(QStringLiteral("select %1 from %2 where ").arg(c->name, info.name) + CodeRule::equal(c->name)
                            + QStringLiteral(" and rowid <> ? order by rowid limit 1"),
                        {code, rowid});
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->idxField(1).stringValue();
}

bool categoryInUse(Database &db, const QString &category)
{
    auto inUse = db.select(QStringLiteral("select fltCategory from flightLog where fltCategory = ? limit 1"), {category});
    // A query that fails also counts as in use.
    return !inUse || !inUse->eof();
}
