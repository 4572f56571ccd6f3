/*
 * Walks a table in rowid order. One query finds each step's last rowid, then the closed range is
 * handed to step.
 */
#include "data/utilities/rowidsteps.h"

#include "base/database.h"

#include <limits>
#include <optional>

bool inRowidSteps(Database &db, const QString &table, int rowsPerStep,
                  const std::function<bool(const QString &range, const QVariantList &values)> &step,
                  const std::function<void()> &turn)
{
    // The first step starts at the least rowid there can be, each later one after the last row taken.
    std::optional<qint64> after;
    for (;;) {
        const QString from = after ? QStringLiteral("rowid > ?") : QStringLiteral("rowid >= ?");
        // The least qint64 with >= lets the first step include negative rowids; later steps start
        // after the previous last.
        const qint64 first = after.value_or(std::numeric_limits<qint64>::min());
        std::optional<qint64> last;
        {
            // Rowids 1 to 20000 at 8192 per step give bounds 8192, 16384 and 20000, then null,
            // which ends the walk.
            Query bound = db.query(
                QStringLiteral("select max(rowid) from (select rowid from %1 where %2 order by rowid limit ?)").arg(table, from),
                {first, rowsPerStep});
            // An aggregate always yields one row, so no row means the query failed.
            if (!bound.next())
                return false;
            if (!bound.isNull(0))
                last = bound.integer(0);
        }
        if (!last)
            return true;
        if (!step(from + QStringLiteral(" and rowid <= ?"), {first, *last}))
            return false;
        after = *last;
        if (turn)
            turn();
    }
}
