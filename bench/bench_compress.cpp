// Compress Database (the Database Utilities button) at 20,000, 100,000 and 500,000 flights (or the
// counts given as arguments), with a tenth of the flights deleted first so that there is space to
// give back, against the sqlite3 shell's VACUUM of a copy of the same file (both with the indexes
// the program's start-up makes). Ours is what the user
// waits for: the flight window is open, and the time runs from the click until the flight list,
// listed again over the renumbered rows, has been painted (the time until the button's message
// showed is printed beside it); the shell's is the statement's own time (its timer), for VACUUM
// alone and for VACUUM followed by the flight list's SELECT (the same statement work).
// VEXA_BENCH_RUNS sets the runs (default 3); the medians are printed.

#include "benchwindow.h"

#include "windows/utilities/dbutilswindow.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace {

bool copyLog(const QString &source, const QString &path)
{
    QFile::remove(path);
    return QFile::copy(source, path);
}

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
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
            // The indexes the program's start-up gives every log, in both files that are compressed.
            Bench::require(createLookupIndexes(db), db, "the look-up indexes");
            db.close();
        }
        const double beforeMb = QFileInfo(source).size() / 1048576.0;
        QVector<double> ours, button, shell, shellWithList;
        double afterMb = 0;
        for (int run = 0; run < runs; ++run) {
            const QString path = application.databasePath();
            if (!copyLog(source, path))
                return 1;
            {
                Bench::WindowApp app;
                if (!Bench::openWithFlightWindow(app, application.dir.path(), path))
                    return 1;
                DBUtilsWindow *window = WindowRegistry::instance<DBUtilsWindow>();
                window->show();
                window->TabPanel1->setCurrentIndex(3);
                QCoreApplication::processEvents();
                ours << app.untilListPainted([&] { window->PushButton14->click(); });
                button << app.prompts->messageMs;
                if (app.prompts->lastMessage != QLatin1String("Database compression complete.")) {
                    std::fprintf(stderr, "Compress failed: %s\n", qPrintable(app.prompts->lastMessage));
                    return 1;
                }
            }
            afterMb = QFileInfo(path).size() / 1048576.0;
            if (!copyLog(source, path))
                return 1;
            shell << Bench::shellStatementMillis(path, QStringLiteral("vacuum;"), application.path(QStringLiteral("out.txt")));
            // The same statement work as the button and the list it refreshes: VACUUM, then the list's SELECT.
            if (!copyLog(source, path))
                return 1;
            shellWithList << Bench::shellStatementMillis(path, QStringLiteral("vacuum;\n") + Bench::kFlightListSelect,
                                                         application.path(QStringLiteral("out.txt")));
        }
        Bench::printRatio("Compress + flight list / VACUUM", flights, Bench::median(ours), Bench::median(shell));
        Bench::printRatio("Compress + flight list / VACUUM+SELECT", flights, Bench::median(ours), Bench::median(shellWithList));
        std::printf("%-34s %7d flights  until the message showed %.1f ms: ratio %.2f; file %.1f MB before, %.1f MB after\n", "",
                    flights, Bench::median(button), Bench::median(button) / std::max(0.001, Bench::median(shell)), beforeMb,
                    afterMb);
        QFile::remove(source);
        QFile::remove(application.databasePath());
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark);
}
