#pragma once

#include "benchprocess.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/schema.h"
#include "windows/flights/vexawindow.h"

#include <QElapsedTimer>
#include <QTimer>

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
    // The indexes the program's start-up gives every log.
    for (const QString &index : Schema::lookupIndexes)
        require(app.vexa->database().execute(index) && app.vexa->database().commit(), app.vexa->database(), "an index");
    app.flights = WindowRegistry::instance<VexaWindow>();
    untilPainted(app.flights->queryListing->viewport(), [&] { app.flights->show(); });
    return true;
}

// The longest time the watched widget went without a paint while the step ran, in ms: something
// asks it to repaint at every turn of the event loop (as a window dragged over it would), and the
// gaps are measured from the step's start, between its paints, to the first paint after it.
inline double longestUnpaintedMs(QWidget *watched, const std::function<void()> &step)
{
    struct Gaps : QObject
    {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                const qint64 now = clock.nsecsElapsed();
                longest = std::max(longest, now - last);
                last = now;
                seen = true;
            }
            return false;
        }
    } gaps;
    QTimer ask;
    QObject::connect(&ask, &QTimer::timeout, watched, qOverload<>(&QWidget::update));
    watched->installEventFilter(&gaps);
    ask.start(0);
    gaps.clock.start();
    step();
    gaps.seen = false;
    while (!gaps.seen)
        QCoreApplication::processEvents();
    ask.stop();
    watched->removeEventFilter(&gaps);
    return gaps.longest / 1e6;
}

} // namespace Bench
