#pragma once

#include "benchprocess.h"
#include "benchutil.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/coderule.h"
#include "data/setup/logschema.h"
#include "windows/reports/reportswindow.h"

#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include <cstdio>
#include <malloc.h>

// What the reports benchmarks share: the report over every flight, the size of a result's text,
// and the growth of this process's memory during a step.
namespace Bench {

// The log the reports benchmarks run on: a generated log of `flights` flights at `path` with the
// look-up indexes the program's start-up gives every log, which the reports' joins use, and an
// application connected to it; nullptr when either failed.
inline std::unique_ptr<Vexa> reportLogApp(const QString &folder, const QString &path, int flights)
{
    std::unique_ptr<Vexa> app = flightLogApp(folder, path, flights);
    if (!app)
        return nullptr;
    require(createLookupIndexes(app->database()), app->database(), "the look-up indexes");
    return app;
}

// A child process's reports window on the log at `database`: connected, opened at `page`, made
// ready by `prepare`, and its list `list` watched by `painted` and painted once, so that the paint
// waited for next is the step's own; nullptr when the log did not open.
template <class Prepare>
std::unique_ptr<Vexa> openReportsPage(const QString &database, int page, ListBox *reportsWindow::*list, Painted &painted,
                                      reportsWindow *&window, Prepare &&prepare)
{
    ChildPrompts *prompts = nullptr;
    std::unique_ptr<Vexa> app = connectedApp(QFileInfo(database).absolutePath(), database, prompts);
    if (!app)
        return nullptr;
    prompts->echo = true;
    window = WindowRegistry::instance<reportsWindow>();
    window->TabPanel1->setCurrentIndex(page);
    prepare(window);
    QWidget *viewport = (window->*list)->viewport();
    viewport->installEventFilter(&painted);
    painted.arm();
    viewport->update();
    painted.wait();
    return app;
}

// The user-selectable report the benchmarks run: these columns over every flight.
inline void chooseReportColumns(reportsWindow *window)
{
    const QStringList headings = {"Flight Date", "Airline Name", "Departure City Name", "Flight Miles"};
    for (int c = 0; c < headings.size(); ++c)
        window->reportList->setHeading(c, headings[c]);
}

// Its total statement, for the shell: the names' joins keep each flight once, so the total needs none.
inline const QString kReportTotal = QStringLiteral("select sum(fltMiles) from flightLog");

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

// Sets the process's peak resident size (VmHWM) back to its present size, so that the peak read
// next is the peak since now.
inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The growth of the process's peak memory while work runs. The heap's free room is given back
// first, so that rows freed by an earlier run cannot hide the growth of this one.
template <class Work>
long peakGrowthKb(Work &&work)
{
    malloc_trim(0);
    const long before = selfStatusKb("VmRSS");
    resetPeak();
    work();
    return selfStatusKb("VmHWM") - before;
}

// The machine's load average over the last minute: the benchmarks share the machine with builds.
inline double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? std::atof(file.readAll().constData()) : 0;
}

// A cold run of the sqlite3 shell, as a user would start it: a fresh process that runs the
// statements with their rows written to `output`. Its whole time from start to end; that time less
// the same process with no statement (the shell's start, the opening of the database and its exit),
// which compares with a step in a process that had started already; the statements' own time by
// its timer (-1 when it gave none); and its peak memory. The output of an earlier run is removed
// first, outside the time: emptying it would be work the user's step does not do.
struct ShellRun
{
    double processMs = 0;
    double workMs = 0;
    double statementMs = -1;
    long peakKb = 0;
};

inline ShellRun coldShell(const QString &database, const QString &output, const QStringList &statements)
{
    const QString start = QStringLiteral(".timer on\n.output '%1'\n").arg(output);
    QString script = start;
    for (const QString &sql : statements)
        script += sql + QStringLiteral(";\n");
    QFile::remove(output);
    const ProcessRun run = runShell(database, script);
    ShellRun shell;
    shell.processMs = run.ms;
    shell.peakKb = run.peakKb;
    // The shell writes its timer to standard output, newer shells to the output file, after each
    // statement's rows.
    QByteArray text = run.out;
    QFile file(output);
    if (file.open(QIODevice::ReadOnly)) {
        file.seek(qMax<qint64>(0, file.size() - 4096));
        text += '\n' + file.readAll();
        file.close();
    }
    for (qsizetype at = text.indexOf("Run Time: real "); at >= 0; at = text.indexOf("Run Time: real ", at + 1))
        shell.statementMs = qMax(0.0, shell.statementMs) + std::atof(text.constData() + at + 15) * 1000;
    QFile::remove(output);
    shell.workMs = run.ms - runShell(database, start).ms;
    return shell;
}

} // namespace Bench
