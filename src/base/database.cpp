#include "database.h"

#include "base/databaseowner.h"
#include "base/sqliteerror.h"
#include "base/sqliteprocess.h"
#include "base/workstate.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include <sqlite3.h>

namespace {

// True when nothing but blanks, semicolons and comments follows the first statement.
bool onlyTrivia(const char *tail)
{
    const char *p = tail;
    while (p && *p) {
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = strstr(p + 2, "*/");
            if (!end)
                return true; // an unterminated comment runs to the end of the text
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column)));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    }
}

bool isVacuum(sqlite3_stmt *stmt)
{
    const QByteArray sql = QByteArray(sqlite3_sql(stmt)).trimmed();
    return sql.left(6).compare("vacuum", Qt::CaseInsensitive) == 0;
}

} // namespace

bool decodesExactly(QStringView text, QByteArrayView bytes)
{
    // Bytes that are not valid UTF-8 decode with a replacement character in their place: other
    // text is their exact decoding, unless a leading byte order mark was dropped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    if (!text.contains(QChar::ReplacementCharacter))
        return true;
    return text.toUtf8() == bytes;
}

double DatabaseField::doubleValue() const
{
    return m_value.isNull() ? 0.0 : m_value.toDouble();
}

qint64 DatabaseField::integerValue() const
{
    return m_value.isNull() ? 0 : m_value.toLongLong();
}

RecordSet::RecordSet(QStringList columns, QVector<QVariant> cells) : m_columns(std::move(columns)), m_cells(std::move(cells)) {}

int RecordSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DatabaseField RecordSet::field(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0 || eof())
        return DatabaseField();
    return DatabaseField(value(m_row, column));
}

DatabaseField RecordSet::idxField(int index) const
{
    if (index < 1 || index > m_columns.size() || eof())
        return DatabaseField();
    return DatabaseField(value(m_row, index - 1));
}

QString RecordSet::columnName(int index) const
{
    return index >= 1 && index <= m_columns.size() ? m_columns[index - 1] : QString();
}

PreparedStatement::PreparedStatement(PreparedStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_bound(std::move(other.m_bound))
{
    other.m_stmt = nullptr;
}

PreparedStatement &PreparedStatement::operator=(PreparedStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_bound = std::move(other.m_bound);
        other.m_stmt = nullptr;
    }
    return *this;
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_stmt);
}

bool PreparedStatement::execute(const QVariantList &values)
{
    if (!m_stmt) {
        m_db->setError(QStringLiteral("no statement to run"));
        return false;
    }
    m_db->clearError();
    // A statement prepared on the connection's thread runs there only: no bound value, BEGIN or step
    // off it.
    if (!m_db->reachable())
        return false;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (!m_db->bind(m_stmt, values, m_bound) || !m_db->beginIfWriting(m_stmt))
        return false;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        m_db->setSqliteError();
        m_db->rememberFailedStatement(m_stmt);
        sqlite3_reset(m_stmt);
        return false;
    }
    sqlite3_reset(m_stmt);
    return true;
}

namespace {
std::atomic<int> g_busyTimeoutMs = Database::kBusyTimeoutMs;
}

Database::~Database()
{
    close();
}

bool Database::open(int flags)
{
    if (m_db)
        return true;
    // The process's settings go in before SQLite starts; a failure leaves SQLite's defaults, which
    // configure() reports.
    SqliteProcess::configure();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    // A short lock held by another program (a sqlite3 shell reading the file) is waited out
    // instead of failing the statement at once.
    if (const int timeoutRc = sqlite3_busy_timeout(m_db, g_busyTimeoutMs); timeoutRc != SQLITE_OK)
        return closeWithError(timeoutRc);
    // SQLite opens lazily: read the schema now so that a file which is not a database fails here.
    sqlite3_stmt *probe = nullptr;
    int probeRc = sqlite3_prepare_v2(m_db, "select count(*) from sqlite_master", -1, &probe, nullptr);
    if (probeRc == SQLITE_OK)
        probeRc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (probeRc != SQLITE_ROW)
        return closeWithError(probeRc);
    if (!(flags & SQLITE_OPEN_READONLY) && sqlite3_db_readonly(m_db, "main") == 1)
        return closeWithError(SQLITE_READONLY);
    clearError();
    return true;
}

