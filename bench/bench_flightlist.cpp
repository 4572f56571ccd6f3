// The flight list at 20,000, 100,000 and 500,000 flights, on a log stored in date order and on the
// same flights stored shuffled, like with like:
// - Start-up: the whole program as a cold process, from its start until the flight list has been
//   painted with rows, and until it has been painted after the start-up, its list complete (the
//   program says both on its standard output; VEXA_EXIT_AFTER_PAINT makes it quit after the
//   second, and the time it then takes to end is nobody's wait); against the sqlite3 shell as a
//   cold process running the list's statement (traced from a start-up of this build on the same
//   log), the rows written to a file of its own, new at each run, until it ends: for the first
//   rows with the limit of the list's first read, for the whole list without one. The first rows
//   are also set against what any window and those rows cost together: the smallest Qt Widgets
//   program (hellowidgets) as a cold process until its window has been painted, plus the shell's
//   first rows, the three run one after another in each round; the median of the rounds' own
//   ratios is printed beside the ratio of the medians. The program on an empty log, started in the
//   same rounds, shows the fixed cost of Qt and the window, which the shell does not pay: the whole
//   list less that cost is what the rows cost. Each timed process starts alike (Bench::settle): the
//   log in the page cache, and nothing an earlier run wrote still being written back.
// - Memory: the program's peak resident memory with the log open, against the database file's
//   size plus the program's resident memory on an empty log, plus 50 %.
// - Heading sort, Shift-heading sort, category filter and Find All in the open window: steps
//   inside a running program, timed from the step's start until a paint shows the step's rows
//   ("first rows") and until the first paint after the step has returned ("done"); compared with
//   the shell's timer on every statement the step runs (traced from the step), the rows written to
//   a file, and with the same statements stepped through in this process with SQLite alone. Each
//   round of the four runs in the window, then the shell's and SQLite's, so that both meet the
//   same load.
// - Memory after the list operations: the window's resident memory (and its peak) after every
//   sort, filter and Find All has run, against 1.5 x (database file + the same process on an empty
//   log).
// Arguments: the flight counts (default 20000 100000 500000); VEXA_BENCH_RUNS sets the number of
// runs (default 3); the medians are printed, with the machine's load average before each size.
// VEXA_BENCH_STARTUP_ONLY=1 measures the start-up alone, without the list operations.
// VEXA_BENCH_BEFORE names a folder holding the Vexa and bench_flightlist of an earlier build: its
// figures, marked "before", are measured in the same rounds.

#include "benchprocess.h"
#include "benchreports.h"
#include "benchwindow.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/flights/flightlisting.h"
#include "windows/flights/vexawindow.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

#include <sqlite3.h>

#include <mutex>
#include <optional>

namespace {

const char *const kOperations[] = {"heading sort (Airline)", "Shift-heading sort (Airline)", "category filter (Business)",
                                   "Find All"};

// What the child prints after each round of the operations, before it waits for a line.
constexpr char kRoundEnd[] = "round done";

// Every statement that connections of this process run, as the shell would run it (bound values
// written in), while `traced` is set. The listings run their statements on threads of their own:
// the list and the pointer to it are used under the lock.
std::mutex tracedLock;
std::vector<QByteArray> *traced = nullptr;

// Starts noting the statements run in `statements`, or stops with none.
void traceInto(std::vector<QByteArray> *statements)
{
    const std::lock_guard lock(tracedLock);
    traced = statements;
}

int traceStatement(unsigned type, void *, void *statement, void *text)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // A trigger's program is reported as a comment: it is part of its statement.
    if (std::strncmp(static_cast<const char *>(text), "--", 2) == 0)
        return 0;
    const std::lock_guard lock(tracedLock);
    if (!traced)
        return 0;
    char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    traced->push_back(expanded ? QByteArray(expanded) : QByteArray(static_cast<const char *>(text)));
    sqlite3_free(expanded);
    return 0;
}

int traceConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &traceStatement, nullptr);
    return SQLITE_OK;
}

// Traces every connection this process opens from now on.
void traceConnections()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
}

