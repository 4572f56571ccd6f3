#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The categories an import settles: each distinct category of a run is settled once, by
// adding it to the categories table unless exactly one row there names it already. Categories
// stay in the line's UTF-8 bytes and are bound in place, so that a huge one is never copied;
// a long one is remembered by its digest. An added category stays pending until the caller
// commits: a transaction is opened for it when none is open.
class ImportCategories
{
public:
    explicit ImportCategories(sqlite3 *db);
    ~ImportCategories();
    ImportCategories(const ImportCategories &) = delete;
    ImportCategories &operator=(const ImportCategories &) = delete;

    enum class Outcome { Known, Added, Failed };
    // Settles a category (an empty one is never added). Failed: the insert was refused, and
    // failedStatement() and error() tell which and why.
    Outcome settle(QByteArrayView category);
    QString failedStatement() const { return m_failedStatement; }
    QString error() const { return m_error; }
    // Whether any category was added (pending with the caller's transaction).
    bool addedAny() const { return m_addedAny; }

private:
    // The rows of the categories table that name the category exactly; 0 when they cannot be counted.
    int rows(QByteArrayView category);
    bool add(QByteArrayView category);

    sqlite3 *m_db;
    sqlite3_stmt *m_count = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    QSet<QByteArray> m_settled;     // short categories as they are
    QSet<QByteArray> m_settledLong; // digests of long ones
    // The short category settled last (valid until the next insert into m_settled): consecutive
    // lines often share their category, which then needs no hash.
    const QByteArray *m_lastSettled = nullptr;
    QString m_failedStatement;
    QString m_error;
    bool m_addedAny = false;
};