bool Database::closeWithError(int rc)
{
    // A setting refused leaves the connection's own error unset: the result code then says why.
    const int own = sqlite3_errcode(m_db);
    if (own != SQLITE_OK && own != SQLITE_ROW && own != SQLITE_DONE)
        setSqliteError();
    else
        setError(QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(m_db);
    m_db = nullptr;
    return false;
}

// A connection that cannot change the file: opened read-only, with extension loading off and the
// schema guarded, for statements typed by the user. A connection that did not take both settings
// is not used.
bool Database::connectReadOnly()
{
    if (!open(SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX))
        return false;
    int rc = sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return rc == SQLITE_OK || closeWithError(rc);
}

void Database::setProgress(std::function<bool()> keepGoing)
{
    m_keepGoing = std::move(keepGoing);
    if (m_db)
        sqlite3_progress_handler(m_db, m_keepGoing ? 4000 : 0, m_keepGoing ? &Database::progress : nullptr, this);
}

void Database::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
}

int Database::progress(void *self)
{
    const WorkState::InCallback callback;
    return static_cast<Database *>(self)->m_keepGoing() ? 0 : 1;
}

bool Database::inCallback()
{
    return WorkState::inCallback();
}

void Database::keepToThisThread()
{
    m_owner = QThread::currentThreadId();
    if (m_db)
        sqlite3_busy_handler(m_db, &Database::busy, this);
}

int Database::busy(void *, int count)
{
    if (WorkState::workUnderway())
        return 0;
    // The waits of SQLite's own busy timeout: short ones first, then 100 ms at a time.
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = int(std::size(kDelays));
    int waited = 0;
    for (int i = 0; i < std::min(count, kSteps); ++i)
        waited += kDelays[i];
    if (count >= kSteps)
        waited += (count - kSteps) * kDelays[kSteps - 1];
    const int delay = kDelays[std::min(count, kSteps - 1)];
    if (waited + delay > g_busyTimeoutMs)
        return 0;
    sqlite3_sleep(delay);
    return 1;
}

bool Database::onItsThread() const
{
    return !m_owner || m_owner == QThread::currentThreadId();
}

bool Database::reachable()
{
    if (!m_db) {
        setError(QStringLiteral("the database is not open"));
        return false;
    }
    if (!onItsThread()) {
        setError(QStringLiteral("the connection was used off the thread it is kept to"));
        return false;
    }
    return true;
}

