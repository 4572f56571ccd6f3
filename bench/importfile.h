#pragma once

#include "base/textfile.h"

#include <QDate>
#include <QStringList>

// A foreign flight log for the import's benchmarks: a header, US dates, city, class and aircraft
// names, 12-hour times, "1,234" miles and ISO arrival dates, field i feeding target i, the dates
// spread over nineteen years. The names are those of the shipped reference data. With sqlDates,
// the dates are written as the flight log stores them ("1990-01-01"), everything else the same:
// the file the shell's reference imports, so that its date index receives the rows in the order
// the flight log's does.
namespace Bench {

inline bool writeImportFile(const QString &path, int count, bool sqlDates = false)
{
    static const char *const cities[] = {"London", "New York",    "Frankfurt", "Sydney", "Tokyo", "Singapore",
                                         "Dubai",  "Los Angeles", "Paris",     "Zurich", "LHR",   "JFK"};
    static const char *const airlines[] = {"BA", "LH", "QF", "SQ", "EK", "AA", "AF", "LX"};
    static const char *const classes[] = {"Economy", "Business", "First", "Y", "J"};
    static const char *const aircraft[] = {"744", "B738", "Airbus A320", "77W", "Boeing 787"};
    TextFile::LineWriter file(path);
    if (!file.open())
        return false;
    file.writeLine(QStringLiteral("Date\tAirline\tFlight\tFrom\tDep sched\tDep\tTo\tArr sched\tArr\tClass\tSeat\tAircraft\tReg\t"
                                  "Category\tRemarks\tMiles\tArrival"));
    const QDate first(1990, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate date = first.addDays(qint64(i) * 6900 / count);
        const QString time = QStringLiteral("%1:%2 %3")
                                 .arg(1 + i % 12)
                                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 2 ? QStringLiteral("PM") : QStringLiteral("AM"));
        const QString dateText =
            sqlDates ? date.toString(Qt::ISODate) : QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
        file.writeLine(QStringList{
            dateText, QString::fromLatin1(airlines[i % 8]), QString::number(100 + i % 900), QString::fromLatin1(cities[i % 12]),
            time, i % 5 ? time : QString(), QString::fromLatin1(cities[(i * 7 + 3) % 12]), time, i % 5 ? time : QString(),
            QString::fromLatin1(classes[i % 5]), QStringLiteral("%1A").arg(10 + i % 40), QString::fromLatin1(aircraft[i % 5]),
            QStringLiteral("G-EUYA"), i % 3 ? QStringLiteral("Business") : QStringLiteral("Holiday"),
            i % 4 == 0 ? QStringLiteral("Window seat, it's quiet") : QString(),
            QStringLiteral("%1,%2").arg(1 + i % 9).arg(i % 1000, 3, 10, QLatin1Char('0')),
            date.addDays(i % 7 == 0 ? 1 : 0).toString(Qt::ISODate)}
                           .join(QLatin1Char('\t')));
    }
    return file.commit();
}

} // namespace Bench
