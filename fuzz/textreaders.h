#pragma once

#include "fakeprompts.h"
#include "fixedclock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class AppServices;
class Database;

// The text readers as a user meets them, run on any bytes by the fuzz targets and by the test
// that replays the inputs they found. Each call loads the bytes as the file the user picked into
// the application's database, then says what is not sane about the outcome: "" when the table
// holds exactly the file's rows or exactly the rows it had, no transaction is left open and every
// scripted answer was used.
namespace TextReaders {

// What the readers run in: the services the windows reach (the one database connection, scripted
// prompts, a fixed clock) in a temporary folder, without the application object above them. No
// file the program writes may land on the database, as while the application runs.
class Services
{
public:
    Services();
    ~Services();
    Services(const Services &) = delete;
    Services &operator=(const Services &) = delete;

    QString path(const QString &name) const { return dir.filePath(name); }
    QString databasePath() const { return path(QStringLiteral("VexaDB.rbd")); }
    Database &db();

    QTemporaryDir dir;
    FakePrompts *prompts = nullptr;
    FixedClock *clock = nullptr;

private:
    std::unique_ptr<AppServices> m_services;
};

// The tables a reload fills: airports, airlines, aircraft, classes, flightlog.
QStringList reloadTables();

// Gives the application a fresh database of the current schema in its folder.
void prepare(Services &t);

// Reloads the table from the bytes, answering Yes and picking the file.
QString reload(Services &t, const QString &table, const QByteArray &bytes);

// Imports the bytes as a tab-separated flight log replacing the flights, every column mapped to
// the field of its position.
QString import(Services &t, const QByteArray &bytes);

} // namespace TextReaders
