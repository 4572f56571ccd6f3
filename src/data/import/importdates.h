#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The dates of an imported flight log line: the import's own date reader and its century and
// range rules, which differ from those of the flight window.
namespace ImportDates {

// A date in one of the locale's forms (a two-digit year reads as 20yy), else an SQL date
// "yyyy-mm-dd" of exactly ten characters with year 1 to 2999, month 1 to 12 and a day that exists
// in that month. std::nullopt for anything else. *twoDigitYear, when given, says whether the year
// was written with two digits.
std::optional<QDate> cvtDate(const QString &text, bool *twoDigitYear = nullptr);

// A year written with two digits that reads more than one after the current year loses a century;
// month and day stay. A year written in full is kept as written.
QDate applyCentury(const QDate &date, int currentYear);

// The years a flight may have: 1920 up to and including the current year.
bool accepted(const QDate &date, int currentYear);

// The common numeric forms read by hand, without the locale's parser: an SQL date
// ("yyyy-m-d" with one- or two-digit month and day), or the locale's short form with a four-digit
// year when that form is all numbers (digits 0-9) with fixed text between them. A date it gives is
// always the one cvtDate gives for the same text, and *twoDigitYear what cvtDate says of it;
// std::nullopt means "ask cvtDate".
class QuickDates
{
public:
    QuickDates(); // the form of the default locale
    std::optional<QDate> read(QByteArrayView utf8, bool *twoDigitYear = nullptr) const;

private:
    struct Part
    {
        char field = 0;     // 'd', 'M' or 'y'; 0 for fixed text
        QByteArray literal; // the fixed text, as UTF-8
    };
    std::vector<Part> m_shortForm; // empty when the locale's short form is not all numbers
};

// cvtDate and the century and range rules of one run, with a memory: each distinct text is read
// once (a flight log repeats its dates).
class DateReader
{
public:
    explicit DateReader(int currentYear) : m_currentYear(currentYear) {}

    struct Date
    {
        bool read = false; // the text is a date
        // Within the years a flight may have, after the century rule when the year was written
        // with two digits.
        bool accepted = false;
        QByteArray sql; // its SQL form when accepted
    };
    const Date &read(QByteArrayView utf8);

private:
    const Date &remember(QHash<QByteArray, Date>::const_iterator entry);

    int m_currentYear;
    QuickDates m_quick;
    QHash<QByteArray, Date> m_read;
    Date m_scratch;
    // The entry read or added last (valid until the next insert, which replaces it): a log's
    // consecutive lines often share their date, which then needs no hash.
    const QByteArray *m_lastKey = nullptr;
    const Date *m_last = nullptr;
};

// The departure date of a line: the SQL date to store, or std::nullopt when the line is to be
// skipped. Problems go to log as messages (without the line number).
std::optional<QByteArray> departureDate(DateReader &dates, QByteArrayView field, QStringList &log);

// The arrival date: the field's date, or the departure date when the target is not imported, the
// field is empty, or its date cannot be read or is out of range (the last two logged).
QByteArray arrivalDate(DateReader &dates, bool checked, QByteArrayView field, const QByteArray &departure, QStringList &log);

} // namespace ImportDates
