#include "data/backup/tablereplace.h"

#include "base/database.h"
#include "base/tabtext.h"
#include "base/textfile.h"
#include "base/workapart.h"
#include "data/backup/lineinserter.h"
#include "data/common/changenotice.h"
#include "data/common/workonfile.h"

#include <memory>
#include <optional>
#include <utility>

std::optional<qint64> tableRowCount(Database &db, const QString &table)
{
    Query rows = db.query(QStringLiteral("select count(*) from ") + table);
    if (!rows.isValid() || !rows.next() || !rows.ok())
        return std::nullopt;
    return rows.integer(0);
}

TableReplacement::TableReplacement(ReplaceOutcome outcome) : m_outcome(std::move(outcome)) {}

TableReplacement::TableReplacement(Database &db, ChangeNotice *changes, const TableDescription &table, ReplaceOutcome outcome)
    : m_db(&db), m_changes(changes), m_table(&table), m_outcome(std::move(outcome))
{
}

TableReplacement::TableReplacement(std::unique_ptr<Database> own, std::unique_ptr<WorkApart::Underway> underway,
                                   std::function<void()> turn, ChangeNotice *changes, const TableDescription &table,
                                   ReplaceOutcome outcome)
    : m_db(own.get()), m_own(std::move(own)), m_underway(std::move(underway)), m_turn(std::move(turn)), m_changes(changes),
      m_table(&table), m_outcome(std::move(outcome))
{
}

