#pragma once

#include "app/vexa.h"
#include "flightloggen.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char **environ;

// Cold-process measurements for the bulk-operation benchmarks: each side (Vexa's step and the
// sqlite3 shell doing the same work) runs as a fresh process, timed from its start to its end,
// with its peak resident memory taken from the kernel.
namespace Bench {

// What the program writes to its standard output when its list first shows rows, and when the
// list it quits after has been painted (see controls/exitafterpaint.h); what the smallest Qt Widgets
// program (hellowidgets) writes once its window has been painted.
inline constexpr char kRowsPainted[] = "rows painted\n";
inline constexpr char kListPainted[] = "list painted\n";
inline constexpr char kWindowPainted[] = "window painted\n";

struct ProcessRun
{
    double ms = 0;
    // When the process wrote kRowsPainted, kListPainted and kWindowPainted, in ms from its start; -1
    // when it did not.
    double rowsPaintedMs = -1;
    double listPaintedMs = -1;
    double windowPaintedMs = -1;
    long peakKb = 0;
    int status = -1;
    QByteArray out;
};

// Runs a program as runProcess does; its peak memory is read from peakFile when one is given,
// else taken from the kernel's figure for the process.
inline ProcessRun runProcessAs(const QString &program, const QStringList &args, const QByteArray &input, const QString &peakFile)
{
    ProcessRun run;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QList<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString &a : args)
        argBytes << QFile::encodeName(a);
    QVector<char *> argv;
    for (QByteArray &a : argBytes)
        argv << a.data();
    argv << nullptr;

    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        return run;
    }
    if (!input.isEmpty() && write(in[1], input.constData(), size_t(input.size())) < 0)
        std::perror("write");
    close(in[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
        run.out.append(buffer, got);
        for (auto [line, ms] : {std::pair{kRowsPainted, &run.rowsPaintedMs}, std::pair{kListPainted, &run.listPaintedMs},
                                std::pair{kWindowPainted, &run.windowPaintedMs}})
            if (*ms < 0 && run.out.contains(line))
                *ms = timer.nsecsElapsed() / 1e6;
    }
    close(out[0]);
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    run.ms = timer.nsecsElapsed() / 1e6;
    run.peakKb = usage.ru_maxrss;
    if (!peakFile.isEmpty()) {
        QFile peak(peakFile);
        run.peakKb = peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toLong() : 0;
        peak.close();
        peak.remove();
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs a program to its end with `input` on its standard input and its standard output captured.
// Its peak memory is its own: it is started through peakrun, where the benchmark has it.
inline ProcessRun runProcess(const QString &program, const QStringList &args, const QByteArray &input = {})
{
#ifdef VEXA_PEAK_RUN
    const QString peakFile = QStringLiteral("%1/vexa-bench-peak-%2.txt").arg(QDir::tempPath()).arg(getpid());
    QStringList peakArgs{peakFile, program};
    peakArgs += args;
    return runProcessAs(QStringLiteral(VEXA_PEAK_RUN), peakArgs, input, peakFile);
#else
    return runProcessAs(program, args, input, QString());
#endif
}

// Reads a file through, so that the process timed next finds it in the page cache whichever ran
// before it: a cache emptied meanwhile (by other work on the machine) would otherwise charge its
// reads to whichever program comes first in a round.
inline void readThrough(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) > 0) {
    }
}

// The state every timed start-up begins in, whichever process ran before it: the log in the page
// cache, and no page that an earlier run wrote (a shell's tens of MB of rows) still waiting to be
// written back, whose writing would otherwise land in the next run.
inline void settle(const QString &database)
{
    readThrough(database);
    ::sync();
}

// The sqlite3 shell on a database with a script on its input.
inline ProcessRun runShell(const QString &database, const QString &script)
{
    return runProcess(QStringLiteral("sqlite3"), {database}, script.toUtf8());
}

// The shell's work on `script`: its run, its time less that of the same process given `start`
// alone (the shell's start, the opening of the database and its exit), so that it compares with a
// step inside a process that had started already; the status is not 0 when either run failed.
inline ProcessRun shellWork(const QString &database, const QString &script, const QString &start)
{
    ProcessRun full = runShell(database, script);
    const ProcessRun empty = runShell(database, start);
    full.ms -= empty.ms;
    if (empty.status != 0)
        full.status = empty.status;
    return full;
}

inline double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A figure of this process from /proc/self/status ("VmRSS", "VmHWM"), in kB.
inline long selfStatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return std::atol(line.constData() + std::strlen(key) + 1);
    return 0;
}

