#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Database;

// The names the query page shows beside the statement: the database's tables and their columns.
namespace SchemaNames {

// The tables' names in name order; none when they cannot be read.
std::optional<QStringList> tableNames(Database &db);

// The table's columns in table order, each as its name and its declared type; none when they
// cannot be read. A table that does not exist has no columns. The name is bound, never pasted
// into the statement.
std::optional<QVector<QStringList>> tableColumns(Database &db, const QString &table);

} // namespace SchemaNames