bool Database::createDatabaseFile()
{
    if (QFile::exists(m_path)) {
        setError(QStringLiteral("the database file already exists"));
        return false;
    }
    return open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

bool Database::connect()
{
    // One thread uses the connection, so it needs no lock of its own on every call.
    return open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

void Database::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void Database::setError(const QString &message)
{
    m_error = true;
    m_errorMessage = message;
}

void Database::setSqliteError()
{
    setError(SqliteError::text(m_db));
}

void Database::clearError()
{
    m_error = false;
    m_errorMessage.clear();
}

sqlite3_stmt *Database::compile(const QString &sql)
{
    clearError();
    m_lastStatement = sql;
    if (!reachable())
        return nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK) {
        setSqliteError();
        return nullptr;
    }
    if (!stmt) {
        setError(QStringLiteral("not an SQL statement"));
        return nullptr;
    }
    if (!onlyTrivia(tail)) {
        sqlite3_finalize(stmt);
        setError(QStringLiteral("only one SQL statement can be run at a time"));
        return nullptr;
    }
    return stmt;
}

// Text and blob values are bound where their bytes lie, with no copy made by SQLite: `kept` holds
// them (text converted to UTF-8 once) for as long as the statement may read them, which the
// statement wrapper makes as long as it holds the statement or until it binds new values.
bool Database::bind(sqlite3_stmt *stmt, const QVariantList &values, BoundValues &kept)
{
    kept.clear();
    if (values.size() != sqlite3_bind_parameter_count(stmt)) {
        setError(QStringLiteral("wrong number of values for the statement"));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray &bytes = kept.emplace_back(v.toByteArray());
                rc = sqlite3_bind_blob64(stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
                break;
            }
            default: {
                const QByteArray &utf8 = kept.emplace_back(v.toString().toUtf8());
                rc = sqlite3_bind_text64(stmt, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            setSqliteError();
            return false;
        }
    }
    return true;
}

// Expanding the bound values costs time on every row of a bulk load, so it is done only when a
// statement failed and may be shown to the user.
void Database::rememberFailedStatement(sqlite3_stmt *stmt)
{
    if (char *expanded = sqlite3_expanded_sql(stmt)) {
        m_lastStatement = QString::fromUtf8(expanded);
        sqlite3_free(expanded);
    }
}

// Writes stay pending until commit(): the first writing statement opens a transaction.
// VACUUM cannot run inside one and is left alone.
bool Database::beginIfWriting(sqlite3_stmt *stmt)
{
    if (m_readOnly || sqlite3_stmt_readonly(stmt) || !sqlite3_get_autocommit(m_db) || isVacuum(stmt))
        return true;
    return run("BEGIN");
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool Database::execute(const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *stmt = compile(sql);
    if (!stmt)
        return false;
    BoundValues bound;
    bool ok = bind(stmt, values, bound) && beginIfWriting(stmt);
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            setSqliteError();
            rememberFailedStatement(stmt);
            ok = false;
        }
    }
    sqlite3_finalize(stmt);
    return ok;
}

std::unique_ptr<RecordSet> Database::select(const QString &sql, const QVariantList &values)
{
    Query q = query(sql, values);
    if (!q.isValid())
        return nullptr;
    const int columnCount = q.columnCount();
    QStringList columns;
    columns.reserve(columnCount);
    for (int c = 0; c < columnCount; ++c)
        columns << q.columnName(c);
    QVector<QVariant> cells;
    while (q.next()) {
        for (int c = 0; c < columnCount; ++c)
            cells.append(q.value(c));
    }
    if (!q.ok())
        return nullptr;
    return std::make_unique<RecordSet>(std::move(columns), std::move(cells));
}

Query Database::query(const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *stmt = compile(sql);
    if (!stmt)
        return Query();
    BoundValues bound;
    if (!bind(stmt, values, bound) || !beginIfWriting(stmt)) {
        sqlite3_finalize(stmt);
        return Query();
    }
    Query q(this, stmt);
    q.m_bound = std::move(bound);
    return q;
}

Query::Query(Query &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_bound(std::move(other.m_bound)), m_ok(other.m_ok), m_done(other.m_done)
{
    other.m_stmt = nullptr;
}

Query &Query::operator=(Query &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_bound = std::move(other.m_bound);
        m_ok = other.m_ok;
        m_done = other.m_done;
        other.m_stmt = nullptr;
    }
    return *this;
}

Query::~Query()
{
    sqlite3_finalize(m_stmt);
}

bool Query::writes() const
{
    return m_stmt && !sqlite3_stmt_readonly(m_stmt);
}

bool Query::next()
{
    if (!m_stmt || m_done)
        return false;
    // Off the connection's thread the statement takes no step, and stays as it was.
    if (!m_db->reachable()) {
        m_ok = false;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE) {
        m_ok = false;
        m_db->setSqliteError();
        m_db->rememberFailedStatement(m_stmt);
    }
    finish();
    return false;
}

// The statement is given back as soon as it ends, so that it holds no lock or page after its rows.
void Query::finish()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_bound.clear();
}

int Query::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Query::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

