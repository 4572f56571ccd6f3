#pragma once

#include "benchprocess.h"
#include "benchutil.h"

#include "controls/listbox.h"
#include "data/common/coderule.h"
#include "windows/reports/reportswindow.h"

#include <QFile>

#include <cstdio>
#include <malloc.h>

// What the reports benchmarks share: the report over every flight, the size of a result's text,
// and the growth of this process's memory during a step.
namespace Bench {

// The user-selectable report the benchmarks run: these columns over every flight.
inline void chooseReportColumns(reportsWindow *window)
{
    const QStringList headings = {"Flight Date", "Airline Name", "Departure City Name", "Flight Miles"};
    for (int c = 0; c < headings.size(); ++c)
        window->reportList->setHeading(c, headings[c]);
}

// Its total statement, for the shell.
inline const QString kReportTotal = QStringLiteral("select sum(fltMiles) from flightLog, airlines , airports f  where ")
                                    + CodeRule::equal(QStringLiteral("fltAirline"), QStringLiteral("iataCode"))
                                    + QStringLiteral(" and ")
                                    + CodeRule::equal(QStringLiteral("fromCity"), QStringLiteral("f.airportCode"));

// The bytes of the result's text: every value as SQLite writes it as text.
inline qint64 resultTextBytes(Database &db, const QString &sql)
{
    Query q = db.query(sql);
    qint64 bytes = 0;
    const int columns = q.columnCount();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            bytes += q.utf8(c).size();
    return bytes;
}

// The growth of the process's peak memory while work runs. The heap's free room is given back
// first, so that rows freed by an earlier run cannot hide the growth of this one.
template <class Work>
long peakGrowthKb(Work &&work)
{
    malloc_trim(0);
    const long before = selfStatusKb("VmRSS");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    work();
    return selfStatusKb("VmHWM") - before;
}

// How much more memory SQLite takes at its peak in the shell (its ".stats" figure) when it
// writes the statement's rows to a file than for "select 1": the statement's own working memory.
// The shell's peak resident size cannot tell this: a process spawned from this one starts with
// this one's peak.
inline long shellGrowthKb(const QString &database, const QString &output, const QString &sql)
{
    const auto peak = [&](const QString &statement) -> long {
        runShell(database, QStringLiteral(".stats on\n.output '%1'\n%2;\n").arg(output, statement));
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        file.seek(qMax<qint64>(0, file.size() - 4096));
        const QByteArray tail = file.readAll();
        const qsizetype at = tail.lastIndexOf("Memory Used:");
        const qsizetype max = at < 0 ? -1 : tail.indexOf("(max ", at);
        return max < 0 ? 0 : std::atol(tail.constData() + max + 5) / 1024;
    };
    return peak(sql) - peak(QStringLiteral("select 1"));
}

// The peak growth against the text, then the same without the statement's own working memory
// (its sort, the pages it reads), which the shell has too.
inline void printMemory(int flights, long growthKb, long statementKb, long shellKb, qint64 textBytes)
{
    const auto ratio = [&](long kb) { return textBytes > 0 ? kb * 1024.0 / textBytes : 0.0; };
    std::printf("%-34s %7d flights  peak growth %.1f MB  text %.1f MB  ratio %.2f\n", "memory", flights, growthKb / 1024.0,
                textBytes / 1048576.0, ratio(growthKb));
    std::printf(
        "%-34s %7d flights  the statement stepped alone %.1f MB (SQLite's own in the shell %.1f MB); the rest %.1f MB, ratio "
        "%.2f\n",
        "", flights, statementKb / 1024.0, shellKb / 1024.0, (growthKb - statementKb) / 1024.0, ratio(growthKb - statementKb));
}

} // namespace Bench