// Prompts for a child process: every question "Yes", every file dialog the given file, the last
// message kept.
class ChildPrompts : public QuietPrompts
{
public:
    QString saveFile(const QString &, const QString &) override { return file; }
};

// An application object over an existing database, connected without the start-up.
inline std::unique_ptr<Vexa> connectedApp(const QString &folder, const QString &database, ChildPrompts *&prompts)
{
    auto owned = std::make_unique<ChildPrompts>();
    owned->answer = QStringLiteral("Yes");
    prompts = owned.get();
    auto app = std::make_unique<Vexa>(folder, std::move(owned), std::make_unique<Clock>());
    app->database().setDatabaseFile(database);
    if (!app->database().connect()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(database));
        return nullptr;
    }
    return app;
}

// The statement's own time as the shell's timer (".timer on") gives it, its rows written to the
// output file; -1 when the shell gave no time.
inline double shellStatementMs(const QString &database, const QString &output, const QString &sql)
{
    const ProcessRun run = runShell(database, QStringLiteral(".timer on\n.output '%1'\n%2;\n").arg(output, sql));
    QByteArray text = run.out;
    QFile file(output);
    if (file.open(QIODevice::ReadOnly)) {
        file.seek(qMax<qint64>(0, file.size() - 200));
        text += file.readAll();
    }
    const qsizetype at = text.indexOf("Run Time: real ");
    return at < 0 ? -1 : std::atof(text.constData() + at + 15) * 1000;
}

// A generated flight log of `flights` flights at `path` and an application connected to it,
// with its prompts writing their messages to stderr; nullptr when either failed.
inline std::unique_ptr<Vexa> flightLogApp(const QString &folder, const QString &path, int flights)
{
    if (!makeFlightLog(path, flights))
        return nullptr;
    ChildPrompts *prompts = nullptr;
    std::unique_ptr<Vexa> app = connectedApp(folder, path, prompts);
    if (app)
        prompts->echo = true;
    return app;
}

// The flight counts named on the command line (20,000, 100,000 and 500,000 by default) and the
// number of runs of each measurement (VEXA_BENCH_RUNS, 3 by default, 1 at least).
inline QList<int> flightCounts(const QStringList &args)
{
    QList<int> sizes;
    for (const QString &a : args)
        sizes << a.toInt();
    return sizes.isEmpty() ? QList<int>{20000, 100000, 500000} : sizes;
}

inline int runCount()
{
    return qEnvironmentVariableIsSet("VEXA_BENCH_RUNS") ? std::max(1, qEnvironmentVariableIntValue("VEXA_BENCH_RUNS")) : 3;
}

inline void printRatio(const char *what, int flights, double ours, double shell)
{
    std::printf("%-34s %7d flights  ours %8.1f ms  sqlite3 %8.1f ms  ratio %.2f\n", what, flights, ours, shell,
                shell > 0 ? ours / shell : 0.0);
}

// The argument that starts this program again as a child process (runChild).
inline constexpr char kChildArgument[] = "--child";

// Runs this program again, as runProcess does, with kChildArgument and the child's arguments.
inline ProcessRun runChild(const QStringList &args, const QByteArray &input = {})
{
    return runProcess(QCoreApplication::applicationFilePath(), QStringList{QLatin1String(kChildArgument)} + args, input);
}

// A benchmark's main: the application, then measure(application, the flight counts on the command
// line, the runs of each measurement), whose result is the program's status.
template <class Measure>
int benchMain(int argc, char *argv[], Measure &&measure)
{
    Application application(argc, argv);
    return measure(application, flightCounts(application.arguments().mid(1)), runCount());
}

// The same for a benchmark whose side runs in child processes: started by runChild, the program
// returns child(the arguments given to runChild) instead.
template <class Measure, class Child>
int benchMain(int argc, char *argv[], Measure &&measure, Child &&child)
{
    Application application(argc, argv);
    const QStringList args = application.arguments();
    if (args.value(1) == QLatin1String(kChildArgument))
        return child(args.mid(2));
    return measure(application, flightCounts(args.mid(1)), runCount());
}

// The text lengths named on the command line of the long-text benchmarks; empty when none is named.
inline QList<qsizetype> textSizes(const QStringList &args)
{
    QList<qsizetype> sizes;
    for (const QString &a : args)
        sizes << a.toLongLong();
    return sizes;
}

} // namespace Bench
