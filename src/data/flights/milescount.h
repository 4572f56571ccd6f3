#pragma once

#include <QByteArrayView>
#include <QVariant>

// A mile count (flown or frequent-flyer miles) read from a field of a file, as the flight log
// stores it: a number. Commas group digits and are dropped ("1,234" is 1234); then the number
// the text begins with counts ("12abc" is 12, "407.5" is 407.5); an empty field, and text that
// begins with no number, give 0. The flight-log reload and the import read miles alike.
namespace MilesCount {

double read(QByteArrayView utf8);

// The count as the miles columns store it: an integer when it is whole, else a double.
QVariant value(QByteArrayView utf8);

// The flown miles of a distance as the flight form shows them and the flight log stores them: the
// nearest whole number (halves away from zero, as the form's format rounds).
qint64 flown(double distance);

} // namespace MilesCount
