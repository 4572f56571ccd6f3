#include "data/reports/userquery.h"

#include "base/database.h"
#include "base/sqliteprocess.h"
#include "base/workapart.h"
#include "data/common/readconnection.h"
#include "data/reports/printflimit.h"
#include "data/reports/reportresults.h"

#include <QLocale>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace {

QSet<QString> nameSet(const char *names)
{
    const QStringList list = QString::fromLatin1(names).split(QLatin1Char(' '));
    return QSet<QString>(list.begin(), list.end());
}

// Pragmas whose form without an argument only reports: a setting read, a list of the database's
// parts, a check. The actions (optimize, wal_checkpoint, incremental_vacuum, shrink_memory) and
// case_sensitive_like, which only sets, are not here; nor is a name SQLite does not know.
const QSet<QString> kReadsAlone =
    nameSet("analysis_limit application_id auto_vacuum automatic_index busy_timeout cache_size cache_spill "
            "cell_size_check checkpoint_fullfsync collation_list compile_options count_changes data_version "
            "database_list default_cache_size defer_foreign_keys empty_result_callbacks encoding foreign_keys "
            "freelist_count full_column_names fullfsync function_list hard_heap_limit ignore_check_constraints "
            "journal_mode journal_size_limit legacy_alter_table locking_mode max_page_count mmap_size "
            "module_list page_count page_size pragma_list query_only read_uncommitted recursive_triggers "
            "reverse_unordered_selects schema_version secure_delete short_column_names soft_heap_limit "
            "synchronous temp_store temp_store_directory threads trusted_schema user_version wal_autocheckpoint "
            "writable_schema");
// Pragmas whose argument (in parentheses or after "=") only chooses what to report: the table or
// index to describe, the table or the number of errors to check. They report without one too.
const QSet<QString> kReadsWithArgument =
    nameSet("table_info table_xinfo table_list index_info index_xinfo index_list foreign_key_list "
            "foreign_key_check integrity_check quick_check");

struct Word
{
    QString text; // a name in small letters, or one other character
    bool name = false;
};

