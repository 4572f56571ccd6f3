#pragma once

#include "data/import/importconversion.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The import's one prepared insert, bound straight from a converted row's UTF-8 texts without
// copies. It runs inside the transaction the caller opened.
class ImportInserter
{
public:
    explicit ImportInserter(sqlite3 *db);
    ~ImportInserter();
    ImportInserter(const ImportInserter &) = delete;
    ImportInserter &operator=(const ImportInserter &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // False when the database refused the row (or the statement could not be prepared): error()
    // gives its reason.
    bool insert(const ImportRow &row);
    QString error() const { return m_error; }

    // The insert as it would be written with the row's values as literals, each text shortened
    // to what a message may quote.
    static QString shown(const ImportRow &row);

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};
