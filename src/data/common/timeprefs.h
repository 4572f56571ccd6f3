#pragma once

#include <QString>

class ChangeNotice;
class Database;

// The time format kept in the database (table timePrefs, one row).
namespace TimePrefs {

// Replaces the stored row with one holding the format and commits; once committed, changes says
// so (ChangeNotice::changeTimeFormat). On a failure nothing is changed (the table keeps its last
// stored row), nothing is announced, and the database's reason is given back.
struct Outcome
{
    bool stored = true;
    QString error;
};
Outcome storeTimeFormat(Database &db, ChangeNotice &changes, const QString &format);

} // namespace TimePrefs