int Query::columnIndex(const QString &name) const
{
    const int count = columnCount();
    for (int c = 0; c < count; ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool Query::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool Query::isText(int column) const
{
    const int type = sqlite3_column_type(m_stmt, column);
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

bool Query::isInteger(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

int Query::columnType(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

Query::Type Query::type(int column) const
{
    return Type(sqlite3_column_type(m_stmt, column));
}

QByteArrayView Query::utf8(int column) const
{
    // The blob form needs no terminating zero, so a text value is handed over as it is stored.
    const void *bytes = sqlite3_column_blob(m_stmt, column);
    return QByteArrayView(static_cast<const char *>(bytes), sqlite3_column_bytes(m_stmt, column));
}

Query::Type Query::typeAndBytes(int column, QByteArrayView &bytes) const
{
    // One look-up of the column's value; the value is read on this connection's thread only.
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_TEXT || type == SQLITE_BLOB)
        bytes = QByteArrayView(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    return Type(type);
}

qint64 Query::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QVariant Query::value(int column) const
{
    return columnValue(m_stmt, column);
}

sqlite3_blob *Database::openValue(const QString &table, const QString &column, qint64 rowid)
{
    clearError();
    sqlite3_blob *blob = nullptr;
    if (reachable()
        && sqlite3_blob_open(m_db, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 0, &blob) == SQLITE_OK)
        return blob;
    sqlite3_blob_close(blob);
    return nullptr;
}

bool Database::holdsText(const QString &table, const QString &column, qint64 rowid, QStringView text)
{
    sqlite3_blob *blob = openValue(table, column, rowid);
    if (!blob)
        return false;
    const int size = sqlite3_blob_bytes(blob);
    // The text's UTF-8 a piece at a time, never cutting a character in two, against the bytes
    // stored there; the first difference ends it.
    constexpr qsizetype kPiece = 16 * 1024;
    QByteArray stored;
    int at = 0;
    bool same = true;
    for (qsizetype from = 0; same && from < text.size();) {
        qsizetype length = std::min(kPiece, text.size() - from);
        if (from + length < text.size() && text.at(from + length - 1).isHighSurrogate())
            --length;
        const QByteArray utf8 = text.sliced(from, length).toUtf8();
        from += length;
        stored.resize(utf8.size());
        same = utf8.size() <= size - at && sqlite3_blob_read(blob, stored.data(), int(utf8.size()), at) == SQLITE_OK
               && stored == utf8;
        at += int(utf8.size());
    }
    sqlite3_blob_close(blob);
    return same && at == size;
}

std::optional<QString> Database::readText(const QString &table, const QString &column, qint64 rowid)
{
    sqlite3_blob *blob = openValue(table, column, rowid);
    if (!blob)
        return std::nullopt;
    const int size = sqlite3_blob_bytes(blob);
    // UTF-8 never takes fewer bytes than the UTF-16 of the same text has characters.
    QString text;
    text.reserve(size);
    constexpr int kPiece = 64 * 1024;
    QByteArray piece(kPiece + 4, Qt::Uninitialized);
    int carried = 0; // bytes of a character cut at the end of the last piece
    bool exact = true;
    for (int at = 0; exact && at < size;) {
        const int wanted = std::min(kPiece, size - at);
        if (sqlite3_blob_read(blob, piece.data() + carried, wanted, at) != SQLITE_OK) {
            exact = false;
            break;
        }
        at += wanted;
        int whole = carried + wanted;
        // A piece ends before a character that goes on past it.
        if (at < size) {
            int start = whole;
            while (start > 0 && whole - start < 4 && (uchar(piece.at(start - 1)) & 0xC0) == 0x80)
                --start;
            if (start > 0 && uchar(piece.at(start - 1)) >= 0xC0)
                whole = start - 1;
        }
        const QByteArrayView bytes(piece.constData(), whole);
        const QString decoded = QString::fromUtf8(bytes);
        exact = decodesExactly(decoded, bytes);
        text += decoded;
        carried = carried + wanted - whole;
        std::memmove(piece.data(), piece.constData() + whole, carried);
    }
    sqlite3_blob_close(blob);
    if (!exact || carried != 0)
        return std::nullopt;
    // Text of characters of several bytes leaves room unused: given back when it is much.
    if (text.size() < text.capacity() / 4 * 3)
        text.squeeze();
    return text;
}

std::optional<ChangeStamp> Database::changeStamp() const
{
    if (!m_db || !onItsThread())
        return std::nullopt;
    // data_version moves on with the commits of other connections only, this connection's own
    // changes being counted by total_changes; the schema version catches what neither counts
    // (a table dropped or created here, VACUUM).
    sqlite3_stmt *stmt = nullptr;
    std::optional<ChangeStamp> stamp;
    if (sqlite3_prepare_v2(m_db, "select * from pragma_data_version, pragma_schema_version", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        stamp = ChangeStamp{sqlite3_total_changes64(m_db), sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)};
    sqlite3_finalize(stmt);
    return stamp;
}

PreparedStatement Database::prepare(const QString &sql)
{
    PreparedStatement statement(this, compile(sql));
    return statement;
}

bool Database::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool Database::beginWriting()
{
    clearError();
    if (!reachable())
        return false;
    return m_readOnly || inTransaction() || run("BEGIN IMMEDIATE");
}

bool Database::commit()
{
    return endTransaction("COMMIT");
}

bool Database::rollback()
{
    return endTransaction("ROLLBACK");
}

// With no transaction open there is nothing to end, and the call succeeds.
bool Database::endTransaction(const char *statement)
{
    clearError();
    if (!reachable())
        return false;
    return !inTransaction() || run(statement);
}

bool Database::run(const char *statement)
{
    if (sqlite3_exec(m_db, statement, nullptr, nullptr, nullptr) != SQLITE_OK) {
        setSqliteError();
        return false;
    }
    return true;
}

void DatabaseDeleter::operator()(Database *db) const
{
    delete db;
}

DatabaseOwner makeDatabase()
{
    return DatabaseOwner(new Database);
}

bool Database::diskFull() const
{
    return m_db && sqlite3_errcode(m_db) == SQLITE_FULL;
}
