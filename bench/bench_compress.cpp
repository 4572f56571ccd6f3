// Compress Database (the Database Utilities button) at 20,000, 100,000 and 500,000 flights (or the
// counts given as arguments), with a tenth of the flights deleted first so that there is space to
// give back, against the sqlite3 shell's VACUUM of a copy of the same file: the button's work
// inside the running program against the statement's own time in the shell (its timer).
// VEXA_BENCH_RUNS sets the runs (default 3); the medians are printed.

#include "benchprocess.h"

#include "platform/windowregistry.h"
#include "utilities/dbutilswindow.h"

#include <QFileInfo>

#include <cstdio>

namespace {

bool copyLog(const QString &source, const QString &path)
{
    QFile::remove(path);
    return QFile::copy(source, path);
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QList<int> sizes = Bench::flightCounts(application.arguments().mid(1));
    const int runs = Bench::runCount();
    std::printf("Compress Database against the shell's VACUUM of the same file (medians of %d runs)\n", runs);
    for (int flights : sizes) {
        const QString source = application.path(QStringLiteral("source%1.rbd").arg(flights));
        if (!Bench::makeFlightLog(source, flights))
            return 1;
        {
            Database db;
            db.setDatabaseFile(source);
            if (!db.connect() || !db.execute(QStringLiteral("delete from flightlog where rowid % 10 = 0")) || !db.commit()) {
                std::fprintf(stderr, "cannot thin the log: %s\n", qPrintable(db.errorMessage()));
                return 1;
            }
            db.close();
        }
        const double beforeMb = QFileInfo(source).size() / 1048576.0;
        QVector<double> ours, shell;
        double afterMb = 0;
        for (int run = 0; run < runs; ++run) {
            const QString path = application.databasePath();
            if (!copyLog(source, path))
                return 1;
            {
                Bench::ChildPrompts *prompts = nullptr;
                auto vexa = Bench::connectedApp(application.dir.path(), path, prompts);
                if (!vexa)
                    return 1;
                DBUtilsWindow *window = WindowRegistry::instance<DBUtilsWindow>();
                ours << Bench::millis([&] { window->PushButton14_Action(); });
                if (prompts->lastMessage != QLatin1String("Database compression complete.")) {
                    std::fprintf(stderr, "Compress failed: %s\n", qPrintable(prompts->lastMessage));
                    return 1;
                }
                window->close();
                QCoreApplication::processEvents();
            }
            afterMb = QFileInfo(path).size() / 1048576.0;
            if (!copyLog(source, path))
                return 1;
            shell << Bench::shellStatementMillis(path, QStringLiteral("vacuum;"), application.path(QStringLiteral("out.txt")));
        }
        Bench::printRatio("Compress / VACUUM", flights, Bench::median(ours), Bench::median(shell));
        std::printf("%-34s %7d flights  file %.1f MB before, %.1f MB after\n", "", flights, beforeMb, afterMb);
        QFile::remove(source);
        QFile::remove(application.databasePath());
    }
    return 0;
}
