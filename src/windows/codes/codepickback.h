#pragma once

#include <QString>

// The pick-back's rule for fields that hold a list of codes.
namespace CodePickBack {

// A code appended to a code list: after a "," unless the list is empty or already ends with one.
QString appendCode(const QString &list, const QString &code);

} // namespace CodePickBack
