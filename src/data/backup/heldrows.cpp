/*
 * Counts what a table holds before its rows are replaced, tallies the replacing rows against that,
 * and builds the question asked when rows or codes would be lost. read must come before countRow,
 * because it sets the table that countRow keys codes by and fills the set of held codes. countRow
 * removes each code it finds from that set, so a code found twice counts once.
 */
#include "data/backup/heldrows.h"

#include "base/database.h"
#include "data/common/counted.h"

#include <QLocale>

bool HeldRows::read(Database &db, const TableDescription &table, const QString &source)
{
    m_table = &table;
    m_codes.clear();
    m_counts = ReplaceCounts();
    Query count = db.query(QStringLiteral("select count(*) from ") + source);
    // A count query that yields no row, or fails while stepping, fails the read.
    if (!count.isValid() || !count.next() || !count.ok())
        return false;
    m_counts.heldRows = count.integer(0);
    if (table.codeField < 0)
        return true;
    Query rows = db.query(QStringLiteral("select distinct %1 from %2").arg(table.fields.at(table.codeField).column, source));
    if (!rows.isValid())
        return false;
    while (rows.next())
        if (QByteArray key = codeKey(table, rows.utf8(0)); !key.isEmpty())
            m_codes.insert(key);
    if (!rows.ok())
        return false;
    m_counts.heldCodes = m_codes.size();
    return true;
}

void HeldRows::countRow(QByteArrayView code)
{
    ++m_counts.fileRows;
    if (!code.isEmpty() && looksForCodes() && m_codes.remove(codeKey(*m_table, code)))
        ++m_counts.keptCodes;
}

QString replaceQuestion(const QString &fileHolds, const TableDescription &table, const ReplaceCounts &counts)
{
    QString question = fileHolds;
    // With 3 file rows and 5 held rows, losesRows holds and the held count is added.
    if (counts.losesRows())
        question += QStringLiteral("; the %1 table holds %2").arg(table.table, QLocale().toString(counts.heldRows));
    if (counts.losesCodes())
        question += QStringLiteral("; %1 of the %2 stored %3 among them")
                        .arg(QLocale().toString(counts.keptCodes),
                             counted(counts.heldCodes, table.codeWord, table.codeWord + QLatin1Char('s')),
                             counts.heldCodes == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    return question + QStringLiteral(". Replace them?");
}
