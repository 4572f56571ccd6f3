/*
 * Runs the backup reload and the flight-log import on arbitrary bytes against a test database, and
 * returns what is not sane about the outcome, or an empty string when it is sane. Each entry point
 * first seeds the target table to one committed row "OLD" plus the two shipped categories, then
 * writes the bytes to picked.txt and runs the reader. It then checks that no transaction is left
 * open. A refused file must leave the seed untouched; an accepted one must store exactly as many
 * rows as the file has row lines, or as the import reports.
 */
#include "textreaders.h"

#include "base/textfile.h"
#include "data/backup/backuptables.h"
#include "data/backup/reloadfile.h"
#include "data/import/flightlogimport.h"
#include "dbfixtures.h"

#include <QFile>

namespace {

// Only the five reloadable tables are found; any other name gives nullptr, which reload reports as
// "no table".
const TableDescription *description(const QString &table)
{
    for (const TableDescription *d : {&BackupTables::airports(), &BackupTables::airlines(), &BackupTables::aircraft(),
                                      &BackupTables::classes(), &BackupTables::flightlog()})
        if (d->table == table)
            return d;
    return nullptr;
}

// The column every table's seeded row is told apart by.
QString firstColumn(const TableDescription &table)
{
    return table.fields.value(0).column;
}

const QStringList kCategories = {"Business|Business", "Personal|Personal"};

// Puts the table back to one committed row "OLD" and the categories to the two the schema ships.
QString seed(Database &db, const TableDescription &table)
{
    // The && chain stops at the first failing statement, so errorMessage describes that statement;
    // the commit comes last, so the seeded row is what a later rollback returns to.
    const bool done = db.execute("delete from " + table.table)
                      && db.execute(QString("insert into %1 (%2) values ('OLD')").arg(table.table, firstColumn(table)))
                      && db.execute("delete from categories")
                      && db.execute("insert into categories values ('Business','Business'), ('Personal','Personal')")
                      && db.commit();
    return done ? QString() : "seeding failed: " + db.errorMessage();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the whole buffer was written; an empty input still counts as written, as a
    // zero-length file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The lines a reload reads rows from: those holding something besides tabs.
qsizetype rowLines(const QString &path)
{
    TextFile::LineReader reader(path);
    if (!reader.open())
        return -1;
    qsizetype count = 0;
    QByteArray line;
    // A line made only of tabs, or an empty line (0 tabs == size 0), adds nothing: "\t\t" adds 0,
    // "A\tB" adds 1.
    while (reader.readLine(line))
        count += line.count('\t') == line.size() ? 0 : 1;
    return count;
}

qsizetype rowCount(Database &db, const QString &table)
{
    const QStringList counted = rows(db, "select count(*) from " + table);
    // A query that does not yield exactly one value gives -1, so the caller's comparison reports
    // it as a mismatch.
    return counted.size() == 1 ? counted.first().toLongLong() : -1;
}

// What every run leaves behind, whatever the file held.
QString settled(TextReaders::Services &t)
{
    return t.db().inTransaction() ? QStringLiteral("a transaction was left open") : QString();
}

QString untouched(TextReaders::Services &t, const TableDescription &table)
{
    // Read through the database file path rather than t.db(), so only committed rows are compared.
    const QStringList kept = committedRows(t.databasePath(), QString("select %1 from %2").arg(firstColumn(table), table.table));
    // The message shows at most the first three rows found.
    if (kept != QStringList("OLD"))
        return "a refused file changed the table: " + kept.mid(0, 3).join(", ");
    if (committedRows(t.databasePath(), "select * from categories order by 1") != kCategories)
        return "a refused file changed the categories";
    return QString();
}

} // namespace

namespace TextReaders {

QStringList reloadTables()
{
    return {"airports", "airlines", "aircraft", "classes", "flightlog"};
}

QString reload(Services &t, const QString &table, const QByteArray &bytes)
{
    const TableDescription *d = description(table);
    if (!d)
        return "no table " + table;
    if (const QString failed = seed(t.db(), *d); !failed.isEmpty())
        return failed;
    const QString path = t.path("picked.txt");
    if (!writeBytes(path, bytes))
        return "the file could not be written";

    bool loaded = false;
    {
        ReloadFile file(*d, path, t.db());
        // WrongCount and NotProper are treated as refusals and fall through to the untouched
        // check; any other status that is not Ready is reported as a failure.
        if (file.status() == ReloadFile::Ready) {
            TableReplacement replacement = file.replaceRows(t.db(), t.changes);
            // A file that carries none of the seeded row's codes waits for an answer: the answer,
            // taken from the file, lets both ways be met. Let go, it rolls back.
            if (replacement.isPending() && bytes.size() % 2)
                replacement.keep();
            // Only a final Replaced outcome counts as loaded; a replacement that was let go is
            // checked as untouched.
            loaded = replacement.outcome().result == ReplaceOutcome::Replaced;
        } else if (file.status() != ReloadFile::WrongCount && file.status() != ReloadFile::NotProper) {
            return "the picked file was not read: " + file.error();
        }
    }

    if (QString problem = settled(t); !problem.isEmpty())
        return problem;
    if (!loaded)
        return untouched(t, *d);
    // The expected count is taken from the same file the reload read.
    const qsizetype expected = rowLines(path);
    const qsizetype stored = rowCount(t.db(), d->table);
    if (stored != expected)
        return QString("loaded %1 rows from %2 lines").arg(stored).arg(expected);
    return QString();
}

QString import(Services &t, const QByteArray &bytes)
{
    const TableDescription &flights = BackupTables::flightlog();
    if (const QString failed = seed(t.db(), flights); !failed.isEmpty())
        return failed;
    ImportSettings settings;
    settings.filePath = t.path("picked.txt");
    if (!writeBytes(settings.filePath, bytes))
        return "the file could not be written";
    // Every column i is mapped to target i and enabled, so field positions follow file positions.
    for (int i = 0; i < kImportTargets; ++i)
        settings.map.targets[i] = {i, true};
    settings.ignoreHeaderRow = false;
    settings.deleteCurContents = true;
    // A fixed start time gives a predictable log name; removing that log first means the existence
    // check below sees only what this run wrote.
    settings.runStart = QDateTime(QDate(2026, 12, 14), QTime(15, 45));
    settings.logPath = t.path(importLogName(settings.runStart));
    QFile::remove(settings.logPath);

    const ImportOutcome outcome = importFlightlog(t.db(), t.changes, settings);

    if (QString problem = settled(t); !problem.isEmpty())
        return problem;
    if (!QFile::exists(settings.logPath))
        return "no error log was written";
    if (!outcome.imported)
        return untouched(t, flights);
    const qsizetype stored = rowCount(t.db(), flights.table);
    // An import that claims success with zero or fewer rows is also reported.
    if (outcome.rows <= 0 || stored != outcome.rows)
        return QString("imported %1 flights but the flight log holds %2").arg(outcome.rows).arg(stored);
    return QString();
}

} // namespace TextReaders
