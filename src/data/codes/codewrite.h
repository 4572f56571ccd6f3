#pragma once

#include "data/common/changenotice.h"
#include "data/common/loadedrecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class Database;

// The code windows' writes to their tables. Each runs its statements in order and commits them,
// or rolls everything back on the first failure. A write on the loaded record changes its row
// only while the row still holds what was loaded (LoadedRecord::write); a change leaves a column
// of the record whose stored text is not UTF-8 as stored unless its value differs from the one
// loaded. A committed write that changed a stored value is announced on changes
// (ChangeNotice::replaceCodes) with source, the window that wrote, which has no need to hear of its
// own change; nothing else is announced. A change to the values the rows hold already writes nothing.
namespace CodeWrite {

// Columns of the table with their new values, in order. The statements name each column as the
// table's description (data/codes/codetables.h) spells it; a write that names a column the table
// does not have fails and runs nothing.
using Columns = QList<QPair<QString, QVariant>>;

enum class Outcome { Done, Gone, Failed };

struct Result
{
    // Done: committed. Gone: the loaded record was changed or removed elsewhere, nothing changed.
    // Failed: rolled back.
    Outcome outcome = Outcome::Done;
    QString error;             // Failed: the database's text
    bool commitFailed = false; // Failed: every statement ran, the commit failed
    bool onRecord = false;     // a statement was run on the loaded record
    bool changed = false;      // Done: a stored value changed (an update to the values stored runs nothing)
    qint64 rowid = 0;          // add, Done: the rowid of the row inserted
};

// Why the columns' values cannot be stored, or "" when they can: a value longer than its column
// allows (the table's description), the message naming the field. A stored record's value may
// keep the length it was loaded with; record is that record, none for a new one. Every write
// below refuses such values (Failed, with this message) and runs nothing.
QString overLimit(CodeTable table, const Columns &columns, const std::optional<LoadedRecord> &record = std::nullopt);

// Inserts a row with the columns given.
Result add(Database &db, ChangeNotice &changes, CodeTable table, const Columns &columns, QObject *source = nullptr);
// Sets the columns of the loaded record's row (Gone without a record).
Result change(Database &db, ChangeNotice &changes, CodeTable table, const std::optional<LoadedRecord> &record,
              const Columns &columns, QObject *source = nullptr);
// Deletes the loaded record's row (Gone without a record).
Result remove(Database &db, ChangeNotice &changes, CodeTable table, const std::optional<LoadedRecord> &record,
              QObject *source = nullptr);
// Sets the columns of every row stored with the code (in the table's code column): the loaded
// record's row first when one is given, so that a record changed elsewhere stops the write.
Result changeEvery(Database &db, ChangeNotice &changes, CodeTable table, const QString &code,
                   const std::optional<LoadedRecord> &loaded, const Columns &columns, QObject *source = nullptr);
// Deletes every row stored with the code, the loaded record's row first when one is given.
Result removeEvery(Database &db, ChangeNotice &changes, CodeTable table, const QString &code,
                   const std::optional<LoadedRecord> &loaded, QObject *source = nullptr);

} // namespace CodeWrite
