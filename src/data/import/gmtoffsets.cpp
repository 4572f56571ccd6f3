#include "data/import/gmtoffsets.h"

#include "base/database.h"
#include "base/textfile.h"
#include "data/backup/backuptables.h"
#include "data/backup/reloadfile.h"
#include "data/common/changenotice.h"
#include "data/common/coderule.h"
#include "data/common/messagequote.h"
#include "data/import/flightlogimport.h"

#include <QRegularExpression>

namespace {

// The line at fault as the message names it: its code (field 0) where it has one, briefly, and its
// number. A code that is not printable text (a binary file chosen by mistake) is not quoted.
QString lineAtFault(int number, QStringView code)
{
    const QString line = QStringLiteral("line ") + QString::number(number);
    if (code.isEmpty())
        return line;
    const QString quoted = MessageQuote::quoted(code);
    if (!MessageQuote::isPrintable(quoted))
        return line + QStringLiteral(" is not text");
    return quoted + QStringLiteral(" on ") + line;
}

} // namespace

QString updateGmtOffsets(Database &db, ChangeNotice &changes, const QString &path, const std::function<void()> &turn)
{
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // The message names what made the update fail: the line at fault, or the database's reason
    // when the database refused a statement that was fine.
    auto cancelled = [&db](const QString &reason) {
        db.rollback();
        return QStringLiteral("Airports table GMT offset update\n\nError updating table. : ") + reason
               + QStringLiteral("  Changes cancelled.");
    };

    // A file of airports rows passes: its lines are no longer than such a row.
    TextFile::LineReader reader(path);
    readRowsOf(reader, BackupTables::airports(), longestValue(db));
    if (const QString refusal = openChosenFile(path, reader); !refusal.isEmpty())
        return refusal;
    PreparedStatement update =
        db.prepare(QStringLiteral("update airports set GMToffset = ? where ") + CodeRule::equal(QStringLiteral("airportCode")));
    if (!update.isValid())
        return cancelled(db.errorMessage());
    int updated = 0; // airports whose offset a line set
    int lineNumber = 0;
    for (QString line; reader.readLine(line);) {
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        // Fields 0 and 1 only: the further ones are never copied out of the line.
        const QStringView view(line);
        const qsizetype tab = view.indexOf(u'\t');
        const QStringView code = tab < 0 ? view : view.first(tab);
        if (tab < 0)
            return cancelled(lineAtFault(lineNumber, code));
        const qsizetype next = view.indexOf(u'\t', tab + 1);
        const QString offset = view.sliced(tab + 1, (next < 0 ? view.size() : next) - tab - 1).trimmed().toString();
        if (!plainNumber.match(offset).hasMatch())
            return cancelled(lineAtFault(lineNumber, code));
        if (!update.execute({offset.toDouble(), code.toString()}))
            return cancelled(db.errorMessage());
        updated += db.changes();
        if (turn)
            turn();
    }
    if (reader.failed()) {
        db.rollback();
        return readFailure(path, reader);
    }
    if (!db.commit())
        return cancelled(db.errorMessage());
    // A file whose codes name no airport changed nothing.
    if (updated > 0)
        changes.replaceCodes(CodeTable::Airports);
    return QStringLiteral("GMT offsets updated from file.");
}
