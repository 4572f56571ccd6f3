#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TestApp;

// The text readers as a user meets them, run on any bytes by the fuzz targets and by the test
// that replays the inputs they found. Each call loads the bytes as the file the user picked into
// the application's database, then says what is not sane about the outcome: "" when the table
// holds exactly the file's rows or exactly the rows it had, no transaction is left open and every
// scripted answer was used.
namespace TextReaders {

// The tables a reload fills: airports, airlines, aircraft, classes, flightlog.
QStringList reloadTables();

// Gives the application a fresh database of the current schema in its folder.
void prepare(TestApp &t);

// Reloads the table from the bytes, answering Yes and picking the file.
QString reload(TestApp &t, const QString &table, const QByteArray &bytes);

// Imports the bytes as a tab-separated flight log replacing the flights, every column mapped to
// the field of its position.
QString import(TestApp &t, const QByteArray &bytes);

} // namespace TextReaders