// Statements as lines of their own, each in base64 (a statement may hold line ends).
void printStatements(const char *prefix, const std::vector<QByteArray> &statements)
{
    for (const QByteArray &sql : statements)
        std::printf("%s %s\n", prefix, sql.toBase64().constData());
}

QStringList statementsAfter(const QByteArray &out, const QByteArray &prefix)
{
    QStringList statements;
    for (const QByteArray &line : out.split('\n'))
        if (line.startsWith(prefix + ' '))
            statements << QString::fromUtf8(QByteArray::fromBase64(line.mid(prefix.size() + 1)));
    return statements;
}

// The shell's script for statements: each ended by ";".
QString shellScript(const QStringList &statements)
{
    QString script;
    for (const QString &sql : statements)
        script += sql + QStringLiteral(";\n");
    return script;
}

// The child for the list operations: starts the application on the folder's log as the program
// does and prints every statement the start-up ran, then runs each operation `runs` times and
// prints "index first-ms done-ms rows" per run and, in the first round, the statements each ran;
// after each round it waits for a line on its input, so that the shell's runs can come between.
int operationsChild(const QString &folder, int runs)
{
    std::vector<QByteArray> statements;
    traceInto(&statements);
    traceConnections();
    auto prompts = std::make_unique<Bench::QuietPrompts>();
    prompts->echo = true;
    Vexa vexa(folder, std::move(prompts), std::make_unique<Clock>());
    if (!vexa.Event_Open())
        return 1;
    traceInto(nullptr);
    printStatements("startup", statements);
    VexaWindow *window = WindowRegistry::existing<VexaWindow>();
    if (!window)
        return 1;
    QCoreApplication::processEvents();
    // On an empty log only the memory is wanted: the baseline for the memory after the operations.
    if (window->queryListing->listCount() == 0) {
        std::printf("memory %ld %ld\n", Bench::selfStatusKb("VmRSS:"), Bench::selfStatusKb("VmHWM:"));
        return 0;
    }
    int business = -1;
    for (int r = 0; r < window->CatList->listCount(); ++r)
        if (window->CatList->cell(r, 0) == QLatin1String("Business"))
            business = r;
    if (business < 0) {
        std::fprintf(stderr, "no Business category\n");
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        {
            // Each run starts from all categories, as the first did.
            const QSignalBlocker quiet(window->CatList);
            window->CatList->setListIndex(0);
        }
        const std::function<void()> steps[] = {
            [&] { emit window->queryListing->headerPressed(1, false); },
            [&] { emit window->queryListing->headerPressed(1, true); },
            [&] {
                // Find All left the category chosen: it is taken away quietly, then chosen again.
                {
                    const QSignalBlocker quiet(window->CatList);
                    window->CatList->setListIndex(-1);
                }
                window->CatList->setListIndex(business);
            },
            [&] { window->FindAll->click(); },
        };
        for (int i = 0; i < 4; ++i) {
            statements.clear();
            traceInto(&statements);
            const Bench::ListShown shown = Bench::untilListShown(window->queryListing, steps[i]);
            traceInto(nullptr);
            std::printf("%d %.3f %.3f %d\n", i, shown.firstMs, shown.doneMs, window->queryListing->listCount());
            if (run == 0)
                printStatements(QByteArray::number(i).prepend("sql").constData(), statements);
        }
        // The shell's turn: the next round starts when the benchmark sends a line.
        std::printf("%s\n", kRoundEnd);
        char line[8];
        if (!std::fgets(line, sizeof line, stdin))
            break;
    }
    QCoreApplication::processEvents();
    std::printf("memory %ld %ld\n", Bench::selfStatusKb("VmRSS:"), Bench::selfStatusKb("VmHWM:"));
    return 0;
}

struct ChildMemory
{
    long rssKb = 0;
    long peakKb = 0;
};

ChildMemory memoryOf(const QByteArray &out)
{
    ChildMemory m;
    for (const QByteArray &line : out.split('\n'))
        std::sscanf(line.constData(), "memory %ld %ld", &m.rssKb, &m.peakKb);
    return m;
}

