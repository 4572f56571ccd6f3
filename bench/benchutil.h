#pragma once

#include "base/database.h"
#include "controls/prompts.h"
#include "data/common/schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// Helpers shared by the benchmarks: the application and its folder, a database to work on, prompts
// that need nobody, timing a piece of work and the sqlite3 shell doing the same.
namespace Bench {

// The application a benchmark runs in, offscreen unless QT_QPA_PLATFORM names a platform, with a
// temporary application folder.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv) : QApplication(offscreenByDefault(argc), argv)
    {
        // Each figure is seen as soon as it is measured, also through a pipe.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString databasePath() const { return path(QStringLiteral("VexaDB.rbd")); }

    QTemporaryDir dir;

private:
    static int &offscreenByDefault(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// Creates the database file with every table and the 24-hour time format stored, lets `fill` add
// rows in the same transaction, and commits. What failed is written to stderr.
template <class Fill>
bool createDatabase(const QString &path, Fill &&fill)
{
    Database db;
    db.setDatabaseFile(path);
    bool ok = db.createDatabaseFile();
    for (const QString &sql : {Schema::flightlog, Schema::classes, Schema::categories, Schema::airports, Schema::airlines,
                               Schema::aircraft, Schema::timePrefs})
        ok = ok && db.execute(sql);
    ok = ok && db.execute(Schema::insertTimeFormat(QStringLiteral("24")));
    if (ok)
        fill(db);
    ok = ok && db.commit();
    if (!ok)
        std::fprintf(stderr, "cannot create the database %s: %s\n", qPrintable(path), qPrintable(db.errorMessage()));
    db.close();
    return ok;
}

// Ends the benchmark when a statement it needs failed: a figure measured on a database that
// lacks what the statement was to do would mislead.
inline void require(bool ok, const Database &db, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(db.errorMessage()));
    std::exit(1);
}

inline bool createDatabase(const QString &path)
{
    return createDatabase(path, [](Database &) {});
}

// Shows no dialog: each question gets `answer` (its Escape answer when that is empty), each open
// dialog picks `file`, and the last message is kept (and written to stderr when `echo` is set).
class QuietPrompts : public Prompts
{
public:
    QString answer;
    QString file;
    QString lastMessage;
    bool echo = false;

    void msgBox(const QString &text) override
    {
        lastMessage = text;
        if (echo)
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    QString ask(const Question &q) override { return answer.isEmpty() ? q.escapeCaption : answer; }
    QString openFile(const QString &, const QString &, const QString &, const QString &) override { return file; }
    QString saveFile(const QString &, const QString &) override { return {}; }
    int popupMenu(const QStringList &, const QPoint &) override { return -1; }
    bool openUrl(const QUrl &) override { return false; }
};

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

// Like with like for a step inside the program: the sqlite3 shell runs `sql` (one or more
// statements) with its timer on, its rows written to `output`, and the statements' own times (the
// timer's "real" seconds, summed) are returned in ms; -1 when the shell reported none.
inline double shellStatementMillis(const QString &database, const QString &sql, const QString &output)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {database});
    shell.write(QStringLiteral(".timer on\n.output '%1'\n%2\n").arg(output, sql).toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    // The shell writes its timer to standard output, newer shells to the output file.
    QByteArray text = shell.readAllStandardOutput();
    QFile file(output);
    if (file.open(QIODevice::ReadOnly)) {
        // Only the end of a large output can hold the timer's last line.
        file.seek(std::max<qint64>(0, file.size() - 4096));
        text += '\n' + file.readAll();
    }
    double seconds = 0;
    bool found = false;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype at = line.indexOf("Run Time: real ");
        if (at >= 0) {
            seconds += std::atof(line.constData() + at + 15);
            found = true;
        }
    }
    return found ? seconds * 1000 : -1;
}

// The statement stepped through with SQLite alone, every column read as text: what a list fill
// cannot do without.
inline double sqliteStepMillis(const QString &database, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const double ms = millis([&] {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        qint64 bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                sqlite3_column_text(stmt, c);
                bytes += sqlite3_column_bytes(stmt, c);
            }
        sqlite3_finalize(stmt);
    });
    sqlite3_close(db);
    return ms;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The flight window's list statement (Find All in the default order), for the shell to run.
inline const QString kFlightListSelect = QStringLiteral(
    "select fltDate,fltAirline,fltNum,fromCity,toCity,fromActual,toActual,aircraftCode,aircraftRegNum,rowid,fltCategory "
    "from flightlog order by fltDate desc;\n");

// Watches a widget (a list's viewport): seen turns true at its first paint after arm().
class Painted : public QObject
{
public:
    bool seen = true;
    void arm() { seen = false; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
    // Runs the event loop until the paint came.
    void wait()
    {
        while (!seen)
            QCoreApplication::processEvents();
    }
};

// The time from the step's start until the watched widget (a list's viewport) has been painted.
inline double untilPainted(QWidget *watched, const std::function<void()> &step)
{
    Painted painted;
    watched->installEventFilter(&painted);
    const double ms = millis([&] {
        painted.arm();
        step();
        painted.wait();
    });
    watched->removeEventFilter(&painted);
    return ms;
}

// The last SELECT a connection ran, with its bound values written in: the statement of a window's
// step, for the shell to run beside it.
class LastSelect
{
public:
    explicit LastSelect(sqlite3 *db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, this); }
    QString sql;

private:
    static int trace(unsigned, void *context, void *statement, void *)
    {
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        if (!sqlite3_stmt_readonly(stmt))
            return 0;
        if (char *sql = sqlite3_expanded_sql(stmt)) {
            static_cast<LastSelect *>(context)->sql = QString::fromUtf8(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
};

inline void report(const char *what, double ours, double shell)
{
    std::printf("%-40s ours %9.1f ms   sqlite3 %9.1f ms   ratio %.2f\n", what, ours, shell, shell > 0 ? ours / shell : 0.0);
}

} // namespace Bench
