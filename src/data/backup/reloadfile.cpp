/*
 * Checks a backup file picked for a table's reload before anything is written, then hands it to
 * the table replacement. readRowsOf bounds the reader by longestLine, so reading a longer line
 * fails. The constructor sets that bound, opens the file, skips the lines that hold no row, and
 * judges the first line that does with checkFirstLine: field counts first, then fitsRow.
 * replaceRows passes the reader, that line and its line number to replaceTableRowsApart, once
 * only, and only when the status is Ready.
 */
#include "data/backup/reloadfile.h"

#include "base/database.h"
#include "base/tabtext.h"

#include <QFileInfo>

#include <sqlite3.h>

FirstLine checkFirstLine(const TableDescription &table, QByteArrayView line)
{
    TabText::FieldViews fields;
    TabText::splitFields(line, fields);
    const qsizetype count = fields.size();
    // Trailing empty fields are dropped only for the maximum, and only when
    // maxIgnoresTrailingEmpty is set: with fields "a", "b", "", "" and a maximum of 2, counted is
    // 2 and the line passes, while without the flag 4 > 2 gives WrongCount.
    qsizetype counted = count;
    if (table.maxIgnoresTrailingEmpty)
        while (counted > 0 && fields.at(counted - 1).isEmpty())
            --counted;
    // The minimum is checked against every field; a firstLineMaxFields of zero or less sets no
    // upper bound.
    if (count < table.firstLineMinFields || (table.firstLineMaxFields > 0 && counted > table.firstLineMaxFields))
        return FirstLine::WrongCount;
    return fitsRow(table, fields) ? FirstLine::Fits : FirstLine::NotProper;
}

qint64 longestLine(const TableDescription &table, qint64 longestValue)
{
    constexpr qint64 kWrittenLonger = 32;
    // Example: 5 fields with longestValue 1000000 give 1000000 + 5 * 33 = 1000165 bytes.
    return longestValue + table.fields.size() * (kWrittenLonger + 1);
}

qint64 longestValue(const Database &db)
{
    // A new value of -1 reads the current limit without changing it.
    return sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, -1);
}

void readRowsOf(TextFile::LineReader &reader, const TableDescription &table, qint64 longestValue, LineSeparators lineSeparators)
{
    // An empty separator means U+2028 is counted as its bytes, like any other character.
    reader.setLongestLine(longestLine(table, longestValue),
                          QStringLiteral("Line %1 is longer than any row of the ") + table.table
                              + QStringLiteral(" table can be."),
                          lineSeparators == LineSeparators::AsLineEnds ? TabText::kLineSeparator.toByteArray() : QByteArray());
}

ReloadFile::ReloadFile(const TableDescription &table, const QString &path, const Database &db) : m_table(table), m_reader(path)
{
    // The bound is set before the file is opened, so the first lines read are bounded as well.
    readRowsOf(m_reader, table, longestValue(db), LineSeparators::AsLineEnds);
    if (!QFileInfo::exists(path)) {
        m_status = Missing;
        return;
    }
    if (!m_reader.open(&m_error)) {
        m_status = Unreadable;
        return;
    }
    // Lines of empty fields hold no row; the first line tested is the first that does.
    bool found = false;
    while (!found && m_reader.readBytes(m_first)) {
        // Skipped lines are counted too, so that line numbers given later match the file.
        ++m_firstLineNumber;
        found = !holdsNoRow(m_first);
    }
    // A read that fails, such as a line over the bound, also ends the loop, so failure is checked
    // before found.
    if (m_reader.failed()) {
        m_status = Unreadable;
        m_error = m_reader.errorString();
        return;
    }
    // With no line holding a row, the status stays Ready with m_first empty, and fillTable gives
    // EmptyFile when the table held rows.
    if (!found) {
        m_first.clear();
        return;
    }
    switch (checkFirstLine(table, m_first)) {
    case FirstLine::Fits:
        break;
    case FirstLine::WrongCount:
        m_status = WrongCount;
        break;
    case FirstLine::NotProper:
        m_status = NotProper;
        break;
    }
}

bool ReloadFile::isOldForm() const
{
    // A file whose first line has exactly oldFormFields fields (tabs plus one) is in the old form;
    // an oldFormFields of zero means the table has no old form.
    return m_status == Ready && !m_first.isEmpty() && m_table.oldFormFields > 0
           && m_first.count('\t') + 1 == m_table.oldFormFields;
}

TableReplacement ReloadFile::replaceRows(Database &db, ChangeNotice &changes, const QString &heldIn,
                                         const std::function<void()> &turn)
{
    if (m_status != Ready || m_replaced) {
        ReplaceOutcome refused;
        refused.result = ReplaceOutcome::ReadFailed;
        refused.error = m_error;
        return TableReplacement(refused);
    }
    // Set before the replacement because it reads the reader on, so a second run would start
    // partway through the file.
    m_replaced = true;
    // Rows the caller holds pending (a re-creation's table set aside and created anew, a first run's
    // tables) are seen on its own connection only: the replacement then goes on there, inside them,
    // as mayRunApart says.
    return replaceTableRowsApart(db, changes, m_table, m_reader, m_first, m_firstLineNumber, heldIn, turn);
}
