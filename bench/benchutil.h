#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

// Helpers shared by the benchmarks: timing a piece of work and the sqlite3 shell doing the same.
namespace Bench {

template <class F>
double millis(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Runs the sqlite3 shell on the database with the given dot-commands and SQL fed on its input.
inline double shellMillis(const QString &database, const QString &script)
{
    return millis([&] {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {database});
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
    });
}

inline void report(const char *what, double ours, double shell)
{
    std::printf("%-40s ours %9.1f ms   sqlite3 %9.1f ms   ratio %.2f\n", what, ours, shell, shell > 0 ? ours / shell : 0.0);
}

} // namespace Bench
