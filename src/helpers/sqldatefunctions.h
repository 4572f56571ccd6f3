#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates and times as typed or read from a file, turned into the forms the flight log stores.
namespace SQLDateFunctions {

// A date typed in the locale's short, abbreviated or long form, or as an SQL date. While today
// is before 2075, a year more than fifteen years after today's is moved back a century unless
// it was written with four digits beginning 19 or 20 ("3/4/45" on a day in 2026 gives 1945,
// "3/4/41" 2041, "3/4/2045" 2045). When the locale forms do not read the text, it is tried once
// more as an SQL date (SQLStringToDate). std::nullopt when nothing reads: never an invented date.
std::optional<QDate> cvtDate(const QString &s, const QDate &today);
// The same with today from the application's clock (the system date when no application runs).
std::optional<QDate> cvtDate(const QString &s);

// An SQL date "yyyy-mm-dd": three fields joined by "-", month and day of one or two digits, the
// year of four digits or two (read as 20yy). std::nullopt when the text is not one.
std::optional<QDate> SQLStringToDate(const QString &s);

// A time such as "9:05", "21:05:30", "9:05 pm" or "09:05 A.M." as an SQL time "HH:MM:00":
// "NULL" for an empty text or "NULL"; "" for a length other than 4, 5, 7, 8, 10 or 13, for 0 or
// 13 and later with a morning suffix, and for anything that would fall outside 00:00 to 23:59.
// The hour and minutes are read as leading numbers; seconds are dropped.
QString timeToSQLTime(const QString &s);

} // namespace SQLDateFunctions
