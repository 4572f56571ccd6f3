#pragma once

#include "benchprocess.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/flights/vexawindow.h"

#include <QElapsedTimer>

// The program's windows as a user meets them, for benchmarks of what the user waits for: an
// application over an existing database with its flight window open and listed.
namespace Bench {

// Prompts that answer every question "Yes" and note when the last message showed, in ms from the
// start of `clock`.
class TimedPrompts : public ChildPrompts
{
public:
    QElapsedTimer clock;
    double messageMs = 0;
    void msgBox(const QString &text) override
    {
        messageMs = clock.nsecsElapsed() / 1e6;
        ChildPrompts::msgBox(text);
    }
};

struct WindowApp
{
    std::unique_ptr<Vexa> vexa;
    TimedPrompts *prompts = nullptr;
    VexaWindow *flights = nullptr;

    // The time from the step's start until the flight list has been painted; the prompts' clock
    // starts with the step.
    double untilListPainted(const std::function<void()> &step)
    {
        return untilPainted(flights->queryListing->viewport(), [&] {
            prompts->clock.start();
            step();
        });
    }

    // The windows close before the application goes.
    ~WindowApp()
    {
        WindowRegistry::closeAll();
        vexa.reset();
        QCoreApplication::processEvents();
    }
};

// Connects to the database and opens the flight window, its list shown; false when the database
// did not open.
inline bool openWithFlightWindow(WindowApp &app, const QString &folder, const QString &database)
{
    auto prompts = std::make_unique<TimedPrompts>();
    prompts->answer = QStringLiteral("Yes");
    app.prompts = prompts.get();
    app.vexa = std::make_unique<Vexa>(folder, std::move(prompts), std::make_unique<Clock>());
    app.vexa->database().setDatabaseFile(database);
    if (!app.vexa->database().connect()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(database));
        return false;
    }
    app.flights = WindowRegistry::instance<VexaWindow>();
    untilPainted(app.flights->queryListing->viewport(), [&] { app.flights->show(); });
    return true;
}

} // namespace Bench
