#include "testapp.h"

#include "controls/windowregistry.h"
#include "data/common/schema.h"

#include <QTest>

TestApp::TestApp()
{
    auto fakePrompts = std::make_unique<FakePrompts>();
    auto fixedClock = std::make_unique<FixedClock>();
    prompts = fakePrompts.get();
    clock = fixedClock.get();
    app = std::make_unique<Vexa>(dir.path(), std::move(fakePrompts), std::move(fixedClock));
}

TestApp::~TestApp()
{
    WindowRegistry::closeAll();
    app.reset();
}

void TestApp::createCurrentDatabase(const QString &timeFormat)
{
    Database db;
    db.setDatabaseFile(databasePath());
    QVERIFY(db.createDatabaseFile());
    for (const QString &sql : {Schema::flightlog, Schema::classes, Schema::categories, Schema::airports, Schema::airlines,
                               Schema::aircraft, Schema::timePrefs})
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
    QVERIFY(db.execute(QStringLiteral("insert into timePrefs (timeFormat) values (?)"), {timeFormat}));
    QVERIFY(db.execute(QStringLiteral("insert into categories values ('Business','Business')")));
    QVERIFY(db.execute(QStringLiteral("insert into categories values ('Personal','Personal')")));
    QVERIFY(db.commit());
    db.close();
}

void TestApp::connectDatabase(const QString &file)
{
    app->database().close();
    app->database().setDatabaseFile(file.isEmpty() ? databasePath() : file);
    QVERIFY2(app->database().connect(), qPrintable(app->database().errorMessage()));
}
