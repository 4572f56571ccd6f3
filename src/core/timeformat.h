#pragma once

#include <QString>

// "12" when the system's short time form ends in an AM/PM marker (its last character, upper-cased,
// is one of "M", ".", "A", "P"), otherwise "24". Reads the current time from App()->clock() when an
// application object exists.
QString defaultTimeFormat();