// A program measured: the one of this build, or one of an earlier build named by
// VEXA_BENCH_BEFORE (a folder holding its Vexa and bench_flightlist), whose lines are marked
// "before", so that one run compares both under the same load.
struct Program
{
    QString file;   // the program's name in the log's folder
    QString source; // where it is copied from
    QString child;  // the benchmark that runs its list operations
    QByteArray mark;
};

QList<Program> programs()
{
    QList<Program> list{{QStringLiteral("Vexa"), QStringLiteral(VEXA_PROGRAM), QCoreApplication::applicationFilePath(), {}}};
    const QString before = qEnvironmentVariable("VEXA_BENCH_BEFORE");
    if (!before.isEmpty())
        list.prepend({QStringLiteral("Vexa-before"), QDir(before).filePath(QStringLiteral("Vexa")),
                      QDir(before).filePath(QStringLiteral("bench_flightlist")), QByteArrayLiteral("before: ")});
    return list;
}

QByteArray marked(const Program &program, const char *what)
{
    return program.mark + what;
}

// A folder holding a copy of each program and a log of `flights` flights named VexaDB.rbd, stored
// in date order or shuffled.
QString programFolder(const Bench::Application &application, int flights, bool shuffled)
{
    const QString folder = application.path(QStringLiteral("app%1%2").arg(flights).arg(shuffled ? "s" : ""));
    QDir().mkpath(folder);
    for (const Program &program : programs()) {
        const QString copy = QDir(folder).filePath(program.file);
        if (!QFile::exists(copy) && !QFile::copy(program.source, copy))
            return {};
    }
    const QString database = QDir(folder).filePath(QStringLiteral("VexaDB.rbd"));
    if (!QFile::exists(database) && !Bench::makeFlightLog(database, flights, shuffled))
        return {};
    return folder;
}

// The program started cold on the folder's log: the time until its list showed rows and until it
// painted the complete list (until it quit, when it does not say); its peak memory.
struct Startup
{
    double rowsMs = 0;
    double doneMs = 0;
    long peakKb = 0;
};

std::optional<Startup> startProgram(const QString &folder, const QString &file = QStringLiteral("Vexa"))
{
    const Bench::ProcessRun r = Bench::runProcess(QDir(folder).filePath(file), {});
    if (r.status != 0) {
        std::fprintf(stderr, "the program failed on %s\n", qPrintable(folder));
        return std::nullopt;
    }
    return Startup{r.rowsPaintedMs < 0 ? r.ms : r.rowsPaintedMs, r.listPaintedMs < 0 ? r.ms : r.listPaintedMs, r.peakKb};
}

// The list's statement among the traced ones: the last that reads the list's columns; empty when
// none does.
QString listStatement(const QStringList &statements)
{
    const QString sql = FlightListing::statement(FlightListing::everyFlight()).sql;
    const QString select = sql.left(sql.indexOf(QLatin1String(" order by ")));
    for (qsizetype i = statements.size() - 1; i >= 0; --i)
        if (statements[i].startsWith(select, Qt::CaseInsensitive))
            return statements[i];
    return {};
}

