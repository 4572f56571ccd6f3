// Opening an old flight log (made before the arrival date existed), as the user waits for it: the
// start-up's arrival-date upgrade and the indexes it then builds, in a cold process, from the
// upgrade's first message until the flight list is painted, against the sqlite3 shell doing the
// same work (BEGIN; alter table; update; COMMIT; then the start-up's create index statements, each
// group committed as the start-up commits it): the shell's own timer over those statements (like
// with like: the same work in SQLite), the same with the list's SELECT; and our whole cold process
// against the shell's.
// At 20,000, 100,000 and 500,000 flights by default; VEXA_BENCH_RUNS sets the runs.

#include "benchprocess.h"
#include "benchreports.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/flights/vexawindow.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kOldColumns = QStringLiteral(
    "fltDate, fltAirline, fltNum, fromCity, fromScheduled, fromActual, toCity, toScheduled, toActual, remarks, fltMiles, "
    "ffMiles, fltClass, fltSeat, aircraftCode, aircraftRegNum, fltCategory");

// Notes when the upgrade's first and last messages are shown.
class UpgradePrompts : public Bench::ChildPrompts
{
public:
    QElapsedTimer clock;
    double firstMs = -1, lastMs = -1;
    int shown = 0;
    void msgBox(const QString &text) override
    {
        ++shown;
        if (text.startsWith(QStringLiteral("This VexaDB is an old version")))
            firstMs = clock.nsecsElapsed() / 1e6;
        else if (text.startsWith(QStringLiteral("Arrival dates have been assigned")))
            lastMs = clock.nsecsElapsed() / 1e6;
        ChildPrompts::msgBox(text);
    }
};