TableReplacement::TableReplacement(TableReplacement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_own(std::move(other.m_own)), m_underway(std::move(other.m_underway)),
      m_turn(std::move(other.m_turn)), m_changes(other.m_changes), m_table(other.m_table), m_outcome(std::move(other.m_outcome))
{
}

TableReplacement &TableReplacement::operator=(TableReplacement &&other) noexcept
{
    if (this != &other) {
        letGo();
        m_db = std::exchange(other.m_db, nullptr);
        m_own = std::move(other.m_own);
        m_underway = std::move(other.m_underway);
        m_turn = std::move(other.m_turn);
        m_changes = other.m_changes;
        m_table = other.m_table;
        m_outcome = std::move(other.m_outcome);
    }
    return *this;
}

TableReplacement::~TableReplacement()
{
    letGo();
}

void TableReplacement::letGo() noexcept
{
    if (Database *db = std::exchange(m_db, nullptr))
        db->rollback();
    endWork();
}

void TableReplacement::endWork() noexcept
{
    m_own.reset();
    // What waited for the work (a look-up that met the file locked) runs from the next turn of
    // the event loop on, now that the file is free.
    m_underway.reset();
}

void TableReplacement::rollBack()
{
    if (!m_db)
        return;
    Database &db = *std::exchange(m_db, nullptr);
    runApartOrHere(
        [&db] {
            db.rollback();
            return true;
        },
        m_turn);
    endWork();
}

const ReplaceOutcome &TableReplacement::keep()
{
    if (!m_db)
        return m_outcome;
    Database &db = *std::exchange(m_db, nullptr);
    QString error;
    const bool committed = runApartOrHere(
        [&db, &error] {
            if (db.commit())
                return true;
            error = db.errorMessage();
            db.rollback();
            return false;
        },
        m_turn);
    endWork();
    if (committed) {
        m_outcome.result = ReplaceOutcome::Replaced;
        // A file of no row loaded into an empty table changed nothing.
        if (m_changes && (m_outcome.fileRows > 0 || m_outcome.heldRows > 0))
            m_changes->replaceTable(m_table->table);
        return m_outcome;
    }
    m_outcome.result = ReplaceOutcome::DatabaseFailed;
    m_outcome.error = error;
    return m_outcome;
}

namespace {

// Whether the outcome leaves the file's rows in the connection's open transaction, to be committed
// or rolled back.
bool leavesRowsPending(ReplaceOutcome::Result result)
{
    return result == ReplaceOutcome::Replaced || result == ReplaceOutcome::FewerRows || result == ReplaceOutcome::FewCodesKept;
}

ReplaceOutcome failedOutcome(ReplaceOutcome::Result result, const QString &error, const QByteArray &line = {})
{
    ReplaceOutcome failed;
    failed.result = result;
    failed.error = error;
    failed.line = line;
    return failed;
}

// Empties the table and puts the file's rows in, as replaceTableRows says, and leaves them in the
// open transaction (Replaced, FewerRows, FewCodesKept); any other outcome leaves nothing pending.
ReplaceOutcome fillTable(Database &db, const TableDescription &table, TextFile::LineReader &reader, const QByteArray &first,
                         qint64 firstLineNumber, const QString &heldIn, const std::function<void()> &turn)
{
    auto fail = [&db](ReplaceOutcome::Result result, const QString &error, const QByteArray &line = {}) {
        db.rollback();
        return failedOutcome(result, error, line);
    };
    HeldRows held;
    if (!held.read(db, table, heldIn.isEmpty() ? table.table : heldIn))
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());
    ReplaceOutcome outcome;
    static_cast<ReplaceCounts &>(outcome) = held.counts();
    // The backup of an empty table is a file of no row: loading it into a table that held rows
    // would only lose them.
    if (first.isEmpty() && outcome.heldRows > 0) {
        outcome.result = ReplaceOutcome::EmptyFile;
        return outcome;
    }
    if (!db.execute(QStringLiteral("delete from ") + table.table))
        return fail(ReplaceOutcome::DatabaseFailed, db.errorMessage());

    QByteArray line = first; // as the file holds it
    qint64 lineNumber = firstLineNumber;
    auto nextLine = [&] {
        if (!reader.readBytes(line))
            return false;
        ++lineNumber;
        return true;
    };
    // Whether every line so far is a row of the table this one yields to.
    bool otherTables = table.yieldsTo != nullptr;
    TabText::FieldViews fields;
    QByteArray scratch;
    LineInserter insert(db.handle(), table);
    if (!insert.isValid())
        return fail(ReplaceOutcome::DatabaseFailed, insert.error());
    for (bool haveLine = !line.isEmpty(); haveLine; haveLine = nextLine()) {
        if (holdsNoRow(line))
            continue;
        // Codes are looked for only while fewer than half of them have been found.
        const bool lookForCode = held.looksForCodes();
        if (otherTables || lookForCode)
            TabText::splitFields(line, fields);
        if (otherTables)
            otherTables = fitsRow(table.yieldsTo(), fields);
        const QByteArrayView code = lookForCode && table.codeField < fields.size()
                                        ? QByteArrayView(TabText::unescapedField(fields.at(table.codeField), scratch))
                                        : QByteArrayView();
        const LineInserter::Result result = insert.insert(line);
        if (outcome.firstUnreadableLine == 0 && insert.unreadableTimes() > 0)
            outcome.firstUnreadableLine = lineNumber;
        if (result != LineInserter::Result::Inserted) {
            const QString reason = result == LineInserter::Result::Failed ? insert.error() : QString();
            return fail(ReplaceOutcome::LineFailed, reason, line);
        }
        held.countRow(code);
        if (turn)
            turn();
    }
    if (reader.failed())
        return fail(ReplaceOutcome::ReadFailed, reader.errorString());
    if (otherTables && !first.isEmpty())
        return fail(ReplaceOutcome::OtherTable, QString());
    outcome.unreadableTimes = insert.unreadableTimes();
    static_cast<ReplaceCounts &>(outcome) = held.counts();
    if (outcome.asksFirst())
        outcome.result = outcome.losesRows() ? ReplaceOutcome::FewerRows : ReplaceOutcome::FewCodesKept;
    return outcome;
}

// Settles what fillTable left: a replacement that put its rows in is kept, or left pending for the
// caller's question, on the connection it ran on (apart's own, or db when it ran here).
TableReplacement settle(Database &db, ChangeNotice &changes, const TableDescription &table, const QString &heldIn,
                        ReplaceOutcome outcome, KeptApart apart, const std::function<void()> &turn)
{
    if (!leavesRowsPending(outcome.result))
        return TableReplacement(std::move(outcome));
    // A table being re-created (heldIn given) is told of by its re-creation.
    ChangeNotice *told = heldIn.isEmpty() ? &changes : nullptr;
    TableReplacement replacement =
        apart.own ? TableReplacement(std::move(apart.own), std::move(apart.underway), turn, told, table, std::move(outcome))
                  : TableReplacement(db, told, table, std::move(outcome));
    if (replacement.outcome().result == ReplaceOutcome::Replaced)
        replacement.keep();
    return replacement;
}

} // namespace

TableReplacement replaceTableRows(Database &db, ChangeNotice &changes, const TableDescription &table,
                                  TextFile::LineReader &reader, const QByteArray &first, qint64 firstLineNumber,
                                  const QString &heldIn, const std::function<void()> &turn)
{
    return settle(db, changes, table, heldIn, fillTable(db, table, reader, first, firstLineNumber, heldIn, turn), {}, turn);
}

TableReplacement replaceTableRowsApart(Database &db, ChangeNotice &changes, const TableDescription &table,
                                       TextFile::LineReader &reader, const QByteArray &first, qint64 firstLineNumber,
                                       const QString &heldIn, const std::function<void()> &turn)
{
    // Apart, the work lasts until the rows are committed or rolled back, past the question the
    // caller may ask meanwhile: until then the connection of its own may hold the file.
    ReplaceOutcome outcome;
    KeptApart apart = runOnFileKept(
        db,
        [&](Database &on, const std::function<void()> &onTurn) {
            outcome = fillTable(on, table, reader, first, firstLineNumber, heldIn, onTurn);
        },
        turn);
    return settle(db, changes, table, heldIn, std::move(outcome), std::move(apart), turn);
}
