#pragma once

#include <QString>

// Codes are shown and stored in capitals. The conversion maps each character to its own capital and
// never to several characters ("ß" stays "ß", where QString::toUpper gives "SS"), so that a code
// typed within its field's limit stays within it.
namespace CodeCase {

QString capitals(const QString &code);

} // namespace CodeCase
