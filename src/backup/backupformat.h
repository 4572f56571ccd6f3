#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

// The line format of a table backup file: one row per line, fields joined by one tab, nothing
// quoted. A tab inside a value is written as a blank and a line end as U+2028, which the reload
// turns back into "\n", so that every value stays on its own line and in its own field.
namespace BackupFormat {

// The number masks of the backup files.
inline const QString kCoordinateMask = QStringLiteral("-##0.000000"); // latitude, longitude
inline const QString kOffsetMask = QStringLiteral("-#0.000");         // GMT offset
inline const QString kTicketMask = QStringLiteral("000;;");           // airline ticket code

// Separates the city from the airport in the name field of older airport files ("City: Airport").
inline constexpr QByteArrayView kNameSeparator(": ");
// The airport name a name field holds: the rest of a field that begins with ": " (how a backup writes
// a name that holds ": "), else the piece after the first ": " up to the next, else the whole field.
QByteArrayView airportName(QByteArrayView field);

// The fields of a file line's UTF-8 bytes, as views of them (no U+2028 read back).
using FieldViews = QVarLengthArray<QByteArrayView, 24>;
void splitFields(QByteArrayView line, FieldViews &fields);

// The start of a field that holds a number, as text: enough for Val() however long the field is.
QString numberHead(QByteArrayView field);

// The value as it may stand in a field: tabs as blanks, line ends (LF, CRLF, CR) as U+2028.
QString escapeValue(const QString &value);
// The fields of a file line, with each U+2028 read back as "\n".
QStringList splitLine(const QString &line);
// The fields escaped and joined with tabs.
QString joinFields(const QStringList &fields);

// A stored value taken as a number: NULL, empty text and text that is no number give 0; text
// gives its leading number.
double number(const QVariant &stored);
// A stored number as text: digits with "." before any fraction; NULL gives "".
QString numberText(const QVariant &stored);
// True when the whole text, blanks around it aside, is a finite number.
bool isNumeric(const QString &text);

} // namespace BackupFormat