// The list operations of one program in its open window, each round of them followed by the
// shell's and SQLite's, so that both meet the same load; false when something failed.
bool measureOperations(const Program &program, const QString &folder, const QString &output, int flights, int runs,
                       double databaseMb, const ChildMemory &emptyMemory)
{
    const QString database = QDir(folder).filePath(QStringLiteral("VexaDB.rbd"));
    QProcess child;
    qunsetenv("VEXA_EXIT_AFTER_PAINT");
    child.start(program.child, {QLatin1String(Bench::kChildArgument), folder, QString::number(runs)});
    qputenv("VEXA_EXIT_AFTER_PAINT", "queryListing");
    QByteArray childOut;
    QVector<double> shellMs[4], stepMs[4];
    QStringList statements[4];
    for (int run = 0; run < runs; ++run) {
        while (childOut.count(kRoundEnd) <= run) {
            if (!child.waitForReadyRead(-1)) {
                std::fprintf(stderr, "the list operations failed\n");
                return false;
            }
            childOut += child.readAllStandardOutput();
        }
        for (int i = 0; i < 4; ++i) {
            if (run == 0)
                statements[i] = statementsAfter(childOut, "sql" + QByteArray::number(i));
            shellMs[i] << Bench::shellStatementMillis(database, shellScript(statements[i]), output);
            double stepped = 0;
            for (const QString &sql : std::as_const(statements[i]))
                stepped += Bench::sqliteStepMillis(database, sql);
            stepMs[i] << stepped;
        }
        child.write("\n");
    }
    child.closeWriteChannel();
    child.waitForFinished(-1);
    childOut += child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "the list operations failed\n");
        return false;
    }
    QVector<double> firstMs[4], doneMs[4];
    int listed[4] = {};
    for (const QByteArray &line : childOut.split('\n')) {
        int i = -1, count = 0;
        double firstRows = 0, whole = 0;
        if (std::sscanf(line.constData(), "%d %lf %lf %d", &i, &firstRows, &whole, &count) == 4 && i >= 0 && i < 4) {
            firstMs[i] << firstRows;
            doneMs[i] << whole;
            listed[i] = count;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const QByteArray first = program.mark + kOperations[i] + ", first rows";
        const QByteArray whole = program.mark + kOperations[i] + ", done";
        Bench::printRatio(first.constData(), flights, Bench::median(firstMs[i]), Bench::median(shellMs[i]));
        Bench::printRatio(whole.constData(), flights, Bench::median(doneMs[i]), Bench::median(shellMs[i]));
        std::printf("%-34s %7d flights  the same %d statement(s) stepped in-process by SQLite %.1f ms: ratio %.2f; %d rows "
                    "listed\n",
                    "", flights, int(statements[i].size()), Bench::median(stepMs[i]),
                    Bench::median(doneMs[i]) / std::max(0.001, Bench::median(stepMs[i])), listed[i]);
    }
    const ChildMemory after = memoryOf(childOut);
    const double afterLimitMb = (databaseMb + emptyMemory.peakKb / 1024.0) * 1.5;
    std::printf("%-34s %7d flights  RSS %.1f MB, peak %.1f MB; limit (database %.1f MB + empty log %.1f MB) x 1.5 = %.1f MB  "
                "%s\n",
                marked(program, "memory after the list operations").constData(), flights, after.rssKb / 1024.0,
                after.peakKb / 1024.0, databaseMb, emptyMemory.peakKb / 1024.0, afterLimitMb,
                after.peakKb / 1024.0 <= afterLimitMb ? "ok" : "OVER");
    return true;
}

