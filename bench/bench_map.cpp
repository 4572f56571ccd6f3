// The route map with a chain of shipped airports (100 and 1,000 codes) in Multi Route, in flight
// logs of 20,000, 100,000 and 500,000 flights (or the counts given as arguments): what the user
// waits for, from the Plot Route click on a new chain to the end of the canvas's paint, against
// the sqlite3 shell running the look-ups of those codes (one statement over the chain's codes,
// timed with .timer on, on the same file with the look-up indexes that start-up creates).
// Also the build of the scene alone and a repaint, which the window draws from the scene it
// keeps. A build's time is the mean of ten in a row, as the shell's is of ten runs of its
// statement; the same ten runs are also stepped by SQLite inside this process. Medians of
// VEXA_BENCH_RUNS runs (3 by default).

#include "benchprocess.h"

#include "controls/windowregistry.h"
#include "data/map/mapscene.h"
#include "data/setup/logschema.h"
#include "windows/map/mapwindow.h"
#include "windows/map/worldmapcanvas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>

#include <sqlite3.h>

namespace {

// The chain: codes spread over the table, each leg between two airports with a position.
QStringList chainOf(Database &db, int length)
{
    QStringList codes;
    Query q = db.query(QStringLiteral("select airportCode from airports where latitude <> 0 or longitude <> 0 order by rowid"));
    while (q.next())
        codes << q.value(0).toString();
    QStringList chain;
    for (int i = 0; i < length && !codes.isEmpty(); ++i)
        chain << codes.at(int((i * 7919LL) % codes.size()));
    return chain;
}

// One statement that looks up the chain's codes (shipped codes, three letters each).
QString lookupStatement(const QStringList &chain)
{
    QStringList values;
    for (const QString &code : chain)
        values << QStringLiteral("('%1')").arg(code);
    return QStringLiteral("select a.latitude, a.longitude from (values %1) c join airports a on a.airportCode = c.column1;\n")
        .arg(values.join(QLatin1Char(',')));
}

// The same look-ups stepped by SQLite inside this process, on one connection, ten times as the
// shell runs them, each value read as text: the mean in ms. Unlike the shell's, this runs on the
// same processor as the build, whose speed differs from one process to the next here.
double inProcessLookups(const QString &database, const QStringList &chain)
{
    const QByteArray statement = lookupStatement(chain).toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const double ms = Bench::millis([&] {
        for (int i = 0; i < 10; ++i) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int c = 0; c < 2; ++c)
                    sqlite3_column_text(stmt, c);
            sqlite3_finalize(stmt);
        }
    });
    sqlite3_close(db);
    return ms / 10;
}

// The shell's time for the look-ups of these codes, as .timer reports it, in ms.
double shellLookups(const QString &database, const QStringList &chain)
{
    const QString statement = lookupStatement(chain);
    // Ten runs in one process: the timer's resolution is a millisecond.
    QString script = QStringLiteral(".output /dev/null\n.timer on\n");
    for (int i = 0; i < 10; ++i)
        script += statement;
    const Bench::ProcessRun run = Bench::runShell(database, script);
    static const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
    QVector<double> times;
    for (auto it = real.globalMatch(QString::fromUtf8(run.out)); it.hasNext();)
        times << it.next().captured(1).toDouble() * 1000;
    double sum = 0;
    for (double t : times)
        sum += t;
    return times.isEmpty() ? 0 : sum / times.size();
}

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Route map, Plot Route of a chain of shipped airports; medians of %d runs\n", runs);
    for (int flights : sizes) {
        const QString database = application.path(QStringLiteral("VexaDB-%1.rbd").arg(flights));
        if (!Bench::makeFlightLog(database, flights))
            return 1;
        Bench::ChildPrompts *prompts = nullptr;
        std::unique_ptr<Vexa> app = Bench::connectedApp(application.dir.path(), database, prompts);
        if (!app)
            return 1;
        Database &db = app->database();
        Bench::require(createLookupIndexes(db), db, "the look-up indexes");

        mapWindow *map = WindowRegistry::instance<mapWindow>();
        // A paint happens only once the window is on the screen.
        while (!map->windowHandle() || !map->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        for (int length : {100, 1000}) {
            const QString chain = chainOf(db, length).join(QLatin1Char(','));
            QVector<double> build, firstPaint, repaint, shell, stepped;
            for (int run = 0; run < runs; ++run) {
                // Another route drawn first: the click plots a chain the window has not drawn.
                map->multiRoute->setText(QString());
                map->worldmap->repaint();
                map->multiRoute->setText(chain);
                firstPaint << Bench::millis([&] {
                    map->PushButton1->click();
                    map->worldmap->repaint();
                });
                repaint << Bench::millis([&] { map->worldmap->repaint(); });
                // Ten builds, as the shell runs its look-ups ten times.
                const MapScene::State state = map->state();
                build << Bench::millis([&] {
                             for (int i = 0; i < 10; ++i)
                                 MapScene::build(state, db, map->worldmap->size());
                         }) / 10;
                shell << shellLookups(database, chain.split(QLatin1Char(',')));
                stepped << inProcessLookups(database, chain.split(QLatin1Char(',')));
            }
            const double shellMs = Bench::median(shell);
            const double paintMs = Bench::median(firstPaint);
            std::printf("%7d flights %5d codes  Plot Route to painted %7.2f ms  sqlite3 look-ups %6.2f ms  ratio %.2f\n", flights,
                        length, paintMs, shellMs, shellMs > 0 ? paintMs / shellMs : 0.0);
            const double steppedMs = Bench::median(stepped);
            std::printf("                             build %7.2f ms  repaint %6.2f ms  look-ups stepped in-process by "
                        "SQLite %6.2f ms\n",
                        Bench::median(build), Bench::median(repaint), steppedMs);
        }
        map->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark);
}
