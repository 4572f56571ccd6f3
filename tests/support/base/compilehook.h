#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <sqlite3.h>

// While it lives, every connection this process opens (on any thread) calls `met` each time a
// statement it compiles names the SQL function `function`, on the thread that compiles it. SQLite
// asks its authorizer while it compiles a statement, never while it runs one, so `met` runs in the
// middle of sqlite3_prepare: it can hold the compiling there, or act then.
class CompileHookOnNewConnections
{
public:
    CompileHookOnNewConnections(const char *function, std::function<void()> met) : m_function(function), m_met(std::move(met))
    {
        current() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&opened));
    }
    ~CompileHookOnNewConnections()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&opened));
        current() = nullptr;
    }
    CompileHookOnNewConnections(const CompileHookOnNewConnections &) = delete;
    CompileHookOnNewConnections &operator=(const CompileHookOnNewConnections &) = delete;

private:
    // The hook in force; connections that outlive it find none and go on.
    static std::atomic<CompileHookOnNewConnections *> &current()
    {
        static std::atomic<CompileHookOnNewConnections *> hook = nullptr;
        return hook;
    }
    static int authorize(void *, int action, const char *, const char *function, const char *, const char *)
    {
        CompileHookOnNewConnections *hook = current().load();
        if (hook && action == SQLITE_FUNCTION && hook->m_function == function)
            hook->m_met();
        return SQLITE_OK;
    }
    static int opened(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_set_authorizer(db, &authorize, nullptr);
        return SQLITE_OK;
    }

    QByteArray m_function;
    std::function<void()> m_met;
};
