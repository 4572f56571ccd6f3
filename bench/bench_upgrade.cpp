// Opening an old flight log (made before the arrival date existed): the start-up's arrival-date
// upgrade, timed from its first message to its last inside a cold process, against the sqlite3
// shell adding and filling the column in one transaction: the shell's own timer over those
// statements (like with like: the same step in SQLite), and its whole cold process. At 20,000, 100,000 and 500,000 flights
// by default; VEXA_BENCH_RUNS sets the runs.

#include "benchprocess.h"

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

// The child: the whole start-up on the folder's VexaDB.rbd; prints the upgrade's time, the
// number of messages and the number of flights whose arrival date is their departure date.
int child(const QString &folder)
{
    auto owned = std::make_unique<UpgradePrompts>();
    UpgradePrompts *prompts = owned.get();
    prompts->clock.start();
    Vexa app(folder, std::move(owned), std::make_unique<Clock>());
    if (!app.Event_Open() || prompts->firstMs < 0 || prompts->lastMs < 0)
        return 1;
    auto filled = app.database().select(QStringLiteral("select count(*) from flightlog where toDate = fltDate"));
    std::printf("%.3f %d %lld\n", prompts->lastMs - prompts->firstMs, prompts->shown,
                filled ? filled->idxField(1).integerValue() : -1);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QStringList args = application.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return child(args.value(2));

    const QList<int> sizes = Bench::flightCounts(args.mid(1));
    const int runs = Bench::runCount();
    std::printf("Arrival-date upgrade of an old log at start-up, against the sqlite3 shell (BEGIN; alter table; update; COMMIT); "
                "medians of %d runs\n",
                runs);
    QDir folder(application.dir.path());
    folder.mkdir(QStringLiteral("app"));
    const QString working = folder.filePath(QStringLiteral("app/VexaDB.rbd"));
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
        QVector<double> ours, shell, shellProcess;
        int messages = 0;
        long long filled = 0;
        for (int run = 0; run < runs; ++run) {
            QFile::remove(working);
            QFile::copy(old, working);
            const Bench::ProcessRun mine = Bench::runProcess(QCoreApplication::applicationFilePath(),
                                                             {QStringLiteral("--child"), QFileInfo(working).absolutePath()});
            double ms = 0;
            if (mine.status != 0 || std::sscanf(mine.out.constData(), "%lf %d %lld", &ms, &messages, &filled) != 3) {
                std::fprintf(stderr, "our upgrade failed\n");
                return 1;
            }
            ours << ms;
            QFile::remove(working);
            QFile::copy(old, working);
            const Bench::ProcessRun sh =
                Bench::runShell(working, QStringLiteral(".timer on\nBEGIN;\nalter table flightlog add column toDate date;\n"
                                                        "update flightlog set toDate = fltDate;\nCOMMIT;\n"));
            double statements = 0;
            for (const QByteArray &line : sh.out.split('\n'))
                if (line.startsWith("Run Time: real "))
                    statements += line.mid(15).split(' ').value(0).toDouble() * 1000;
            shell << statements;
            shellProcess << sh.ms;
        }
        Bench::printRatio("upgrade vs shell statements", flights, Bench::median(ours), Bench::median(shell));
        Bench::printRatio("upgrade vs shell process", flights, Bench::median(ours), Bench::median(shellProcess));
        std::printf("%-34s %7d flights  %d messages shown, %lld of %d flights given their departure date\n", "", flights,
                    messages, filled, flights);
        QFile::remove(old);
    }
    QFile::remove(working);
    return 0;
}
