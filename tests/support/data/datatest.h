#pragma once

#include "base/database.h"
#include "data/common/changenotice.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Creates the database file with the current schema: all seven tables, timePrefs holding the
// format, and the two categories a new log starts with.
void createCurrentDatabase(const QString &databasePath, const QString &timeFormat = QStringLiteral("24"));

// VexaDB.rbd in a temporary folder, for tests of the data layer without the application: the
// connection is made as the application makes it, and no file the program writes may land on the
// database, as while the application runs.
class TestDatabase
{
public:
    explicit TestDatabase(const QString &timeFormat = QStringLiteral("24"));
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString path(const QString &name) const { return dir.filePath(name); }
    QString databasePath() const { return path(QStringLiteral("VexaDB.rbd")); }
    Database &db() { return database; }

    QTemporaryDir dir;
    Database database;
    // What the data functions under test announce their changes on.
    ChangeNotice changes;
};

// Base of the data layer's test classes that start each test function with a fresh database of
// the current schema; it is dropped after each one.
class DataTest : public QObject
{
    Q_OBJECT

protected:
    void startWithDatabase(const QString &timeFormat = QStringLiteral("24"));

    std::unique_ptr<TestDatabase> t;

private slots:
    void cleanup();
};
