#pragma once

#include "data/common/changenotice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One column of a code table: what its editor field takes, what Save asks of it and writes, and
// what the table's reload holds each line's value to.
struct CodeColumn
{
    // How the editor treats the letters of the column's values.
    enum class Letters {
        AsTyped,
        // Put in capitals when its field is left.
        Capitals,
        // A code that is looked up by: rid of apostrophes and put in capitals when its field is left
        // and again at Save, keeping the loaded record's code as stored when typed in another case.
        KeyCode,
    };

    QString name;          // as the schema creates it
    int maxLength = 0;     // what the user can type into the field, in UTF-16 units; 0: no limit
    bool required = false; // Save refuses the record while the field is empty
    Letters letters = Letters::AsTyped;
    bool code = false; // a code: the look-up's "is" compares it by the code rule
    // One row per code: the code names one record, as flights and reports look it up. A code typed
    // over a stored record's is refused while another row holds it (under the code rule); empty
    // codes are no codes, and a new record (Add) may still repeat one.
    bool oneRow = false;
    bool number = false; // stored as a number (NULL when empty); text that is none stays text
    // The reload holds every line's value to the column: its length (at least one character when
    // the column is required), or a number when it is one. The rule tells the tables' files apart.
    bool heldOnReload = false;
    bool added = true;   // a new record's value is written
    bool changed = true; // a stored record's value is rewritten; false: it keeps the stored one
    // How the editor labels the field of a limited column, for the message that refuses a value
    // longer than the column allows.
    QString label = {};
    // How the questions and messages name a value of a one-row code column ("IATA code").
    QString words = {};
};

// What the program knows of a code table: its SQL name, its columns, the column that holds the
// code, and the look-up's SELECT. The code windows, their writes, the look-up, the backup and the
// reload all work from it.
struct CodeTableInfo
{
    CodeTable table;
    QString name;
    // In the order of the editor, which is the order of the record it loads by rowid (which every
    // change and deletion of that record compares).
    QList<CodeColumn> columns;
    QString codeColumn;
    // The look-up's SELECT up to and with its " where ", and the 1-based place of the rowid among
    // its columns (each row's key).
    QString lookupSelect;
    int keyPosition = 0;
    // Save and Delete act on every row stored with the code typed, not on the loaded record alone.
    bool everyRowOfCode = false;

    QStringList recordColumns = {}; // the columns' names, in their order

    // The column of that name (the case ignored); none when the table has no such column.
    const CodeColumn *column(const QString &name) const;
};

const CodeTableInfo &codeTableInfo(CodeTable table);

// Every code table's description, in the order of CodeTable.
const QList<CodeTable> &codeTables();

// A value typed into the column's field as it is stored: a number column's text as its number,
// NULL when empty; other columns' text as it stands.
QVariant storedValue(const CodeColumn &column, const QString &text);
