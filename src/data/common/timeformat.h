#pragma once

#include <QString>
#include <QTime>

// "12" when the system's short time form ends in an AM/PM marker (its last character, upper-cased,
// is one of "M", ".", "A", "P"), otherwise "24", for the short form of the time now.
QString defaultTimeFormat(const QTime &now);
