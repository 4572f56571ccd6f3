#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// The date and time forms shown to the user, all taken from QLocale() (the default locale), and
// the one parser that reads them back.
namespace DateForms {

// "yyyy-MM-dd", the form dates are stored and compared in.
QString sqlDate(const QDate &d);
// The locale's short format, always with a four-digit year ("3/4/2007" in en_US).
QString shortDate(const QDate &d);
// The locale's long format without the weekday, the month name abbreviated and a four-digit
// year ("Mar 4, 2007" in en_US, "4 Mar 2007" in en_GB, "4. März 2007" in de_DE).
QString abbreviatedDate(const QDate &d);
// The locale's long format, as the locale gives it.
QString longDate(const QDate &d);
// The locale's short time format.
QString shortTime(const QTime &t);

// Reads a date written as an SQL date, in the short form with a two- or four-digit year, in the
// abbreviated form, or in the long form with or without the weekday. Blanks around the text are
// ignored, and day and month numbers may have one digit or two. A two-digit year reads as 20yy.
// std::nullopt when nothing fits.
std::optional<QDate> parseDate(const QString &text);
// The same; *twoDigitYear tells whether the year was written with two digits.
std::optional<QDate> parseDate(const QString &text, bool *twoDigitYear);

} // namespace DateForms
