#pragma once

#include "data/backup/backuptables.h"
#include "data/backup/heldrows.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChangeNotice;
class Database;

namespace WorkApart {
class Underway;
}

namespace TextFile {
class LineReader;
}

// How the replacement of a table's rows by a backup file's lines ended, and the rows it counted:
// those the file held (inserted), the rows the table held before anything was emptied, and the
// codes they carried.
struct ReplaceOutcome : ReplaceCounts
{
    // EmptyFile: the file holds no row and the table held rows, which it keeps; nothing
    // was done. OtherTable: every line could be a line of the table's yieldsTo, whose file it is
    // taken to be; everything was rolled back. FewerRows, FewCodesKept: the file's rows are in the
    // table, pending, and they are fewer than the rows it held, or they carry fewer than half of
    // the codes its rows carried (losesCodes): TableReplacement keeps them or gives the rows back.
    enum Result { Replaced, DatabaseFailed, LineFailed, ReadFailed, EmptyFile, OtherTable, FewerRows, FewCodesKept };
    Result result = Replaced;
    // DatabaseFailed: the database's reason; LineFailed: the database's reason for refusing the
    // line, "" when the line does not fit the table's rows; ReadFailed: the file's.
    QString error;
    QByteArray line; // LineFailed: the line's bytes
    // Time fields whose text was no time, stored as NULL, and the file line of the first of them.
    int unreadableTimes = 0;
    qint64 firstUnreadableLine = 0;
};

// The outcome of replacing a table's rows and, while it is pending (FewerRows, FewCodesKept), the
// replacement itself: the file's rows are in the table inside the open transaction until keep()
// commits them or rollBack() gives them back; the caller asks the user meanwhile. Let go without
// either, it rolls them back where it is, without turning the event loop, so that no transaction is
// left open. One object owns the pending rows: it moves and is never copied.
class TableReplacement
{
public:
    // A settled replacement (any result but FewerRows and FewCodesKept), nothing left to decide.
    explicit TableReplacement(ReplaceOutcome outcome);
    // The pending rows of the table, in the connection's open transaction; keep() tells changes,
    // unless it is null (the caller's step then tells).
    TableReplacement(Database &db, ChangeNotice *changes, const TableDescription &table, ReplaceOutcome outcome);
    // The same in the open transaction of a connection of its own, which it closes once they are
    // committed or rolled back; both run in a thread of their own while turn is called here every
    // few ms (runApart), and the change notice is told here once they are committed. The work that
    // put them in lasts as long as they are pending (underway): meanwhile WorkApart::running() is
    // true, so that a look-up of the windows that meets the file locked fails at once and waits for
    // the commit or rollback (WorkApart::whenIdle) instead of the busy timeout.
    TableReplacement(std::unique_ptr<Database> own, std::unique_ptr<WorkApart::Underway> underway, std::function<void()> turn,
                     ChangeNotice *changes, const TableDescription &table, ReplaceOutcome outcome);
    TableReplacement(TableReplacement &&other) noexcept;
    // Rolls back what this one held pending, as letting it go does, before it takes the other's.
    TableReplacement &operator=(TableReplacement &&other) noexcept;
    ~TableReplacement();
    TableReplacement(const TableReplacement &) = delete;
    TableReplacement &operator=(const TableReplacement &) = delete;

    const ReplaceOutcome &outcome() const { return m_outcome; }
    bool isPending() const { return m_db != nullptr; }
    // Commits the pending rows and says on the change notice that the table's rows were replaced
    // (a file of no row loaded into an empty table replaced none):
    // Replaced, or DatabaseFailed when the commit fails, everything rolled back. A settled
    // replacement stays as it is.
    const ReplaceOutcome &keep();
    // Gives the pending rows back now (apart, turn called here meanwhile, on a connection of its
    // own): the table holds its rows again.
    void rollBack();

private:
    // Rolls back what is pending here, without turning the event loop, and ends the work.
    void letGo() noexcept;
    // Closes the replacement's own connection, and with it the work.
    void endWork() noexcept;

    Database *m_db = nullptr;                        // while pending
    std::unique_ptr<Database> m_own;                 // the connection m_db is, when it is the replacement's own
    std::unique_ptr<WorkApart::Underway> m_underway; // with m_own, until it is closed
    std::function<void()> m_turn;                    // with m_own: called here while its commit or rollback runs
    ChangeNotice *m_changes = nullptr;
    const TableDescription *m_table = nullptr;
    ReplaceOutcome m_outcome;
};

// Replaces every row of the table with the rows of a backup file, in one transaction with one
// prepared insert: the table is emptied, each line that holds a row inserted (holdsNoRow), and the
// whole committed; on any failure everything is rolled back, so the table keeps the rows it had.
// The guards are keyed by the rows the table held before anything was emptied, which heldIn holds
// (by default the table itself; re-creation gives the table it set aside): a file of no row never
// empties a table that held rows, and a file of fewer rows than it held, or one whose rows carry
// fewer than half of the codes the rows held carried (a file of another table, say), is not
// committed but left pending (FewerRows, FewCodesKept) for the caller to keep once the user has
// answered. The codes are looked up in a hash set of the held ones, as each line goes in. first is
// the file's first line that holds a row (empty when the file has none) and firstLineNumber its
// line number, every line counted; reader gives the lines after it, one at a time (as their bytes:
// each field is stored as the file holds it), so that neither the file nor its lines are held
// whole. turn runs after each inserted line. Once the rows are committed, changes says that the
// table's rows were replaced; a table being re-created (heldIn given) is told by its re-creation
// once its indexes are back (settleRecreatedTable). ReloadFile (reloadfile.h) opens and checks a
// file and hands it over.
TableReplacement replaceTableRows(Database &db, ChangeNotice &changes, const TableDescription &table,
                                  TextFile::LineReader &reader, const QByteArray &first, qint64 firstLineNumber,
                                  const QString &heldIn = {}, const std::function<void()> &turn = {});

// The same, with the windows kept painting where it may (runOnFileKept, as mayRunApart says): the
// whole replacement (the count of the rows and codes held, the table emptied, the rows put in and,
// where no question is left, the commit) runs on a connection of its own to db's file in a thread
// of its own, which reads the file meanwhile, while turn is called here every few ms (runApart); db
// stays idle. A pending replacement keeps that connection in its transaction, and the work under
// way, until it is kept or rolled back. The change notice is told here. Where db holds something
// pending (a re-creation's table set aside, which heldIn names), and where that connection cannot be
// opened, it runs here on db as replaceTableRows does, turn after each row.
TableReplacement replaceTableRowsApart(Database &db, ChangeNotice &changes, const TableDescription &table,
                                       TextFile::LineReader &reader, const QByteArray &first, qint64 firstLineNumber,
                                       const QString &heldIn, const std::function<void()> &turn);

// How many rows the table holds; none when the look-up failed (the database says why).
std::optional<qint64> tableRowCount(Database &db, const QString &table);
