#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

// What a table backup file's fields hold beyond the tab-delimited text (base/tabtext.h): the
// number masks, the airport name field and the reading of numbers.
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

// The start of a field that holds a number, as text: enough for Val() however long the field is.
QString numberHead(QByteArrayView field);

// A stored value taken as a number: NULL, empty text and text that is no number give 0; text
// gives its leading number.
double number(const QVariant &stored);
// A stored number as text: digits with "." before any fraction; NULL gives "".
QString numberText(const QVariant &stored);
// True when the whole text, blanks around it aside, is a finite number.
bool isNumeric(const QString &text);
// isNumeric of the field's numberHead, with no text built for a plain decimal.
bool isNumericField(QByteArrayView field);
// What a field stores under a number mask whose decimals are all "0" (kCoordinateMask, kOffsetMask):
// Val(Format(Val(numberHead(field)), mask)), with no text built for a plain decimal of no more
// decimals than the mask shows.
double maskedNumber(QByteArrayView field, const QString &mask);

// How many bytes the first `count` characters of stored text take: a character starts at every
// byte that does not continue a UTF-8 sequence, so that valid UTF-8 is cut between characters
// and any other byte counts as one.
qsizetype characterBytes(QByteArrayView bytes, qsizetype count);

} // namespace BackupFormat
