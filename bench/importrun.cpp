// The import benchmark's cold process: imports a tab-separated flight log into a database,
// replacing the flights it holds (every field feeding the target of its position, a header line,
// US English dates), and prints the run's own time in ms and the number of flights added. It
// links only the data layer (Qt's core and SQLite), as the shell it is compared with links only
// SQLite. Arguments: the database, the file.

#include "platform/database.h"
#include "utilities/flightlogimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: importrun DATABASE FILE\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString database = QString::fromLocal8Bit(argv[1]);
    Database db;
    db.setDatabaseFile(database);
    if (!db.connect())
        return 1;
    ImportSettings settings;
    settings.filePath = QString::fromLocal8Bit(argv[2]);
    for (int i = 0; i < kImportTargets; ++i)
        settings.map.targets[i] = {i, true};
    settings.ignoreHeaderRow = true;
    settings.deleteCurContents = true;
    settings.runStart = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
    settings.logPath = QFileInfo(database).dir().filePath(importLogName(settings.runStart));
    QElapsedTimer timer;
    timer.start();
    const ImportOutcome outcome = importFlightlog(db, settings);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!outcome.imported) {
        std::fprintf(stderr, "the import failed: %s\n", qPrintable(outcome.message));
        return 1;
    }
    std::printf("%.3f %d\n", ms, outcome.rows);
    return 0;
}