// The start-up and the list operations on one log; false when something failed.
bool measureLog(const Bench::Application &application, int flights, bool shuffled, int runs, const QString &emptyFolder,
                long emptyPeak, const ChildMemory &emptyMemory)
{
    const QString folder = programFolder(application, flights, shuffled);
    if (folder.isEmpty())
        return false;
    const char *order = shuffled ? "shuffled" : "in date order";
    const QString database = QDir(folder).filePath(QStringLiteral("VexaDB.rbd"));
    // Each of the shell's scripts writes a file of its own, made anew by each run: a script that
    // opened a file another had filled would pay for cutting it (tens of MB after the whole list).
    const QString firstRowsOutput = application.path(QStringLiteral("shell-first-rows.txt"));
    const QString wholeListOutput = application.path(QStringLiteral("shell-whole-list.txt"));
    const QString operationsOutput = application.path(QStringLiteral("shell-operations.txt"));
    std::printf("-- %d flights stored %s; load average %.1f\n", flights, order, Bench::loadAverage());

    // The first start makes what the start-up adds to a log (its indexes): timed apart.
    const double before = QFileInfo(database).size() / 1048576.0;
    const std::optional<Startup> first = startProgram(folder);
    if (!first)
        return false;
    const double databaseMb = QFileInfo(database).size() / 1048576.0;
    std::printf("%-34s %7d flights  %8.1f ms; the file %.1f MB -> %.1f MB\n", "first start-up (adds the indexes)", flights,
                first->doneMs, before, databaseMb);

    // The shell runs the list's statement as the start-up runs it now: with the limit of the list's
    // first read for the first rows, and every row for the whole list.
    qunsetenv("VEXA_EXIT_AFTER_PAINT");
    const Bench::ProcessRun traceRun = Bench::runChild({folder, QStringLiteral("0")});
    qputenv("VEXA_EXIT_AFTER_PAINT", "queryListing");
    const QString listing = listStatement(statementsAfter(traceRun.out, "startup"));
    if (traceRun.status != 0 || listing.isEmpty()) {
        std::fprintf(stderr, "the start-up's list statement could not be traced\n");
        return false;
    }
    const QString firstRowsScript = QStringLiteral(".output '%1'\n").arg(firstRowsOutput)
                                    + shellScript({listing + QStringLiteral(" limit %1").arg(FlightListing::Rows::kFirstRows)});
    const QString wholeListScript = QStringLiteral(".output '%1'\n").arg(wholeListOutput) + shellScript({listing});

    // Start-up against the shell, the runs interleaved so that all meet the same load. The three
    // processes the first rows are set against come one after another in each round (the program
    // on the log, the hello world, the shell's first rows), in an order turned every round, and
    // the round's ratio is taken from them: the machine's speed drifts by a quarter within a
    // minute here, which a ratio of medians taken from different moments would carry. The program
    // on the empty log and the shell's whole list run after them in the same rounds: the empty
    // log's start-up, until it quits after painting its list, is what every start-up costs before
    // any row.
    const QList<Program> measured = programs();
    struct Figures
    {
        QVector<double> rows, done, empty, ratios;
        long peak = 0;
    };
    QVector<Figures> figures(measured.size());
    QVector<double> shellFirst, shellWhole, hello, helloAndShell;
    for (int run = 0; run < runs; ++run) {
        QVector<std::optional<Startup>> started(measured.size());
        const auto startOurs = [&] {
            // The programs take turns at coming first in a round.
            for (qsizetype i = 0; i < measured.size(); ++i) {
                const qsizetype p = run % 2 == 0 ? i : measured.size() - 1 - i;
                Bench::settle(database);
                started[p] = startProgram(folder, measured[p].file);
            }
        };
        double helloMs = -1, shellFirstMs = -1;
        const auto startReferences = [&] {
            Bench::settle(database);
            const Bench::ProcessRun h = Bench::runProcess(QStringLiteral(VEXA_HELLO_WIDGETS), {});
            helloMs = h.status == 0 ? h.windowPaintedMs : -1;
            QFile::remove(firstRowsOutput);
            Bench::settle(database);
            shellFirstMs = Bench::runShell(database, firstRowsScript).ms;
        };
        if (run % 2 == 0) {
            startOurs();
            startReferences();
        } else {
            startReferences();
            startOurs();
        }
        if (helloMs < 0) {
            std::fprintf(stderr, "the hello world failed\n");
            return false;
        }
        hello << helloMs;
        shellFirst << shellFirstMs;
        helloAndShell << helloMs + shellFirstMs;
        for (qsizetype p = 0; p < measured.size(); ++p) {
            Bench::settle(database);
            const std::optional<Startup> e = startProgram(emptyFolder, measured[p].file);
            const std::optional<Startup> &s = started[p];
            if (!s || !e)
                return false;
            figures[p].rows << s->rowsMs;
            figures[p].done << s->doneMs;
            figures[p].empty << e->doneMs;
            figures[p].ratios << s->rowsMs / std::max(0.001, helloAndShell.last());
            figures[p].peak = std::max(figures[p].peak, s->peakKb);
        }
        QFile::remove(wholeListOutput);
        Bench::settle(database);
        shellWhole << Bench::runShell(database, wholeListScript).ms;
        QFile::remove(wholeListOutput);
    }
    for (qsizetype p = 0; p < measured.size(); ++p) {
        const Figures &f = figures[p];
        Bench::printRatio(marked(measured[p], "start-up to first rows painted").constData(), flights, Bench::median(f.rows),
                          Bench::median(shellFirst));
        std::printf("%-34s %7d flights  against the hello world's first paint + sqlite3's first %d rows %.1f ms (%.1f + "
                    "%.1f ms): ratio %.2f; the rounds' own ratios: median %.2f, from %.2f to %.2f\n",
                    "", flights, FlightListing::Rows::kFirstRows, Bench::median(helloAndShell), Bench::median(hello),
                    Bench::median(shellFirst), Bench::median(f.rows) / std::max(0.001, Bench::median(helloAndShell)),
                    Bench::median(f.ratios), *std::min_element(f.ratios.begin(), f.ratios.end()),
                    *std::max_element(f.ratios.begin(), f.ratios.end()));
        Bench::printRatio(marked(measured[p], "start-up to the whole list painted").constData(), flights, Bench::median(f.done),
                          Bench::median(shellWhole));
        std::printf("%-34s %7d flights  the whole list less the empty log's start-up (%.1f ms in the same rounds): %.1f ms "
                    "against the shell's %.1f ms\n",
                    "", flights, Bench::median(f.empty), Bench::median(f.done) - Bench::median(f.empty),
                    Bench::median(shellWhole));
        const double limitMb = (databaseMb + emptyPeak / 1024.0) * 1.5;
        std::printf("%-34s %7d flights  peak RSS %.1f MB; limit (database %.1f MB + empty log %.1f MB) x 1.5 = %.1f MB  %s\n",
                    marked(measured[p], "memory with the log open").constData(), flights, f.peak / 1024.0, databaseMb,
                    emptyPeak / 1024.0, limitMb, f.peak / 1024.0 <= limitMb ? "ok" : "OVER");
    }

    const bool operations = qEnvironmentVariableIntValue("VEXA_BENCH_STARTUP_ONLY") != 1;
    for (const Program &program : measured)
        if (operations && !measureOperations(program, folder, operationsOutput, flights, runs, databaseMb, emptyMemory))
            return false;
    for (const QString &output : {firstRowsOutput, wholeListOutput, operationsOutput})
        QFile::remove(output);
    return true;
}

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VEXA_EXIT_AFTER_PAINT", "queryListing");

    // The program on an empty log: Qt's and the program's own start-up.
    const QString emptyFolder = programFolder(application, 0, false);
    QVector<double> emptyTimes;
    long emptyPeak = 0;
    for (int run = 0; run < runs && !emptyFolder.isEmpty(); ++run) {
        const std::optional<Startup> s = startProgram(emptyFolder);
        if (!s)
            return 1;
        emptyTimes << s->doneMs;
        emptyPeak = std::max(emptyPeak, s->peakKb);
    }
    if (emptyTimes.isEmpty())
        return 1;
    std::printf("Flight list: medians of %d runs; the program runs offscreen\n", runs);
    std::printf("%-34s %7d flights  ours %8.1f ms  peak RSS %ld MB\n", "start-up, empty log (process)", 0,
                Bench::median(emptyTimes), emptyPeak / 1024);
    // The process that runs the list operations, on the empty log: its memory is the baseline.
    qunsetenv("VEXA_EXIT_AFTER_PAINT");
    const Bench::ProcessRun emptyChild = Bench::runChild({emptyFolder, QStringLiteral("1")});
    qputenv("VEXA_EXIT_AFTER_PAINT", "queryListing");
    const ChildMemory emptyMemory = memoryOf(emptyChild.out);
    if (emptyChild.status != 0 || emptyMemory.peakKb == 0) {
        std::fprintf(stderr, "the window on the empty log failed\n");
        return 1;
    }

    for (int flights : sizes)
        for (bool shuffled : {false, true})
            if (!measureLog(application, flights, shuffled, runs, emptyFolder, emptyPeak, emptyMemory))
                return 1;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark,
                            [](const QStringList &args) { return operationsChild(args.value(0), args.value(1).toInt()); });
}
