#pragma once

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
    Miles,       // the stored number as text; read back as the flight window stores typed miles: a number as
                 // a number, other text as text, an empty field as 0
    TypedMiles,  // as Miles, but an empty field is read back as empty text, as the window stores it
    ArrivalDate, // the stored text whole; an empty field reads back as field 1
};

struct FieldDescription
{
    QString column;
    FieldForm form = FieldForm::Text;
};

struct TableDescription
{
    QString table;                    // as in SQL and in the reload's question: "airports"
    QString word;                     // "Airports": reload question and messages, refusals, backup errors
    QString explanation;              // of the reload question
    QVector<FieldDescription> fields; // in file order

    // Reading lines: a line with fewer fields than this fails the load; fields missing beyond it
    // read as empty.
    int requiredFields = 0;

    // The test of the first line: its number of fields, the length of field 1 and the fields that
    // must be numbers (0-based). 0 means "no limit" / "no test".
    int firstLineMinFields = 0;
    int firstLineMaxFields = 0;
    bool maxIgnoresTrailingEmpty = false; // empty fields at the end of the first line do not count to the maximum
    int codeMinLength = 0;
    int codeMaxLength = 0;
    QVector<int> numericFields;    // a number, or empty for no number
    int oldFormFields = 0;         // a first line of this many fields is the old form, said once
    bool refusalNamesFile = false; // refusals start with the file's name, not "The file you selected"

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

namespace BackupTables {
const TableDescription &airports();
const TableDescription &airlines();
const TableDescription &aircraft();
const TableDescription &classes();
const TableDescription &flightlog();
} // namespace BackupTables
