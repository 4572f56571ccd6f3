#pragma once

#include "base/records.h"

#include <QString>

// Time values between the database, the SQL text and the screen.
namespace databaseFieldExtensions {

// An SQL time as an SQL value: "" or "NULL" (any case) give the keyword NULL, anything else a
// quoted literal with its single quotes doubled.
QString timeQuote(const QString &s);

// The field as written to a backup file: "NULL" for a NULL field, else its text as stored.
QString timeValue(const DatabaseField &f);

// The field as shown in a list: "" for a NULL field, else its first five characters ("HH:MM").
QString timeFormatted(const DatabaseField &f);

} // namespace databaseFieldExtensions
