#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class Database;

// Runs work over a table's rows a step of rows at a time, in rowid order, so that a long table
// leaves the windows room to paint between two statements: step is called with a condition on
// rowid that holds exactly the step's rows ("rowid >= ? and rowid <= ?" for the first step,
// "rowid > ? and rowid <= ?" for the others) and its two values, then turn follows. The table's name comes from the code.
// True once every row was taken; false as soon as step returns false or the rows could not be read
// (the database says why).
bool inRowidSteps(Database &db, const QString &table, int rowsPerStep,
                  const std::function<bool(const QString &range, const QVariantList &values)> &step,
                  const std::function<void()> &turn);
