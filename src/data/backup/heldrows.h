#pragma once

#include "data/backup/backuptables.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

class Database;

// What replacing a table's rows keeps of them: the rows the table held and the codes they carried
// (each once, by codeKey), against the rows that replace them and how many of the held codes
// those carry, counted until half of them are found (exact whenever losesCodes). A replacement
// that leaves fewer rows, or fewer than half of the codes, as a file of another table would, goes
// ahead only once the user has said so.
struct ReplaceCounts
{
    qint64 fileRows = 0; // the rows that replace them
    qint64 heldRows = 0;
    qint64 heldCodes = 0;
    qint64 keptCodes = 0;
    bool losesRows() const { return fileRows < heldRows; }
    bool losesCodes() const { return 2 * keptCodes < heldCodes; }
    bool asksFirst() const { return losesRows() || losesCodes(); }
};

// The rows a table holds, read before they are replaced, and then the rows that replace them,
// counted as each goes in.
class HeldRows
{
public:
    // Reads the rows of source, the table itself or the one that holds its rows (re-creation sets
    // them aside): how many, and the codes they carry. False when the database refused the look-up
    // (it says why).
    bool read(Database &db, const TableDescription &table, const QString &source);
    // Whether the code of the next row counts: while fewer than half of the held codes are found.
    bool looksForCodes() const { return m_counts.losesCodes(); }
    // Counts a row that replaces them, carrying code (its code field as stored; empty when it has
    // none or looksForCodes() was false).
    void countRow(QByteArrayView code = {});
    const ReplaceCounts &counts() const { return m_counts; }

private:
    const TableDescription *m_table = nullptr;
    QSet<QByteArray> m_codes; // the held codes not yet found
    ReplaceCounts m_counts;
};

// The question asked before such a replacement: what the file brings (fileHolds, such as
// "Flights.txt holds 3 rows"), how many rows the table holds where it holds more, and how many of
// its codes are among the new rows where few are; then "Replace them?".
QString replaceQuestion(const QString &fileHolds, const TableDescription &table, const ReplaceCounts &counts);