// SQLite's blanks are these five; any character from 0x80 on belongs to a name.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isNameChar(QChar c)
{
    return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The first words (at most `count`) of a statement as SQLite reads them: blanks and comments
// skipped, a name (bare or quoted) unquoted, every other character a word of its own.
QList<Word> words(QStringView text, qsizetype count)
{
    QList<Word> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && out.size() < count) {
        const QChar c = text[i];
        if (isBlank(c)) {
            ++i;
        } else if (text.mid(i).startsWith(u"--")) {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (text.mid(i).startsWith(u"/*")) {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'"' || c == u'\'' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString name;
            for (++i; i < n; ++i) {
                if (text[i] != close) {
                    name += text[i];
                } else if (close != u']' && i + 1 < n && text[i + 1] == close) {
                    name += close; // a doubled quote stands for itself
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            out.append({name.toLower(), true});
        } else if (isNameChar(c)) {
            const qsizetype start = i;
            while (i < n && isNameChar(text[i]))
                ++i;
            out.append({text.mid(start, i - start).toString().toLower(), true});
        } else {
            out.append({QString(c), false});
            ++i;
        }
    }
    return out;
}

// The text trimmed of white space. SQLite skips its own blanks around a statement, so a text
// surrounded by nothing else goes in as it is: a long query is not copied.
QString withoutSpaceAround(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    const QStringView before = QStringView(text).left(trimmed.data() - text.data());
    const QStringView after = QStringView(text).mid(before.size() + trimmed.size());
    const auto blanks = [](QStringView part) { return std::all_of(part.begin(), part.end(), isBlank); };
    return blanks(before) && blanks(after) ? text : trimmed.toString();
}

bool isMark(const Word &word, char mark)
{
    return !word.name && word.text == QLatin1Char(mark);
}

} // namespace

namespace UserQuery {

const QString kTooLong =
    QStringLiteral("A value of this query is longer than %1 MB, the most a query can show, so the query gives no rows. "
                   "Shorten the value, for instance with substr().\n\n(string or blob too big)")
        .arg(ReadConnection::kQueryValueBytes / 1'000'000);

QString cutMessage(qsizetype rows, qint64 mostBytes)
{
    const QString most = QLocale().toString(mostBytes / 1'000'000);
    if (rows == 0)
        return QStringLiteral("The query needs more than %1 MB of memory for its first row, the most a query can take, so it "
                              "gives no rows. Narrow the query, for instance with substr() or fewer columns.")
            .arg(most);
    const QString read = rows == 1 ? QStringLiteral("its first row") : QStringLiteral("%1 rows").arg(QLocale().toString(rows));
    return QStringLiteral("The query was stopped after %1: its rows take more than %2 MB of memory, the most a query can take. "
                          "The rows read are listed; narrow the query, for instance with where or limit, to see the others.")
        .arg(read, most);
}

bool accepted(const QString &text)
{
    // A view: a long query is not copied to be trimmed.
    const QStringView start = QStringView(text).trimmed().left(6);
    return start.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0
           || start.compare(QLatin1String("pragma"), Qt::CaseInsensitive) == 0;
}

bool reportingPragma(const QString &text)
{
    // "pragma [schema.]name", then nothing, an argument in parentheses or "=" and a value. What
    // follows the argument is left to SQLite, which refuses anything but a semicolon and comments.
    const QList<Word> w = words(text, 5);
    if (w.size() < 2 || !w.first().name || w.first().text != QLatin1String("pragma"))
        return false;
    const qsizetype at = w.size() > 3 && isMark(w.at(2), '.') ? 3 : 1;
    if (!w.at(at).name)
        return false;
    const QString &name = w.at(at).text;
    if (at + 1 == w.size() || isMark(w.at(at + 1), ';'))
        return kReadsAlone.contains(name) || kReadsWithArgument.contains(name);
    return (isMark(w.at(at + 1), '(') || isMark(w.at(at + 1), '=')) && kReadsWithArgument.contains(name);
}

void Stop::request()
{
    m_requested = true;
    const std::lock_guard lock(m_mutex);
    if (m_db)
        sqlite3_interrupt(m_db);
}

void Stop::watch(sqlite3 *db)
{
    const std::lock_guard lock(m_mutex);
    m_db = db;
}

UserQueryResult run(const QString &databaseFile, const QString &text, Stop *stop, qint64 mostBytes)
{
    UserQueryResult result;
    const auto stopped = [stop] { return stop && stop->requested(); };
    // Rows read before a stop are dropped at once, so that their memory goes back with the rest.
    const auto stoppedResult = [&result] {
        result = UserQueryResult();
        result.outcome = UserQueryResult::Stopped;
        result.message = kStopped;
        return result;
    };
    const QString statement = withoutSpaceAround(text);
    const bool pragma = statement.startsWith(QLatin1String("pragma"), Qt::CaseInsensitive);
    if (!accepted(text) || (pragma && !reportingPragma(statement))) {
        result.message = kRefused;
        return result;
    }
    // Once the connection is closed, its pages go back to the system before the rows are shown.
    struct GiveBack
    {
        ~GiveBack() { ReportResults::giveBackFreeMemory(); }
    } giveBack;
    if (stopped())
        return stoppedResult();
    Database db;
    if (!ReadConnection::open(db, databaseFile, ReadConnection::Use::Query)) {
        result.outcome = UserQueryResult::Failed;
        result.message = db.errorMessage();
        return result;
    }
    if (!PrintfLimit::install(db.handle())) {
        result.outcome = UserQueryResult::Failed;
        result.message = QString::fromUtf8(sqlite3_errmsg(db.handle()));
        return result;
    }
    // The connection is watched until it closes: request() may interrupt it from another thread.
    struct Watched
    {
        Stop *stop;
        Database &db;
        ~Watched()
        {
            if (stop)
                stop->watch(nullptr);
            db.close();
        }
    } watched{stop, db};
    if (stop) {
        stop->watch(db.handle());
        // An interruption asked for before the statement's first step is forgotten by SQLite at
        // that step: the progress handler reads the request itself.
        db.setProgress([stop] { return !stop->requested(); });
    }
    // Compiled once: asked whether it writes, then stepped. A pragma's form was checked above: a
    // reading one may still count as writing (journal_mode), but the connection cannot write.
    Query query = db.query(statement);
    if (stopped())
        return stoppedResult();
    if (!pragma && query.writes()) {
        result.message = kRefused;
        return result;
    }
    // From its first step the statement, and the rows read from it, take at most mostBytes of
    // memory: SQLite's allocations on this thread count with the rows' text, and one that would
    // pass the most fails, so that no shape of row (many long values, one huge one being built)
    // takes more. A row that cannot be made or read within it ends the run there.
    SqliteProcess::ThreadMemoryLimit memory(mostBytes);
    bool cut = false;
    if (query.isValid()) {
        QStringList headings;
        for (int c = 0; c < query.columnCount(); ++c)
            headings << query.columnName(c);
        result.rows = ReportResults::plainRows(query, &db, memory, cut);
        if (!result.rows.isEmpty())
            result.headings = headings;
    }
    if (stopped())
        return stoppedResult();
    cut = cut || (!query.ok() && memory.reached());
    if (cut && !result.rows.isEmpty()) {
        result.outcome = UserQueryResult::Cut;
        result.message = cutMessage(result.rows.size(), mostBytes);
        return result;
    }
    if (cut || !query.ok()) {
        const int code = sqlite3_errcode(db.handle());
        result = UserQueryResult();
        result.outcome = UserQueryResult::Failed;
        result.message = cut ? cutMessage(0, mostBytes) : code == SQLITE_TOOBIG ? kTooLong : db.errorMessage();
        return result;
    }
    result.outcome = UserQueryResult::Ran;
    return result;
}

UserQueryResult run(const Database &log, const QString &text, Stop *stop, const std::function<void()> &turn, qint64 mostBytes)
{
    const QString databaseFile = log.databaseFile();
    if (!turn)
        return run(databaseFile, text, stop, mostBytes);
    UserQueryResult result;
    runApart([&] { result = run(databaseFile, text, stop, mostBytes); }, turn);
    return result;
}

} // namespace UserQuery
