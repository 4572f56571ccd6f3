#pragma once

#include "data/import/importconversion.h"

#include <QDateTime>
#include <QString>

#include <functional>

class ChangeNotice;
class Database;

// One import of a tab-separated flight log: what the user chose on the import page.
struct ImportSettings
{
    QString filePath;
    ImportColumnMap map;
    bool ignoreHeaderRow = true;
    bool deleteCurContents = false;
    QString logPath;
    QDateTime runStart;
};

struct ImportOutcome
{
    bool imported = false; // the rows are committed
    QString message;       // to show the user: why nothing was imported, or a problem with the log
    int rows = 0;          // flights added
};

namespace TextFile {
class LineReader;
}

// Opens a text file chosen by the user. "" when it is open, else the message that says why not:
// the file is missing or cannot be read.
QString openChosenFile(const QString &path, TextFile::LineReader &reader);
// The message for a chosen file whose reading failed after it was opened.
QString readFailure(const QString &path, const TextFile::LineReader &reader);

// What a run that was to replace the flight log but found no flight to import tells the user.
inline const QString kNothingImported =
    QStringLiteral("No flight was imported, so the flight log was not changed.\n\nBe sure to check the logfile for any errors.");

// The error log's name for a run that starts at that moment.
QString importLogName(const QDateTime &runStart);

// Opens the file and creates the error log before anything changes; then, in one
// transaction with one prepared insert, empties the flight log when asked and adds one flight per
// line, logging every line skipped or changed. A database failure rolls all of it back, and so
// does emptying the flight log for a file that adds no flight. The log is written on every way
// out; yield runs after each stored line. Once the flights are committed, changes says that the
// flights and the categories (a run may add categories) changed.
ImportOutcome importFlightlog(Database &db, ChangeNotice &changes, const ImportSettings &settings,
                              const std::function<void()> &yield = {});
