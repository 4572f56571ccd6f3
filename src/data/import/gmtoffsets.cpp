#include "data/import/gmtoffsets.h"

#include "base/database.h"
#include "data/common/changenotice.h"
#include "data/common/coderule.h"

#include <QRegularExpression>

QString updateGmtOffsets(Database &db, ChangeNotice &changes, const QStringList &lines, const std::function<void()> &yield)
{
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // The message names what made the update fail: the line at fault, or the database's reason
    // when the database refused a statement that was fine.
    auto cancelled = [&db](const QString &reason) {
        db.rollback();
        return QStringLiteral("Airports table GMT offset update\n\nError updating table. : ") + reason
               + QStringLiteral("  Changes cancelled.");
    };

    PreparedStatement update =
        db.prepare(QStringLiteral("update airports set GMToffset = ? where ") + CodeRule::equal(QStringLiteral("airportCode")));
    if (!update.isValid())
        return cancelled(db.errorMessage());
    int updated = 0; // airports whose offset a line set
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        const QString code = fields.at(0);
        const QString offset = fields.value(1).trimmed();
        if (fields.size() < 2 || !plainNumber.match(offset).hasMatch())
            return cancelled(code);
        if (!update.execute({offset.toDouble(), code}))
            return cancelled(db.errorMessage());
        updated += db.changes();
        if (yield)
            yield();
    }
    if (!db.commit())
        return cancelled(db.errorMessage());
    // A file whose codes name no airport changed nothing.
    if (updated > 0)
        changes.replaceCodes(CodeTable::Airports);
    return QStringLiteral("GMT offsets updated from file.");
}
