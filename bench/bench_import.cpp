// Importing a foreign flight log (a header, US dates, city, class and aircraft names, 12-hour
// times, "1,234" miles) against the sqlite3 shell importing the same file into a table of its 17
// columns (`.mode tabs`, `BEGIN; delete; .import; COMMIT`), at 20,000, 100,000 and 500,000 lines:
// each side a cold process timed from its start to its end, several runs, medians: the ratio
// compares those two. Ours is importrun, a program that only imports and links only Qt's core and
// SQLite: it runs the whole import (file, error log, look-ups in the shipped 5,614 airports, one
// transaction); the import's own time inside its process is shown beside it, with
// no ratio, since the shell's .import cannot be timed apart from its process. Arguments: the line
// counts; VEXA_BENCH_RUNS the runs.

#include "benchprocess.h"
#include "benchutil.h"

#include "platform/textfile.h"
#include "utilities/flightlogimport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

// Writes the file: field i feeds target i, dates spread over nineteen years.
bool writeImportFile(const QString &path, int count)
{
    static const char *const cities[] = {"London", "New York",    "Frankfurt", "Sydney", "Tokyo", "Singapore",
                                         "Dubai",  "Los Angeles", "Paris",     "Zurich", "LHR",   "JFK"};
    static const char *const airlines[] = {"BA", "LH", "QF", "SQ", "EK", "AA", "AF", "LX"};
    static const char *const classes[] = {"Economy", "Business", "First", "Y", "J"};
    static const char *const aircraft[] = {"744", "B738", "Airbus A320", "77W", "Boeing 787"};
    TextFile::LineWriter file(path);
    if (!file.open())
        return false;
    file.writeLine(QStringLiteral("Date\tAirline\tFlight\tFrom\tDep sched\tDep\tTo\tArr sched\tArr\tClass\tSeat\tAircraft\tReg\t"
                                  "Category\tRemarks\tMiles\tArrival"));
    const QDate first(1990, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate date = first.addDays(qint64(i) * 6900 / count);
        const QString time = QStringLiteral("%1:%2 %3")
                                 .arg(1 + i % 12)
                                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 2 ? QStringLiteral("PM") : QStringLiteral("AM"));
        const QString usDate = QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
        file.writeLine(QStringList{
            usDate, QString::fromLatin1(airlines[i % 8]), QString::number(100 + i % 900), QString::fromLatin1(cities[i % 12]),
            time, i % 5 ? time : QString(), QString::fromLatin1(cities[(i * 7 + 3) % 12]), time, i % 5 ? time : QString(),
            QString::fromLatin1(classes[i % 5]), QStringLiteral("%1A").arg(10 + i % 40), QString::fromLatin1(aircraft[i % 5]),
            QStringLiteral("G-EUYA"), i % 3 ? QStringLiteral("Business") : QStringLiteral("Holiday"),
            i % 4 == 0 ? QStringLiteral("Window seat, it's quiet") : QString(),
            QStringLiteral("%1,%2").arg(1 + i % 9).arg(i % 1000, 3, 10, QLatin1Char('0')),
            date.addDays(i % 7 == 0 ? 1 : 0).toString(Qt::ISODate)}
                           .join(QLatin1Char('\t')));
    }
    return file.commit();
}

// The reference tables the import looks names up in: the shipped airports, and a few classes,
// aircraft and a category; the shell's table of the file's columns.
bool prepareDatabase(const QString &path)
{
    QStringList airports;
    if (!TextFile::readLines(QDir(QStringLiteral(VEXA_DATA_DIR)).filePath(QStringLiteral("Airports.txt")), airports))
        return false;
    return Bench::createDatabase(path, [&](Database &db) {
        PreparedStatement insert = db.prepare(QStringLiteral("insert into airports values (?,?,?,?,?,?)"));
        for (const QString &line : std::as_const(airports)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            insert.execute(
                {f.value(0), f.value(1), f.value(2), f.value(3).toDouble(), f.value(4).toDouble(), f.value(5).toDouble()});
        }
        for (const char *sql :
             {"insert into classes values ('Y','Economy',''),('J','Business',''),('F','First','')",
              "insert into aircraft values ('744','B744','Boeing 747-400',''),('738','B738','Boeing 737-800',''),"
              "('320','A320','Airbus A320',''),('788','B788','Boeing 787-8','')",
              "insert into categories values ('Business','Business')",
              "create table imp (c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17)"})
            Bench::require(db.execute(QString::fromLatin1(sql)), db, sql);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    const QStringList args = application.arguments();

    const QList<int> sizes = Bench::flightCounts(args.mid(1));
    const int runs = Bench::runCount();
    std::printf("Import of a foreign flight log, cold process against cold sqlite3 shell (BEGIN; delete; .import; COMMIT "
                "into a table of the file's columns); medians of %d runs\n",
                runs);
    const QString database = application.databasePath();
    if (!prepareDatabase(database))
        return 1;
    for (int lines : sizes) {
        const QString file = application.path(QStringLiteral("foreign log %1.txt").arg(lines));
        if (!writeImportFile(file, lines)) {
            std::fprintf(stderr, "cannot write the import file\n");
            return 1;
        }
        QVector<double> step, process, shell;
        long oursPeak = 0, shellPeak = 0;
        for (int run = 0; run < runs; ++run) {
            const Bench::ProcessRun mine = Bench::runProcess(QStringLiteral(VEXA_IMPORT_RUN), {database, file});
            double ms = 0;
            int rows = 0;
            if (mine.status != 0 || std::sscanf(mine.out.constData(), "%lf %d", &ms, &rows) != 2 || rows != lines) {
                std::fprintf(stderr, "our import failed\n");
                return 1;
            }
            step << ms;
            process << mine.ms;
            oursPeak = std::max(oursPeak, mine.peakKb);
            const Bench::ProcessRun theirs = Bench::runShell(
                database, QStringLiteral(".mode tabs\nBEGIN;\ndelete from imp;\n.import '%1' imp\nCOMMIT;\n").arg(file));
            shell << theirs.ms;
            shellPeak = std::max(shellPeak, theirs.peakKb);
        }
        const double shellMs = Bench::median(shell);
        Bench::printRatio("import, cold process each", lines, Bench::median(process), shellMs);
        std::printf("%-34s %7d flights  the import inside our process %.1f ms; peak RSS ours %ld MB, sqlite3 %ld MB\n", "", lines,
                    Bench::median(step), oursPeak / 1024, shellPeak / 1024);
        QFile::remove(file);
    }
    return 0;
}
