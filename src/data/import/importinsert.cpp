/*
 * Prepares the import's insert once, when constructed, and reuses it for every row. insert binds
 * each of the row's 18 values by its kind, steps the statement, then resets it. shown writes the
 * same row out as literal SQL for messages. Any failure leaves the database's message in m_error.
 */
#include "data/import/importinsert.h"

#include "data/common/messagequote.h"

#include <sqlite3.h>

namespace {

// A non-null pointer for an empty view, whose data() may be null.
constexpr char kEmpty[] = "";

QString quotedValue(const ImportValue &v)
{
    switch (v.kind) {
    case ImportValue::Kind::Null:
        return QStringLiteral("NULL");
    case ImportValue::Kind::Real: {
        // As SQLite writes a bound double into a statement's text.
        char *text = sqlite3_mprintf("%!.15g", v.real);
        const QString s = QString::fromUtf8(text);
        sqlite3_free(text);
        return s;
    }
    case ImportValue::Kind::Text:
        break;
    }
    // The text is shortened before its quotes are doubled, so the literal stays valid SQL: O'Hare
    // becomes 'O''Hare'.
    QString s = MessageQuote::quoted(v.text);
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace

ImportInserter::ImportInserter(sqlite3 *db) : m_db(db)
{
    const QByteArray sql = kImportInsert.toUtf8();
    // When preparing fails, m_stmt ends up null, so isValid() is false and every insert returns
    // false.
    if (!db || sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("the database is not open");
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

ImportInserter::~ImportInserter()
{
    sqlite3_finalize(m_stmt);
}

bool ImportInserter::insert(const ImportRow &row)
{
    if (!m_stmt)
        return false;
    // SQLite numbers its parameters from 1, so value i binds to parameter i + 1.
    for (int i = 0; i < kImportValues; ++i) {
        const ImportValue &v = row[size_t(i)];
        int rc = SQLITE_OK;
        switch (v.kind) {
        case ImportValue::Kind::Null:
            rc = sqlite3_bind_null(m_stmt, i + 1);
            break;
        case ImportValue::Kind::Real:
            rc = sqlite3_bind_double(m_stmt, i + 1, v.real);
            break;
        case ImportValue::Kind::Text:
            // An empty text is bound as text, never as NULL. The texts outlive the step.
            rc = sqlite3_bind_text(m_stmt, i + 1, v.text.isEmpty() ? kEmpty : v.text.data(), int(v.text.size()), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
    }
    const bool ok = sqlite3_step(m_stmt) == SQLITE_DONE;
    if (!ok)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    // Reset after both success and failure so the statement can take the next row.
    sqlite3_reset(m_stmt);
    return ok;
}

QString ImportInserter::shown(const ImportRow &row)
{
    // Keeps the insert up to and including "values (", which is 8 characters, and appends the
    // literals after it.
    QString sql = kImportInsert.left(kImportInsert.indexOf(QLatin1String("values (")) + 8);
    for (int i = 0; i < kImportValues; ++i)
        sql += (i ? QStringLiteral(",") : QString()) + quotedValue(row[size_t(i)]);
    return sql + QLatin1Char(')');
}
