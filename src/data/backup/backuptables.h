#pragma once

#include "base/tabtext.h"

#include <QString>
#include <QVector>

// How each of the five backed-up tables looks in its backup file, and what its backup and its
// reload say. The backup, the reload and the line reading all work from these descriptions.

// How a field is written to a backup file and read back from it.
enum class FieldForm {
    Text,        // the stored text; read back as it stands
    AirportName, // text, with ": " put in front when it holds ": "; read back as the rest of a field
                 // that begins with ": ", else as the piece after the first ": " (up to the next), if any
    Coordinate,  // number with "-##0.000000", NULL as an empty field; read back rounded to it, empty as NULL
    Offset,      // number with "-#0.000", NULL as an empty field; read back rounded to it, empty as NULL
    TicketCode,  // a stored number with "000;;", stored text as it stands; read back as text
    Time,        // the stored time, "NULL" for none; read back as "HH:MM:SS", NULL for no time
    FlightDate,  // the first 10 characters of the stored text; read back as text
    Miles,       // the stored number as text; read back as a number (data/flights/milescount.h)
    ArrivalDate, // the stored text whole; an empty field reads back as field 1
};

struct FieldDescription
{
    QString column;
    FieldForm form = FieldForm::Text;
    // The length of the field's text on every line, in UTF-16 units as the windows count it
    // (0: no limit): what the windows store for a code.
    int minLength = 0;
    int maxLength = 0;
};

struct TableDescription
{
    QString table;                    // as in SQL and in the reload's question: "airports"
    QString word;                     // "Airports": reload question and messages, refusals, backup errors
    QString explanation;              // of the reload question
    QVector<FieldDescription> fields; // in file order
    // The field that holds a row's code (-1: none) and what one such code is called ("class code"):
    // a reload asks before a file that carries few of the codes the table holds replaces its rows.
    int codeField = -1;
    QString codeWord;

    // Every line: a line with fewer fields than this holds no row; fields missing beyond it read
    // as empty. The fields' lengths and numbers are held to the same rule (fitsRow).
    int requiredFields = 0;
    int maxFields = 0;          // 0: a line may hold more fields than are read, the rest ignored
    QVector<int> numericFields; // 0-based: a number, or empty for no number

    // The first line alone, which tells the tables' files apart: its number of fields.
    // 0 means "no limit".
    int firstLineMinFields = 0;
    int firstLineMaxFields = 0;
    bool maxIgnoresTrailingEmpty = false; // empty fields at the end of the first line do not count to the maximum
    int oldFormFields = 0;                // a first line of this many fields is the old form, said once
    bool refusalNamesFile = false;        // refusals start with the file's name, not "The file you selected"
    // The table whose files this table's reload leaves alone: a file every line of which is a row
    // of that table (fitsRow) is that table's file, whatever its lines hold for this one. The
    // aircraft reload leaves three-field files of short codes to the classes.
    const TableDescription &(*yieldsTo)() = nullptr;

    // The load error names this many of the line's values, each after failureSeparator
    // (leading) or between them.
    int failureFields = 3;
    QString failureSeparator = QStringLiteral(" ");
    bool failureSeparatorLeads = false;

    bool refreshesFlightWindow = false;

    // Backup.
    QString backupPrefix; // default file name: prefix, SQL date, ".txt"
    QString backupQuery;
    QString backupWord; // first line of the completion message
    bool backupWaitCursor = true;
};

// True when the fields of a line make a row of the table: the one rule for every line of a file.
bool fitsRow(const TableDescription &table, const TabText::FieldViews &fields);
// True when a line holds no row: every field of it is empty (an empty line, or tabs alone). A file
// of such lines holds no row, like an empty file.
bool holdsNoRow(QByteArrayView line);
// A row's code as a file field or a stored value gives it, as the code rule compares codes (ASCII
// letters in capitals); a flight's date cut to the 10 characters a backup writes. Empty: no code.
QByteArray codeKey(const TableDescription &table, QByteArrayView value);

namespace BackupTables {
const TableDescription &airports();
const TableDescription &airlines();
const TableDescription &aircraft();
const TableDescription &classes();
const TableDescription &flightlog();
} // namespace BackupTables
