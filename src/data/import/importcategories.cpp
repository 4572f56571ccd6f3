#include "data/import/importcategories.h"

#include "data/common/messagequote.h"

#include <QCryptographicHash>

#include <sqlite3.h>

namespace {

// Categories up to this length are remembered as they are; longer ones by their digest, so that
// a huge field is never held twice.
constexpr qsizetype kLongestCategoryKept = 256;

constexpr char kCount[] = "select count(*) from categories where category = ?";
constexpr char kInsert[] = "insert into categories (category) values (?)";

sqlite3_stmt *prepared(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

// Binds the bytes in place: they outlive the step, and an empty text is text, never NULL.
int bindText(sqlite3_stmt *stmt, QByteArrayView utf8)
{
    static const char empty[] = "";
    return sqlite3_bind_text(stmt, 1, utf8.isEmpty() ? empty : utf8.data(), int(utf8.size()), SQLITE_STATIC);
}

} // namespace

ImportCategories::ImportCategories(sqlite3 *db) : m_db(db)
{
    m_count = prepared(db, kCount);
    m_insert = prepared(db, kInsert);
}

ImportCategories::~ImportCategories()
{
    sqlite3_finalize(m_count);
    sqlite3_finalize(m_insert);
}

ImportCategories::Outcome ImportCategories::settle(QByteArrayView category)
{
    if (category.isEmpty())
        return Outcome::Known;
    if (m_lastSettled && category == *m_lastSettled)
        return Outcome::Known;
    const bool isLong = category.size() > kLongestCategoryKept;
    QSet<QByteArray> &settled = isLong ? m_settledLong : m_settled;
    const QByteArray key = isLong ? QCryptographicHash::hash(category, QCryptographicHash::Sha256)
                                  : QByteArray::fromRawData(category.data(), category.size());
    if (const auto found = settled.constFind(key); found != settled.constEnd()) {
        if (!isLong)
            m_lastSettled = &*found;
        return Outcome::Known;
    }
    // Exactly one row names an existing category; none, or several, and it is added.
    const bool known = rows(category) == 1;
    if (!known && !add(category))
        return Outcome::Failed;
    m_addedAny = m_addedAny || !known;
    const auto added = settled.insert(isLong ? key : QByteArray(category.data(), category.size()));
    m_lastSettled = isLong ? nullptr : &*added;
    return known ? Outcome::Known : Outcome::Added;
}

int ImportCategories::rows(QByteArrayView category)
{
    if (!m_count || bindText(m_count, category) != SQLITE_OK)
        return 0;
    const int rows = sqlite3_step(m_count) == SQLITE_ROW ? sqlite3_column_int(m_count, 0) : 0;
    sqlite3_reset(m_count);
    return rows;
}

bool ImportCategories::add(QByteArrayView category)
{
    // The write stays pending until the caller commits, as every write through the database layer.
    const bool begun =
        !m_db || !sqlite3_get_autocommit(m_db) || sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const bool ok = begun && m_insert && bindText(m_insert, category) == SQLITE_OK && sqlite3_step(m_insert) == SQLITE_DONE;
    if (!ok) {
        m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("the database is not open");
        QString value = MessageQuote::quoted(category);
        value.replace(QLatin1Char('\''), QLatin1String("''"));
        m_failedStatement = MessageQuote::quoted(
            QString::fromLatin1(kInsert).replace(QLatin1Char('?'), QLatin1Char('\'') + value + QLatin1Char('\'')));
    }
    if (m_insert)
        sqlite3_reset(m_insert);
    return ok;
}