// Notes when the flight list is first painted showing rows.
class FirstRows : public QObject
{
public:
    explicit FirstRows(const QElapsedTimer &clock) : m_clock(clock) { qApp->installEventFilter(this); }
    double ms = -1;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ms < 0) {
            auto *list = qobject_cast<ListBox *>(watched->parent());
            if (list && list->viewport() == watched && list->objectName() == QLatin1String("queryListing")
                && list->listCount() > 0)
                ms = m_clock.nsecsElapsed() / 1e6;
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

// The child: the whole start-up on the folder's VexaDB.rbd, then the flight list painted complete;
// prints, from the upgrade's first message, the time to its last message, to the list's first
// rows painted and to the complete list painted; then the number of messages and the number of
// flights whose arrival date is their departure date.
int child(const QString &folder)
{
    auto owned = std::make_unique<UpgradePrompts>();
    UpgradePrompts *prompts = owned.get();
    prompts->clock.start();
    FirstRows firstRows(prompts->clock);
    Vexa app(folder, std::move(owned), std::make_unique<Clock>());
    if (!app.Event_Open() || prompts->firstMs < 0 || prompts->lastMs < 0)
        return 1;
    // The start-up has filled the list; the user waits until it is painted.
    VexaWindow *window = WindowRegistry::existing<VexaWindow>();
    if (!window || window->queryListing->listCount() == 0)
        return 1;
    Bench::Painted painted;
    window->queryListing->viewport()->installEventFilter(&painted);
    painted.arm();
    window->queryListing->viewport()->update();
    painted.wait();
    const double listMs = prompts->clock.nsecsElapsed() / 1e6;
    qApp->removeEventFilter(&firstRows);
    if (firstRows.ms < 0)
        firstRows.ms = listMs;
    auto filled = app.database().select(QStringLiteral("select count(*) from flightlog where toDate = fltDate"));
    std::printf("%.3f %.3f %.3f %d %lld\n", prompts->lastMs - prompts->firstMs, firstRows.ms - prompts->firstMs,
                listMs - prompts->firstMs, prompts->shown, filled ? filled->idxField(1).integerValue() : -1);
    return 0;
}

// The shell's script for the same work: the upgrade in one transaction, then the indexes as the
// start-up commits them.
QString shellScript()
{
    QString script =
        QStringLiteral("BEGIN;\nalter table flightlog add column toDate date;\nupdate flightlog set toDate = fltDate;\n"
                       "COMMIT;\nBEGIN;\n");
    for (const QString &sql : Schema::lookupIndexes)
        script += sql + QStringLiteral(";\n");
    return script + QStringLiteral("COMMIT;\nBEGIN;\n") + Schema::flightListIndex + QStringLiteral(";\nCOMMIT;\n");
}

// The statements' own times in the shell's timer lines, summed, in ms.
double timerMs(const QByteArray &out)
{
    double ms = 0;
    for (const QByteArray &line : out.split('\n'))
        if (line.startsWith("Run Time: real "))
            ms += line.mid(15).split(' ').value(0).toDouble() * 1000;
    return ms;
}

// The measurements in this process, each side in fresh processes.
int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Opening an old log: the arrival-date upgrade and the indexes the start-up builds, from the upgrade's first "
                "message to the flight list painted, against the sqlite3 shell (alter, update and the same create index "
                "statements); medians of %d runs\n",
                runs);
    std::printf("load average before: %.2f\n", Bench::loadAverage());
    QDir folder(application.dir.path());
    folder.mkdir(QStringLiteral("app"));
    const QString working = folder.filePath(QStringLiteral("app/VexaDB.rbd"));
    const QString output = application.path(QStringLiteral("shell-output.txt"));
    for (int flights : sizes) {
        const QString old = application.path(QStringLiteral("old%1.rbd").arg(flights));
        if (!Bench::makeFlightLog(old, flights))
            return 1;
        const Bench::ProcessRun made =
            Bench::runShell(old, QStringLiteral("create table old as select %1 from flightlog; drop table flightlog; "
                                                "alter table old rename to flightlog; vacuum;\n")
                                     .arg(kOldColumns));
        if (made.status != 0)
            return 1;
        QVector<double> upgrade, rows, list, process, shell, shellWithList, shellProcess;
        int messages = 0;
        long long filled = 0;
        const auto fresh = [&] {
            QFile::remove(working);
            return QFile::copy(old, working);
        };
        for (int run = 0; run < runs; ++run) {
            if (!fresh())
                return 1;
            const Bench::ProcessRun mine = Bench::runChild({QFileInfo(working).absolutePath()});
            double upgradeMs = 0, rowsMs = 0, listMs = 0;
            if (mine.status != 0
                || std::sscanf(mine.out.constData(), "%lf %lf %lf %d %lld", &upgradeMs, &rowsMs, &listMs, &messages, &filled)
                       != 5) {
                std::fprintf(stderr, "our upgrade failed\n");
                return 1;
            }
            upgrade << upgradeMs;
            rows << rowsMs;
            list << listMs;
            process << mine.ms;
            if (!fresh())
                return 1;
            const Bench::ProcessRun sh = Bench::runShell(working, QStringLiteral(".timer on\n") + shellScript());
            if (sh.status != 0)
                return 1;
            shell << timerMs(sh.out);
            shellProcess << sh.ms;
            if (!fresh())
                return 1;
            shellWithList << Bench::shellStatementMillis(working, shellScript() + Bench::kFlightListSelect, output);
        }
        Bench::printRatio("until list painted vs shell statements", flights, Bench::median(list), Bench::median(shell));
        Bench::printRatio("  vs shell statements and list SELECT", flights, Bench::median(list), Bench::median(shellWithList));
        Bench::printRatio("whole process vs shell process", flights, Bench::median(process), Bench::median(shellProcess));
        std::printf("%-34s %7d flights  upgrade alone (first to last message) %.1f ms; first rows painted at %.1f ms\n", "",
                    flights, Bench::median(upgrade), Bench::median(rows));
        std::printf("%-34s %7d flights  %d messages shown, %lld of %d flights given their departure date\n", "", flights,
                    messages, filled, flights);
        QFile::remove(old);
    }
    QFile::remove(working);
    QFile::remove(output);
    std::printf("load average after: %.2f\n", Bench::loadAverage());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark, [](const QStringList &args) { return child(args.value(0)); });
}
