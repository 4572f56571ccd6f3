/*
 * Builds the application in a temporary folder with scripted prompts and a fixed clock, then
 * connects its database directly or tears everything down.
 */
#include "testapp.h"

#include "controls/windowregistry.h"
#include "datatest.h"

#include <QTest>

TestApp::TestApp()
{
    auto fakePrompts = std::make_unique<FakePrompts>();
    auto fixedClock = std::make_unique<FixedClock>();
    // The raw pointers are taken before std::move hands both objects to Vexa, which leaves the
    // unique_ptrs empty.
    prompts = fakePrompts.get();
    clock = fixedClock.get();
    app = std::make_unique<Vexa>(dir.path(), std::move(fakePrompts), std::move(fixedClock));
}

TestApp::~TestApp()
{
    // Windows are closed while the application they use still exists.
    WindowRegistry::closeAll();
    app.reset();
}

void TestApp::createCurrentDatabase(const QString &timeFormat)
{
    ::createCurrentDatabase(databasePath(), timeFormat);
}

void TestApp::connectDatabase(const QString &file)
{
    app->database().close();
    app->database().setDatabaseFile(file.isEmpty() ? databasePath() : file);
    QVERIFY2(app->database().connect(), qPrintable(app->database().errorMessage()));
    app->database().keepToThisThread();
}
