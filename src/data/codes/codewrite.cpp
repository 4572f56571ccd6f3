#include "data/codes/codewrite.h"

#include "base/database.h"
#include "data/codes/codetables.h"

#include <algorithm>

namespace CodeWrite {

namespace {

// One statement with its bound values. A step onRecord is an "update <table> set ..." or
// "delete from <table>" without its where clause, run on the loaded record's row only.
struct Step
{
    QString sql;
    QVariantList values;
    bool onRecord = false;
    // An update's "select 1 from <table> where <a value differs>": it finds the rows the update
    // would change (the row condition is added as the step is run or limited to a code); an update
    // that would change none is not run. Empty for other statements.
    QString differs = {};
    QVariantList differsValues = {};
};

Step update(CodeTable table, const Columns &columns, const std::optional<LoadedRecord> &record)
{
    Step step{QStringLiteral("update %1 set ").arg(codeTableInfo(table).name), {}, true};
    QStringList sets;
    QStringList same;
    for (const auto &[column, value] : columns) {
        // Stored text that is not UTF-8 was shown decoded: given back as loaded, it keeps its bytes.
        if (record && record->isUnreadable(column) && value == record->value(column))
            continue;
        const QString &name = codeTableInfo(table).column(column)->name;
        sets << name + QStringLiteral(" = ?");
        step.values << value;
        same << name + QStringLiteral(" is ?");
        step.differsValues << value;
    }
    // With nothing left to set, the row is still checked, and left as it is.
    if (sets.isEmpty() && !columns.isEmpty())
        sets << QStringLiteral("%1 = %1").arg(codeTableInfo(table).column(columns.first().first)->name);
    step.sql += sets.join(QStringLiteral(", "));
    step.differs = QStringLiteral("select 1 from %1 where not (%2)")
                       .arg(codeTableInfo(table).name, same.isEmpty() ? QStringLiteral("1") : same.join(QStringLiteral(" and ")));
    return step;
}

Step deletion(CodeTable table)
{
    return {QStringLiteral("delete from %1").arg(codeTableInfo(table).name), {}, true};
}

// The step on every row with the code, after the one on the loaded record's row when there is one.
QList<Step> onCode(CodeTable table, const QString &code, const std::optional<LoadedRecord> &loaded, Step step)
{
    QList<Step> steps;
    if (loaded)
        steps << step;
    step.sql += QStringLiteral(" where %1 = ?").arg(codeTableInfo(table).codeColumn);
    step.values << code;
    step.onRecord = false;
    if (!step.differs.isEmpty()) {
        step.differs += QStringLiteral(" and %1 = ?").arg(codeTableInfo(table).codeColumn);
        step.differsValues << code;
    }
    steps << step;
    return steps;
}

// A column that is none of the table's never reaches a statement: the names in a statement are
// the description's own.
std::optional<Result> unknownColumn(CodeTable table, const Columns &columns)
{
    for (const auto &column : columns) {
        if (!codeTableInfo(table).column(column.first)) {
            Result r;
            r.outcome = Outcome::Failed;
            r.error = QStringLiteral("no such column: ") + column.first;
            return r;
        }
    }
    return std::nullopt;
}

// The refusal of a write whose columns are unknown or too long; none when it can run.
std::optional<Result> refused(CodeTable table, const Columns &columns, const std::optional<LoadedRecord> &record)
{
    if (auto unknown = unknownColumn(table, columns))
        return unknown;
    const QString tooLong = overLimit(table, columns, record);
    if (tooLong.isEmpty())
        return std::nullopt;
    Result r;
    r.outcome = Outcome::Failed;
    r.error = tooLong;
    return r;
}

// Whether an update would change a stored value: true when a row it reaches differs from the
// values it sets (or the database could not tell); false when every such row holds them already.
bool wouldChange(Database &db, const std::optional<LoadedRecord> &record, const Step &step)
{
    QString sql = step.differs;
    QVariantList values = step.differsValues;
    if (step.onRecord) {
        sql += QStringLiteral(" and rowid = ?");
        values << (record ? record->rowid() : 0);
    }
    auto rs = db.select(sql + QStringLiteral(" limit 1"), values);
    return !rs || !rs->eof();
}

Result run(Database &db, CodeTable table, const std::optional<LoadedRecord> &record, const QList<Step> &steps)
{
    Result r;
    LoadedRecord::Write result = LoadedRecord::Write::Done;
    for (const Step &step : steps) {
        if (step.onRecord)
            r.onRecord = true;
        // An update that sets every value to what is stored already is left out: nothing changes.
        // The loaded record's row must still hold what was loaded, as for the update itself.
        if (!step.differs.isEmpty() && (!step.onRecord || record) && !wouldChange(db, record, step)) {
            if (!step.onRecord)
                continue;
            const std::optional<bool> held = record->isHeld(db, codeTableInfo(table).name);
            result = !held ? LoadedRecord::Write::Failed : *held ? LoadedRecord::Write::Done : LoadedRecord::Write::Gone;
            if (result != LoadedRecord::Write::Done)
                break;
            continue;
        }
        if (step.onRecord) {
            result = record ? record->write(db, step.sql, step.values) : LoadedRecord::Write::Gone;
        } else {
            result = db.execute(step.sql, step.values) ? LoadedRecord::Write::Done : LoadedRecord::Write::Failed;
        }
        if (result != LoadedRecord::Write::Done)
            break;
        // A row written on the record changed; a statement on a code may have found none.
        r.changed = r.changed || step.onRecord || db.changes() > 0;
    }
    if (result == LoadedRecord::Write::Done && db.commit())
        return r;
    r.changed = false;
    const QString text = db.errorMessage();
    db.rollback();
    if (result == LoadedRecord::Write::Gone) {
        r.outcome = Outcome::Gone;
    } else {
        r.outcome = Outcome::Failed;
        r.error = text;
        r.commitFailed = result == LoadedRecord::Write::Done;
    }
    return r;
}

// A committed write that changed a stored value says so on the notice.
Result announced(const Result &r, ChangeNotice &changes, CodeTable table, QObject *source)
{
    if (r.outcome == Outcome::Done && r.changed)
        changes.replaceCodes(table, source);
    return r;
}

} // namespace

QString overLimit(CodeTable table, const Columns &columns, const std::optional<LoadedRecord> &record)
{
    for (const auto &[name, value] : columns) {
        const CodeColumn *column = codeTableInfo(table).column(name);
        if (!column || column->maxLength <= 0)
            continue;
        const qsizetype loaded = record ? record->text(column->name).size() : 0;
        if (value.toString().size() > std::max<qsizetype>(column->maxLength, loaded))
            return QStringLiteral("%1 can be at most %2 characters long.").arg(column->label).arg(column->maxLength);
    }
    return QString();
}

Result add(Database &db, ChangeNotice &changes, CodeTable table, const Columns &columns, QObject *source)
{
    if (auto refusal = refused(table, columns, std::nullopt))
        return *refusal;
    QStringList names;
    QStringList places;
    QVariantList values;
    for (const auto &[column, value] : columns) {
        names << codeTableInfo(table).column(column)->name;
        places << QStringLiteral("?");
        values << value;
    }
    Result r = run(db, table, std::nullopt,
                   {{QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(codeTableInfo(table).name, names.join(QLatin1Char(',')), places.join(QLatin1Char(','))),
                     values}});
    // The connection's last insert is the row just committed: the commit leaves it as it is.
    if (r.outcome == Outcome::Done) {
        auto rs = db.select(QStringLiteral("select last_insert_rowid()"));
        r.rowid = rs && !rs->eof() ? rs->idxField(1).integerValue() : 0;
    }
    return announced(r, changes, table, source);
}

Result change(Database &db, ChangeNotice &changes, CodeTable table, const std::optional<LoadedRecord> &record,
              const Columns &columns, QObject *source)
{
    if (auto refusal = refused(table, columns, record))
        return *refusal;
    return announced(run(db, table, record, {update(table, columns, record)}), changes, table, source);
}

Result remove(Database &db, ChangeNotice &changes, CodeTable table, const std::optional<LoadedRecord> &record, QObject *source)
{
    return announced(run(db, table, record, {deletion(table)}), changes, table, source);
}

Result changeEvery(Database &db, ChangeNotice &changes, CodeTable table, const QString &code,
                   const std::optional<LoadedRecord> &loaded, const Columns &columns, QObject *source)
{
    if (auto refusal = refused(table, columns, loaded))
        return *refusal;
    return announced(run(db, table, loaded, onCode(table, code, loaded, update(table, columns, loaded))), changes, table, source);
}

Result removeEvery(Database &db, ChangeNotice &changes, CodeTable table, const QString &code,
                   const std::optional<LoadedRecord> &loaded, QObject *source)
{
    return announced(run(db, table, loaded, onCode(table, code, loaded, deletion(table))), changes, table, source);
}

} // namespace CodeWrite
