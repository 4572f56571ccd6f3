#include "data/import/flightlogimport.h"

#include "base/database.h"
#include "base/dateforms.h"
#include "base/textfile.h"
#include "data/backup/backuptables.h"
#include "data/backup/reloadfile.h"
#include "data/common/changenotice.h"
#include "data/common/counted.h"
#include "data/common/workonfile.h"
#include "data/import/importinsert.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString kNothingImported = QStringLiteral("No flight was imported, so the flight log was not changed.");

// Whether the user's yes was given to this run's reading: the same lines and the same counts.
bool saidYesTo(const std::optional<ImportSettings::Answered> &yes, const ImportOutcome &outcome)
{
    if (!yes)
        return false;
    const ReplaceCounts &asked = yes->replaced, &found = outcome.replaced;
    return yes->linesRead == outcome.linesRead && asked.fileRows == found.fileRows && asked.heldRows == found.heldRows
           && asked.heldCodes == found.heldCodes && asked.keptCodes == found.keptCodes;
}

} // namespace

QString importLogName(const QDateTime &runStart)
{
    return QStringLiteral("FlightlogLogfile-") + DateForms::sqlDate(runStart.date()) + QStringLiteral(".txt");
}

QString importSummary(int rows, int skipped, const QString &logPath, const QString &logProblem, qint64 deleted)
{
    const QString notImported = counted(skipped, u"line", u"lines") + QStringLiteral(" not imported.");
    QString summary;
    QString logNote;
    if (rows > 0) {
        const QString deletedFirst =
            deleted > 0 ? counted(deleted, u"flight", u"flights") + QStringLiteral(" deleted, ") : QString();
        summary = QStringLiteral("Flightlog imported\n\n") + deletedFirst + counted(rows, u"flight", u"flights")
                  + QStringLiteral(" imported, ") + notImported;
        logNote = QStringLiteral("Be sure to check the logfile for any errors:\n");
    } else {
        summary = kNothingImported + QStringLiteral("\n\n")
                  + (skipped > 0 ? notImported : QStringLiteral("The file holds no line to import."));
        logNote = QStringLiteral("The logfile says why:\n");
    }
    if (!logProblem.isEmpty())
        return summary + QStringLiteral("\n\n") + logProblem;
    // A file with no line has nothing in its log to read.
    if (rows == 0 && skipped == 0)
        return summary;
    return summary + QStringLiteral("\n\n") + logNote + QDir::toNativeSeparators(QFileInfo(logPath).absoluteFilePath());
}

QString importQuestion(const QString &filePath, const ReplaceCounts &replaced)
{
    return replaceQuestion(QFileInfo(filePath).fileName() + QStringLiteral(" holds ")
                               + counted(replaced.fileRows, u"flight", u"flights") + QStringLiteral(" to import"),
                           BackupTables::flightlog(), replaced);
}

QString openChosenFile(const QString &path, TextFile::LineReader &reader)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("File does not exist: ") + file.absoluteFilePath();
    QString error;
    if (!reader.open(&error))
        return QStringLiteral("The file could not be read: ") + file.absoluteFilePath() + QStringLiteral("\n\n") + error;
    return QString();
}

QString readFailure(const QString &path, const TextFile::LineReader &reader)
{
    return QStringLiteral("The file could not be read: ") + QFileInfo(path).absoluteFilePath() + QStringLiteral("\n\n")
           + reader.errorString();
}

