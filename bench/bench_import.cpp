// Importing a 20,000-line foreign flight log (a header, US dates, city and class names, aircraft
// types, 12-hour times) against the sqlite3 shell importing the same file into a table of its
// columns (`.mode tabs`, `.import`), and against the plain inserts of its fields in SQLite, in the
// same run.

#include "benchutil.h"

#include "platform/textfile.h"
#include "utilities/flightlogimport.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLines = 20000;
constexpr int kRuns = 5;

// The file's 17 fields in the flight log's order, so that field i feeds target i.
QStringList importLines(int count)
{
    static const char *const cities[] = {"London", "New York", "Frankfurt", "Sydney", "Tokyo", "Singapore", "Dubai",
                                         "Los Angeles", "Paris", "Zurich", "LHR", "JFK"};
    static const char *const airlines[] = {"BA", "LH", "QF", "SQ", "EK", "AA", "AF", "LX"};
    static const char *const classes[] = {"Economy", "Business", "First", "Y", "J"};
    static const char *const aircraft[] = {"744", "B738", "Airbus A320", "77W", "Boeing 787"};
    QStringList lines;
    lines.reserve(count + 1);
    lines << QStringLiteral("Date\tAirline\tFlight\tFrom\tDep sched\tDep\tTo\tArr sched\tArr\tClass\tSeat\tAircraft\tReg\t"
                            "Category\tRemarks\tMiles\tArrival");
    const QDate first(1990, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate date = first.addDays(i * 6900 / count);
        const QString time = QStringLiteral("%1:%2 %3").arg(1 + i % 12).arg(i % 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 2 ? QStringLiteral("PM") : QStringLiteral("AM"));
        const QString usDate = QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
        lines << QStringList{usDate, QString::fromLatin1(airlines[i % 8]), QString::number(100 + i % 900),
                             QString::fromLatin1(cities[i % 12]), time, i % 5 ? time : QString(),
                             QString::fromLatin1(cities[(i * 7 + 3) % 12]), time, i % 5 ? time : QString(),
                             QString::fromLatin1(classes[i % 5]), QStringLiteral("%1A").arg(10 + i % 40),
                             QString::fromLatin1(aircraft[i % 5]), QStringLiteral("G-EUYA"),
                             i % 3 ? QStringLiteral("Business") : QStringLiteral("Holiday"),
                             i % 4 == 0 ? QStringLiteral("Window seat, it's quiet") : QString(),
                             QStringLiteral("%1,%2").arg(1 + i % 9).arg(i % 1000, 3, 10, QLatin1Char('0')),
                             date.addDays(i % 7 == 0 ? 1 : 0).toString(Qt::ISODate)}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}

int rowCount(Database &db, const QString &table)
{
    auto rs = db.select(QStringLiteral("select count(*) from ") + table);
    return rs ? int(rs->idxField(1).integerValue()) : -1;
}

// The reference tables the import looks names up in: the shipped airports and a few classes and aircraft.
bool loadReferenceTables(Database &db)
{
    QStringList lines;
    if (!TextFile::readLines(QDir(QStringLiteral(VEXA_DATA_DIR)).filePath(QStringLiteral("Airports.txt")), lines))
        return false;
    PreparedStatement insert = db.prepare(QStringLiteral("insert into airports values (?,?,?,?,?,?)"));
    for (const QString &line : std::as_const(lines)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (!insert.execute({f.value(0), f.value(1), f.value(2), f.value(3).toDouble(), f.value(4).toDouble(), f.value(5).toDouble()}))
            return false;
    }
    for (const char *sql : {"insert into classes values ('Y','Economy',''),('J','Business',''),('F','First','')",
                            "insert into aircraft values ('744','B744','Boeing 747-400',''),('738','B738','Boeing 737-800',''),"
                            "('320','A320','Airbus A320',''),('788','B788','Boeing 787-8','')",
                            "insert into categories values ('Business','Business')"})
        if (!db.execute(QString::fromLatin1(sql)))
            return false;
    return db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString database = application.databasePath();
    if (!Bench::createDatabase(database))
        return 1;
    const QString file = application.path(QStringLiteral("foreign log.txt"));
    if (!TextFile::writeLines(file, importLines(kLines))) {
        std::fprintf(stderr, "cannot write the import file\n");
        return 1;
    }

    Database db;
    db.setDatabaseFile(database);
    if (!db.connect() || !loadReferenceTables(db) || !db.execute(QStringLiteral("create table imp (c1,c2,c3,c4,c5,c6,c7,c8,"
                                                                                 "c9,c10,c11,c12,c13,c14,c15,c16,c17)"))
        || !db.commit()) {
        std::fprintf(stderr, "cannot prepare the database: %s\n", qPrintable(db.errorMessage()));
        return 1;
    }

    ImportSettings settings;
    settings.filePath = file;
    for (int i = 0; i < kImportTargets; ++i)
        settings.map.targets[i] = {i, true};
    settings.ignoreHeaderRow = true;
    settings.deleteCurContents = true;
    settings.runStart = QDateTime(QDate(2009, 3, 14), QTime(12, 0));
    settings.logPath = application.path(importLogName(settings.runStart));

    double ours = 1e300, shell = 1e300, plain = 1e300;
    int oursRows = 0, shellRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        ImportOutcome outcome;
        ours = std::min(ours, Bench::millis([&] { outcome = importFlightlog(db, settings); }));
        if (!outcome.imported) {
            std::fprintf(stderr, "the import failed: %s\n", qPrintable(outcome.message));
            return 1;
        }
        oursRows = rowCount(db, QStringLiteral("flightlog"));

        shell = std::min(shell, Bench::shellMillis(database, QStringLiteral(".mode tabs\nBEGIN;\ndelete from imp;\n"
                                                                            ".import \"%1\" imp\nCOMMIT;\n").arg(file)));
        shellRows = rowCount(db, QStringLiteral("imp"));

        // The same file's fields inserted as they stand, in one transaction with one statement.
        plain = std::min(plain, Bench::millis([&] {
            QStringList lines;
            TextFile::readLines(file, lines);
            db.execute(QStringLiteral("delete from imp"));
            PreparedStatement insert = db.prepare(QStringLiteral("insert into imp values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            QVariantList values;
            for (const QString &line : std::as_const(lines)) {
                values.clear();
                const QStringList fields = line.split(QLatin1Char('\t'));
                for (int i = 0; i < 17; ++i)
                    values << fields.value(i);
                insert.execute(values);
            }
            db.commit();
        }));
    }
    Bench::report("import 20,000-line foreign log", ours, shell);
    Bench::report("  against plain inserts in SQLite", ours, plain);
    std::printf("%-40s rows: ours %d, sqlite3 %d (best of %d runs each)\n", "", oursRows, shellRows, kRuns);
    return 0;
}
