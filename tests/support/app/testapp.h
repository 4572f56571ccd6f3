#pragma once

#include "app/vexa.h"
#include "base/database.h"
#include "fakeprompts.h"
#include "fixedclock.h"

#include <QTemporaryDir>

#include <memory>

// An application object in a temporary folder, with scripted prompts and a fixed clock.
// The prompts and clock stay owned by the application; the pointers are for the test.
class TestApp
{
public:
    TestApp();
    ~TestApp();

    QString path(const QString &name) const { return dir.filePath(name); }
    QString databasePath() const { return path(QStringLiteral("VexaDB.rbd")); }

    // Creates VexaDB.rbd with the current schema (all seven tables, timePrefs holding the format).
    void createCurrentDatabase(const QString &timeFormat = QStringLiteral("24"));
    // Connects the application to a database file (its own by default) without running the start-up.
    void connectDatabase(const QString &file = QString());
    // Runs the start-up with nothing scripted beyond what the test queued; returns its result.
    bool open() { return app->Event_Open(); }
    Database &db() { return app->database(); }

    QTemporaryDir dir;
    FakePrompts *prompts = nullptr;
    FixedClock *clock = nullptr;
    std::unique_ptr<Vexa> app;
};
