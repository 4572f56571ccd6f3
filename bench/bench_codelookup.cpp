// The airport window on the shipped airports, with the look-up indexes the program's start-up
// gives every log: Lookup with the opening settings and a Shift-heading re-sort, each to the first
// row painted, against the sqlite3 shell's own timer for the statement the window ran (its rows
// written to a file), in the same run: a step in a running window against the same statement's work
// in SQLite. The whole shell process, its start included, is printed beside it.

#include "benchutil.h"

#include "app/vexa.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/setup/logschema.h"
#include "windows/codes/airportwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 9;

// Stops the clock at the first paint of the list's rows after it was started.
class FirstPaint : public QObject
{
public:
    QElapsedTimer clock;
    double paintedAt = -1;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0 && clock.isValid())
            paintedAt = clock.nsecsElapsed() / 1e6;
        return QObject::eventFilter(watched, event);
    }
    template <class F>
    double time(F &&work)
    {
        paintedAt = -1;
        clock.start();
        work();
        while (paintedAt < 0)
            QCoreApplication::processEvents();
        return paintedAt;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The shell runs the statement into a file with its timer on; returns the whole run's time and
// sets the statement's own time (the timer's "real" seconds) when the shell reported it.
double shellRun(const QString &database, const QString &output, const QString &sql, double *statementMs)
{
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {database});
    shell.write(QStringLiteral(".timer on\n.output '%1'\n%2\n").arg(output, sql).toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const double whole = timer.nsecsElapsed() / 1e6;
    QFile file(output);
    QString text = QString::fromUtf8(shell.readAllStandardOutput());
    if (file.open(QIODevice::ReadOnly))
        text += QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(text);
    *statementMs = m.hasMatch() ? m.captured(1).toDouble() * 1000 : -1;
    return whole;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QString path = application.databasePath();
    if (!Bench::createDatabase(path))
        return 1;

    auto prompts = std::make_unique<Bench::QuietPrompts>();
    prompts->answer = QStringLiteral("Yes");
    prompts->file = QDir(QStringLiteral(VEXA_DATA_DIR)).filePath(QStringLiteral("Airports.txt"));
    Vexa vexa(application.dir.path(), std::move(prompts), std::make_unique<Clock>());
    vexa.database().setDatabaseFile(path);
    if (!vexa.database().connect())
        return 1;
    vexa.loadAirports();
    Bench::require(createLookupIndexes(vexa.database()), vexa.database(), "the look-up indexes");
    const Bench::LastSelect last(vexa.database().handle());
    auto count = vexa.database().select(QStringLiteral("select count(*) from airports"));
    const int airports = count ? count->idxField(1).stringValue().toInt() : 0;

    airportWindow *window = WindowRegistry::instance<airportWindow>();
    FirstPaint paint;
    window->cityLookupResults->viewport()->installEventFilter(&paint);
    window->pushLookup(); // fonts and the list's first layout
    QCoreApplication::processEvents();
    if (window->cityLookupResults->listCount() != airports) {
        std::fprintf(stderr, "the window listed %d of %d airports\n", window->cityLookupResults->listCount(), airports);
        return 1;
    }

    std::vector<double> lookup, resort;
    QString lookupSql, resortSql;
    for (int run = 0; run < kRuns; ++run) {
        lookup.push_back(paint.time([&] { window->pushLookup(); }));
        lookupSql = last.sql;
        resort.push_back(paint.time([&] { window->resultHeaderPressed(1, true); }));
        resortSql = last.sql;
    }

    const QString output = application.path(QStringLiteral("shell-output.txt"));
    std::vector<double> shellLookup, shellResort, stmtLookup, stmtResort;
    for (int run = 0; run < kRuns; ++run) {
        double statement = 0;
        shellLookup.push_back(shellRun(path, output, lookupSql + u';', &statement));
        stmtLookup.push_back(statement);
        shellResort.push_back(shellRun(path, output, resortSql + u';', &statement));
        stmtResort.push_back(statement);
    }
    if (median(stmtLookup) <= 0 || median(stmtResort) <= 0) {
        std::fprintf(stderr, "the shell gave no time for its statements\n");
        return 1;
    }

    std::printf("Airport window on %d airports (median of %d runs)\n", airports, kRuns);
    Bench::report("Lookup to first row shown", median(lookup), median(stmtLookup));
    Bench::report("Shift-heading re-sort to first row shown", median(resort), median(stmtResort));
    std::printf("the shell's whole process: Lookup %.1f ms, re-sort %.1f ms\nthe statements: %s; %s\n", median(shellLookup),
                median(shellResort), qPrintable(lookupSql), qPrintable(resortSql));
    return 0;
}