namespace {

// The run itself, on the connection given; turn, when given, runs after each stored line. No
// line is read further than the longest a flight can be with values up to longestValue.
ImportOutcome runImport(Database &db, const ImportSettings &settings, qint64 longestValue, const std::function<void()> &turn)
{
    ImportOutcome outcome;
    TextFile::LineReader reader(settings.filePath);
    readRowsOf(reader, BackupTables::flightlog(), longestValue);
    outcome.message = openChosenFile(settings.filePath, reader);
    if (!outcome.message.isEmpty())
        return outcome;
    QString error;
    auto logFailure = [&] {
        return QStringLiteral("The log file could not be written: ") + QFileInfo(settings.logPath).absoluteFilePath()
               + QStringLiteral("\n\n") + error;
    };
    // The log's name is the program's, not the user's choice.
    TextFile::LineWriter log(settings.logPath, TextFile::PathChosen::ByProgram);
    if (!log.open(&error)) {
        // A run that imported its flights and then lost its log says the same first words: this
        // one says that it changed nothing.
        outcome.message = logFailure() + QStringLiteral("\n\n") + kNothingImported;
        return outcome;
    }

    int lineNumber = 0;
    auto logLine = [&](const QString &message) { log.writeLine(QString::number(lineNumber) + message); };
    // A database failure undoes the whole run, the deletion included; the log keeps what was found,
    // and the message says, after its reason, that nothing changed.
    auto fail = [&](const QString &message) {
        db.rollback();
        log.commit();
        outcome.rows = 0;
        outcome.message = message + QStringLiteral("\n\n") + kNothingImported;
        return outcome;
    };
    auto rowFailure = [&](const QString &statement, const QString &error) {
        const QString message = QStringLiteral("Row ") + QString::number(lineNumber) + QStringLiteral(" : ") + error;
        logLine(QStringLiteral("  : Insert into database failed for query ") + statement);
        return fail(message);
    };

    // The flights and dates the log holds before it is emptied, against those that take their place.
    std::optional<HeldRows> held;
    if (settings.deleteCurContents) {
        held.emplace();
        if (!held->read(db, BackupTables::flightlog(), QStringLiteral("flightlog"))
            || !db.execute(QStringLiteral("delete from flightLog")))
            return fail(db.errorMessage());
    }
    // The rows are inserted inside the run's one transaction.
    if (!db.inTransaction() && !db.execute(QStringLiteral("begin")))
        return fail(db.errorMessage());
    ImportInserter insert(db.handle());
    if (!insert.isValid())
        return fail(insert.error());

    ImportLineConverter converter(db, settings.map, settings.runStart.date().year());
    // Each line stays in its UTF-8 bytes: fields are converted and bound from them in place. A field
    // that is not UTF-8 is read as Latin-1 on its own, leaving the line's other fields as written.
    QByteArray line;
    if (settings.ignoreHeaderRow && reader.readFields(line))
        lineNumber = 1;
    ImportRow row;
    QStringList problems;
    // A replacing run keeps a digest of the lines it read, for its question's yes to hold for
    // those lines only.
    std::optional<QCryptographicHash> linesRead;
    if (held)
        linesRead.emplace(QCryptographicHash::Blake2b_256);
    while (reader.readFields(line)) {
        ++lineNumber;
        if (linesRead) {
            linesRead->addData(line);
            linesRead->addData(QByteArrayView("\n"));
        }
        problems.clear();
        const auto result = converter.convert(line, row, problems);
        for (const QString &problem : std::as_const(problems))
            logLine(problem);
        if (result == ImportLineConverter::Result::Skipped) {
            ++outcome.skipped;
            continue;
        }
        if (result == ImportLineConverter::Result::DatabaseFailed)
            return rowFailure(converter.failedStatement(), converter.failedError());
        if (!insert.insert(row))
            return rowFailure(ImportInserter::shown(row), insert.error());
        ++outcome.rows;
        if (held)
            held->countRow(held->looksForCodes() ? row[tFltDate].text : QByteArrayView());
        if (turn)
            turn();
    }
    if (reader.failed())
        return fail(readFailure(settings.filePath, reader));
    // A file that brought in no flight changes nothing: emptying the flight log for it would only
    // lose the log.
    if (held) {
        outcome.replaced = held->counts();
        outcome.linesRead = linesRead->result();
    }
    if (outcome.rows == 0) {
        db.rollback();
    } else if (held && (settings.yesTo ? !saidYesTo(settings.yesTo, outcome) : outcome.replaced.asksFirst())) {
        // Fewer flights than the log held, or few of its dates: the user is asked first, and the
        // log stays as it was until the answer is yes. A yes holds for the reading it was asked
        // about: a file that changed since is asked about again.
        db.rollback();
        outcome.unanswered = true;
    } else {
        if (!db.commit())
            return fail(db.errorMessage());
        outcome.imported = true;
        outcome.categoriesAdded = converter.addedCategory();
        outcome.deleted = outcome.replaced.heldRows;
    }

    log.writeLine(QStringLiteral("-------------- End of Error Log File ") + DateForms::longDate(settings.runStart.date())
                  + QLatin1Char(' ') + DateForms::shortTime(settings.runStart.time()) + QStringLiteral(" --------------"));
    const bool logWritten = log.commit(&error);
    if (outcome.unanswered)
        return outcome;
    outcome.message =
        importSummary(outcome.rows, outcome.skipped, settings.logPath, logWritten ? QString() : logFailure(), outcome.deleted);
    return outcome;
}

} // namespace

ImportOutcome importFlightlog(Database &db, ChangeNotice &changes, const ImportSettings &settings,
                              const std::function<void()> &turn)
{
    ImportOutcome outcome;
    // The lines are bounded by the longest value of the caller's connection, wherever the run goes.
    const qint64 longest = longestValue(db);
    // With the windows to keep painted, the run (its look-ups, inserts and commit, which at a
    // large log can hold the thread for a long time) goes on a connection of its own in a thread
    // of its own where it may (mayRunApart), and turn runs every few ms meanwhile; the caller's
    // connection stays idle, and sees the new flights once they are committed. Otherwise the run
    // stays here, inside what the caller's connection holds pending, yielding between lines.
    runOnFile(
        db,
        [&](Database &on, const std::function<void()> &turn) {
            outcome = runImport(on, settings, longest, turn);
            return true;
        },
        turn);
    if (outcome.imported) {
        if (outcome.categoriesAdded)
            changes.replaceCodes(CodeTable::Categories);
        changes.replaceFlights();
    }
    return outcome;
}
