#pragma once

#include "data/backup/heldrows.h"
#include "data/import/importconversion.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class ChangeNotice;
class Database;

// One import of a tab-separated flight log: what the user chose on the import page.
struct ImportSettings
{
    QString filePath;
    ImportColumnMap map;
    bool ignoreHeaderRow = true;
    bool deleteCurContents = false;
    // The user has said yes to a deletion that leaves fewer flights than the log held, or few of
    // its dates (ImportOutcome::unanswered), as the question named it: the counts of the run that
    // asked and the file's lines that run read. The run commits it only when it reads the same
    // lines and counts the same flights; otherwise it asks again about what it read.
    struct Answered
    {
        ReplaceCounts replaced;
        QByteArray linesRead;
    };
    std::optional<Answered> yesTo;
    QString logPath;
    QDateTime runStart;
};

struct ImportOutcome
{
    bool imported = false;        // flights were added and committed
    QString message;              // to show the user: what the run did, or why it stopped
    int rows = 0;                 // flights added
    int skipped = 0;              // lines read (a header row ignored is not) that added no flight
    bool categoriesAdded = false; // the committed flights brought new categories
    qint64 deleted = 0;           // flights the deletion of the current contents took out (committed)
    // The run would empty the log for fewer flights than it held, or for flights that carry fewer
    // than half of its dates, and the user has not said yes to what it read (or said yes to
    // another reading of the file, which changed meanwhile): everything was rolled back, and
    // replaced says what the run found. Ask, then run again with yesTo.
    bool unanswered = false;
    ReplaceCounts replaced; // with deleteCurContents: the flights held and their dates, against those imported
    QByteArray linesRead;   // with deleteCurContents: a digest of the file's lines the run read
};

namespace TextFile {
class LineReader;
}

// Opens a text file chosen by the user. "" when it is open, else the message that says why not:
// the file is missing or cannot be read.
QString openChosenFile(const QString &path, TextFile::LineReader &reader);
// The message for a chosen file whose reading failed after it was opened.
QString readFailure(const QString &path, const TextFile::LineReader &reader);

// The error log's name for a run that starts at that moment.
QString importLogName(const QDateTime &runStart);

// What a run that read the whole file tells the user: how many flights it deleted first and added,
// how many lines it did not import, and where its log is; logProblem, when not empty, says why the
// log is missing instead. A run that added no flight does not read as a success (and deleted none).
QString importSummary(int rows, int skipped, const QString &logPath, const QString &logProblem = QString(), qint64 deleted = 0);

// The question asked before a run that empties the log would leave fewer flights than it held, or
// few of its dates: the file's flights to import, the flights held, the dates kept.
QString importQuestion(const QString &filePath, const ReplaceCounts &replaced);

// Opens the file and creates the error log before anything changes; then, in one
// transaction with one prepared insert, empties the flight log when asked and adds one flight per
// line, logging every line skipped or changed. A database failure rolls all of it back, and so
// does a file that adds no flight (the flight log stays as it was, emptied or not), and so does a
// deletion that would leave fewer flights than the log held, or few of its dates, until the user
// has said yes to it (unanswered). The log is written on every way out. Given turn, the run goes on a connection of its own in a thread of its
// own while turn runs every few ms on this one; where db holds pending changes (which the run then
// joins) or has no file, it runs on db here, turn running after each stored line. Once the
// flights are committed, changes says that the flights changed, and that the categories did when
// the run added one.
ImportOutcome importFlightlog(Database &db, ChangeNotice &changes, const ImportSettings &settings,
                              const std::function<void()> &turn = {});
