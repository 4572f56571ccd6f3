/*
 * Sets each airport's GMT offset from tab-separated lines of code and offset, using one prepared
 * update, and commits only after every line is stored. The first bad line rolls back and returns
 * an error naming its code; success returns a confirmation.
 */
#include "utilities/gmtoffsets.h"

#include "platform/database.h"

#include <QRegularExpression>

QString updateGmtOffsets(Database &db, const QStringList &lines, const std::function<void()> &yield)
{
    // Accepts "5", "-5.5", "+.5" and "5."; an exponent or trailing text such as "5h" cancels the
    // run.
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    auto cancelled = [&db](const QString &code) {
        db.rollback();
        return QStringLiteral("Airports table GMT offset update\n\nError updating table. : ") + code
               + QStringLiteral("  Changes cancelled.");
    };

    PreparedStatement update = db.prepare(QStringLiteral("update airports set GMToffset = ? where airportCode = ?"));
    if (!update.isValid())
        return cancelled(db.errorMessage());
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        const QString code = fields.at(0);
        const QString offset = fields.value(1).trimmed();
        if (fields.size() < 2 || !plainNumber.match(offset).hasMatch() || !update.execute({offset.toDouble(), code}))
            return cancelled(code);
        if (yield)
            yield();
    }
    if (!db.commit())
        return cancelled(db.errorMessage());
    return QStringLiteral("GMT offsets updated from file.");
}
