#include "base/sqliteprocess.h"

#include <QtGlobal>

#include <sqlite3.h>

namespace SqliteProcess {

namespace {

Outcome failure(const char *setting, int code)
{
    return {code, QStringLiteral("SQLite did not take the setting %1: %2")
                      .arg(QLatin1String(setting), QString::fromUtf8(sqlite3_errstr(code)))};
}

} // namespace

Outcome apply()
{
    if (const int rc = sqlite3_config(SQLITE_CONFIG_PMASZ, unsigned(kSortPages)); rc != SQLITE_OK)
        return failure("SQLITE_CONFIG_PMASZ", rc);
    if (const int rc = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); rc != SQLITE_OK)
        return failure("SQLITE_CONFIG_PAGECACHE", rc);
    return {};
}

const Outcome &configure()
{
    static const Outcome outcome = [] {
        Outcome first = apply();
        if (!first.ok())
            qWarning("%s", qPrintable(first.message));
        return first;
    }();
    return outcome;
}

namespace {

// Made as the program loads: a program may start SQLite on its own before it opens a Database.
[[maybe_unused]] const bool configuredOnLoad = configure().ok();

} // namespace

} // namespace SqliteProcess
