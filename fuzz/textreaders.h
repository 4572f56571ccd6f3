#pragma once

#include "datatest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text readers as the data layer runs them for a user, run on any bytes by the fuzz targets and
// by the test that replays the inputs they found. Each call loads the bytes as the file the user
// picked into the database, then says what is not sane about the outcome: "" when the table holds
// exactly the file's rows or exactly the rows it had and no transaction is left open. The readers
// see the data layer alone: no window, prompt or application runs here.
namespace TextReaders {

// What the readers run in: a database of the current schema in a temporary folder, with the change
// notice the data layer announces on. No file the program writes may land on the database.
using Services = TestDatabase;

// The tables a reload fills: airports, airlines, aircraft, classes, flightlog.
QStringList reloadTables();

// Reloads the table from the bytes as Load Tables does once the user has picked the file; a file
// that is loaded but waits for the user's answer (fewer rows, few of the codes) is kept or let go,
// as the bytes decide, so that both ways are met.
QString reload(Services &t, const QString &table, const QByteArray &bytes);

// Imports the bytes as a tab-separated flight log replacing the flights, every column mapped to
// the field of its position.
QString import(Services &t, const QByteArray &bytes);

} // namespace TextReaders
