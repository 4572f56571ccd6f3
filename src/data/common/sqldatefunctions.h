#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// Dates and times as typed or read from a file, turned into the forms the flight log stores.
namespace SQLDateFunctions {

// A date typed in the locale's short, abbreviated or long form, or as an SQL date. While today
// is before 2075, a year more than fifteen years after today's is moved back a century unless
// it was written with four digits beginning 19 or 20 ("3/4/45" on a day in 2026 gives 1945,
// "3/4/41" 2041, "3/4/2045" 2045). When the locale forms do not read the text, it is tried once
// more as an SQL date (SQLStringToDate). std::nullopt when nothing reads: never an invented date.
std::optional<QDate> cvtDate(const QString &s, const QDate &today);

// An SQL date "yyyy-mm-dd": three fields joined by "-", month and day of one or two digits, the
// year of four digits or two (read as 20yy). std::nullopt when the text is not one.
std::optional<QDate> SQLStringToDate(const QString &s);

// A time text as read from a file or typed: no time at all (empty, or "NULL" in any letter case),
// a time of day, or a text that is no time of day.
struct TimeReading
{
    enum class Kind { NoTime, Time, Unreadable };
    Kind kind = Kind::NoTime;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool isTime() const { return kind == Kind::Time; }
    // "HH:MM:SS"; with keepSeconds false the seconds are "00".
    QString sqlTime(bool keepSeconds = true) const;
};

// Reads what a time text plainly means. Blanks around it are ignored. The time is an hour of one
// or two digits, ":", two digits of minutes and optionally ":" and two digits of seconds, or four
// digits "HHMM" ("1405"); a morning suffix ("A", "AM", "A.M.") or an afternoon one ("P", "PM",
// "P.M."), in any letter case and with or without a blank before it, may follow. With a morning
// suffix 12 is hour 0 and 1 to 11 stay, any other hour is unreadable; with an afternoon suffix 12
// stays and 0 to 11 gain 12. Anything else, and any time outside 00:00:00 to 23:59:59, is
// Unreadable: no number is ever read loosely out of it.
TimeReading readTime(QStringView s);
// The same for the UTF-8 bytes of a file's field, read in place.
TimeReading readTime(QByteArrayView utf8);

// The import's form of readTime: "HH:MM:00" (seconds dropped) for a time, "NULL" for no time and
// "" for a text that is no time of day, which the caller stores as NULL and reports.
QString timeToSQLTime(const QString &s);

} // namespace SQLDateFunctions
