#include "data/reports/printflimit.h"

#include <sqlite3.h>

#include <QByteArray>

#include <map>
#include <utility>

namespace PrintfLimit {

namespace {

// The spare connection and its statements, one per number of arguments and form. SQLite's printf()
// gives NULL both for a result past the limit and for some empty ones: a NULL is asked again with a
// leading "x" in the format, which comes back as "x" alone only for an empty result.
class Spare
{
public:
    ~Spare()
    {
        for (const auto &[key, statement] : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    bool open(int longest)
    {
        m_longest = longest;
        return sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    }

    bool knows(const char *function)
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = QByteArray("select ") + function + "('')";
        const bool known = sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK;
        sqlite3_finalize(statement);
        return known;
    }

    void call(sqlite3_context *context, int count, sqlite3_value **values)
    {
        sqlite3_stmt *statement = step(count, values, false);
        if (!statement) {
            fail(context);
        } else if (sqlite3_column_type(statement, 0) != SQLITE_NULL) {
            sqlite3_result_value(context, sqlite3_column_value(statement, 0));
        } else if (count > 0 && sqlite3_value_type(values[0]) != SQLITE_NULL) {
            sqlite3_reset(statement);
            statement = step(count, values, true);
            if (!statement)
                fail(context);
            else if (sqlite3_column_type(statement, 0) == SQLITE_NULL || sqlite3_column_bytes(statement, 0) > 1)
                sqlite3_result_error_toobig(context);
        }
        if (statement)
            sqlite3_reset(statement);
    }

private:
    // The statement stepped to its row with the values bound; null when it failed.
    sqlite3_stmt *step(int count, sqlite3_value **values, bool prefixed)
    {
        sqlite3_stmt *&statement = m_statements[{count, prefixed}];
        if (!statement) {
            QByteArray sql = prefixed ? "select printf('x' || ?1" : "select printf(?1";
            for (int i = 2; i <= count; ++i)
                sql += ", ?" + QByteArray::number(i);
            sql += ')';
            if (count == 0)
                sql = "select printf()";
            if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
                return nullptr;
        }
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, prefixed && m_longest < 0x7fffffff ? m_longest + 1 : m_longest);
        for (int i = 0; i < count; ++i)
            sqlite3_bind_value(statement, i + 1, values[i]);
        if (sqlite3_step(statement) == SQLITE_ROW)
            return statement;
        sqlite3_reset(statement);
        return nullptr;
    }

    void fail(sqlite3_context *context)
    {
        sqlite3_result_error(context, sqlite3_errmsg(m_db), -1);
        sqlite3_result_error_code(context, sqlite3_extended_errcode(m_db));
    }

    sqlite3 *m_db = nullptr;
    int m_longest = 0;
    std::map<std::pair<int, bool>, sqlite3_stmt *> m_statements;
};

void callSpare(sqlite3_context *context, int count, sqlite3_value **values)
{
    static_cast<Spare *>(sqlite3_user_data(context))->call(context, count, values);
}

} // namespace

bool install(sqlite3 *db)
{
    auto *spare = new Spare;
    if (!spare->open(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))) {
        delete spare;
        return false;
    }
    const bool format = spare->knows("format");
    // The connection owns the spare: it goes when printf() is replaced or the connection closes.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, "printf", -1, flags, spare, callSpare, nullptr, nullptr,
                                   [](void *own) { delete static_cast<Spare *>(own); })
        != SQLITE_OK)
        return false;
    return !format
           || sqlite3_create_function_v2(db, "format", -1, flags, spare, callSpare, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace PrintfLimit
