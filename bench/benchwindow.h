#pragma once

#include "benchprocess.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/setup/logschema.h"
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
    // Runs while a question is open, before it is answered: a user reading it.
    std::function<void(const QString &question)> whileAsked;
    QString ask(const Question &q) override
    {
        if (whileAsked)
            whileAsked(q.message);
        return ChildPrompts::ask(q);
    }
    void msgBox(const QString &text) override
    {
        messageMs = clock.nsecsElapsed() / 1e6;
        ChildPrompts::msgBox(text);
    }
};

// What the user waits for after a step that lists rows anew, in ms from the step's start:
// firstMs until a paint of the list shows rows the step put in (the list replaced or refilled,
// and not empty), doneMs until the first paint after the step has returned, when the user can act
// again. A step that shows no new rows before it returns has firstMs = doneMs.
struct ListShown
{
    double firstMs = 0;
    double doneMs = 0;
};

inline ListShown untilListShown(ListBox *list, const std::function<void()> &step)
{
    struct Watch : QObject
    {
        ListBox *list = nullptr;
        QElapsedTimer clock;
        bool changed = false;
        bool stepReturned = false;
        double firstMs = -1;
        double doneMs = -1;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            const double now = clock.nsecsElapsed() / 1e6;
            if (firstMs < 0 && changed && list->listCount() > 0)
                firstMs = now;
            if (stepReturned && doneMs < 0)
                doneMs = now;
            return false;
        }
    } watch;
    watch.list = list;
    const QMetaObject::Connection reset =
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&watch] { watch.changed = true; });
    const QMetaObject::Connection inserted =
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&watch] { watch.changed = true; });
    list->viewport()->installEventFilter(&watch);
    watch.clock.start();
    step();
    watch.stepReturned = true;
    // A paint after the step, also when the step left nothing to repaint.
    list->viewport()->update();
    while (watch.doneMs < 0)
        QCoreApplication::processEvents();
    list->viewport()->removeEventFilter(&watch);
    QObject::disconnect(reset);
    QObject::disconnect(inserted);
    return {watch.firstMs < 0 ? watch.doneMs : std::min(watch.firstMs, watch.doneMs), watch.doneMs};
}

struct WindowApp
{
    std::unique_ptr<Vexa> vexa;
    TimedPrompts *prompts = nullptr;
    VexaWindow *flights = nullptr;

    // The time from the step's start until the flight list has been painted after the step
    // returned; the prompts' clock starts with the step.
    double untilListPainted(const std::function<void()> &step)
    {
        return untilListShown(flights->queryListing,
                              [&] {
                                  prompts->clock.start();
                                  step();
                              })
            .doneMs;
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
    require(createLookupIndexes(app.vexa->database()), app.vexa->database(), "the look-up indexes");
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
