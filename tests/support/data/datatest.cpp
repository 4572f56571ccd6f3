/*
 * Builds the database files behind the data-layer tests. createCurrentDatabase writes a new file
 * with the schema's tables and starting rows, commits and closes it. TestDatabase protects the
 * path, creates the file there and opens its own connection. DataTest keeps one in t and drops it
 * in cleanup after each test function.
 */
#include "datatest.h"

#include "base/textfile.h"
#include "data/common/schema.h"

#include <QTest>

void createCurrentDatabase(const QString &databasePath, const QString &timeFormat)
{
    Database db;
    db.setDatabaseFile(databasePath);
    QVERIFY(db.createDatabaseFile());
    // QVERIFY returns from this void function on failure, so none of the later statements run on a
    // half-built file.
    for (const QString &sql : {Schema::flightlog, Schema::classes, Schema::categories, Schema::airports, Schema::airlines,
                               Schema::aircraft, Schema::timePrefs})
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
    QVERIFY(db.execute(QStringLiteral("insert into timePrefs (timeFormat) values (?)"), {timeFormat}));
    QVERIFY(db.execute(QStringLiteral("insert into categories values ('Business','Business')")));
    QVERIFY(db.execute(QStringLiteral("insert into categories values ('Personal','Personal')")));
    QVERIFY(db.commit());
    db.close();
}

TestDatabase::TestDatabase(const QString &timeFormat)
{
    // The path is protected before the file exists, so nothing written during its creation can
    // land on it.
    TextFile::protectDatabase(databasePath());
    createCurrentDatabase(databasePath(), timeFormat);
    database.setDatabaseFile(databasePath());
    QVERIFY2(database.connect(), qPrintable(database.errorMessage()));
}

TestDatabase::~TestDatabase()
{
    database.close();
    // Unprotected only after the connection is closed, the reverse of the constructor's order.
    TextFile::unprotectDatabase(databasePath());
}

void DataTest::startWithDatabase(const QString &timeFormat)
{
    t = std::make_unique<TestDatabase>(timeFormat);
}

void DataTest::cleanup()
{
    t.reset();
}
