#include "base/workapart.h"

#include "base/database.h"
#include "base/workstate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How long the windows' thread waits for the work between two turns of the loop.
constexpr std::chrono::milliseconds kBetweenTurns(5);

int g_turns = 0;
std::vector<std::function<void()>> g_whenIdle;

// While work runs apart, holds back the deletion of the widgets closed meanwhile (a window with
// Qt::WA_DeleteOnClose), and deletes them once the outermost work has ended.
class HeldDeletions : public QObject
{
public:
    HeldDeletions() { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldDeletions() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QObject> &held : m_held)
            if (held)
                held->deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::DeferredDelete || !watched->isWidgetType())
            return false;
        m_held.emplace_back(watched);
        return true;
    }

private:
    std::vector<QPointer<QObject>> m_held;
};

HeldDeletions *g_held = nullptr;

bool onTheWindowsThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

// Every turn holds back the deletion of the windows closed in it, as long work does: outside any
// (a caller that turns the loop between steps it does here), they are handed back to Qt once the turn
// has ended, from the caller's level of the event loop, and Qt deletes them only once control has
// gone back below that level: once the caller's work has ended, whatever turns it makes meanwhile.
bool turnHoldingDeletions(QEventLoop::ProcessEventsFlags flags)
{
    if (!onTheWindowsThread() || Database::inCallback())
        return false;
    std::optional<HeldDeletions> held;
    if (!g_held)
        held.emplace();
    QCoreApplication::processEvents(flags);
    return true;
}

} // namespace

namespace WorkApart {

bool turnEventLoop()
{
    return turnHoldingDeletions(QEventLoop::ExcludeUserInputEvents);
}

bool turnEventLoopWithInput()
{
    return turnHoldingDeletions(QEventLoop::AllEvents);
}

bool running()
{
    return WorkState::workUnderway();
}

int turns()
{
    return g_turns;
}

void whenIdle(const std::function<void()> &done)
{
    if (running() && QCoreApplication::instance())
        g_whenIdle.push_back(done);
    else
        done();
}

Underway::Underway()
{
    const bool outermost = !WorkState::workUnderway();
    WorkState::enterWork();
    if (outermost && QCoreApplication::instance())
        g_held = new HeldDeletions;
}

Underway::~Underway()
{
    WorkState::leaveWork();
    if (WorkState::workUnderway())
        return;
    delete g_held;
    g_held = nullptr;
    // What waited for the work runs at the next turn of the event loop, out of the steps that
    // follow the work here.
    for (std::function<void()> &next : g_whenIdle)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(next), Qt::QueuedConnection);
    g_whenIdle.clear();
}

struct Ahead::Shared
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::function<void()> work;
    std::thread thread;
};

Ahead::Ahead(std::function<void()> work) : m_shared(std::make_unique<Shared>())
{
    Shared &s = *m_shared;
    s.work = std::move(work);
    s.thread = std::thread([&s] {
        s.work();
        const std::lock_guard lock(s.mutex);
        s.finished = true;
        s.done.notify_one();
    });
}

Ahead::~Ahead()
{
    if (m_shared->thread.joinable())
        m_shared->thread.join();
}

void Ahead::wait(const std::function<void()> &turn)
{
    Shared &s = *m_shared;
    if (!s.thread.joinable())
        return;
    if (onTheWindowsThread() && !Database::inCallback()) {
        const Underway underway;
        for (;;) {
            ++g_turns;
            if (turn)
                turn();
            else
                turnEventLoop();
            std::unique_lock lock(s.mutex);
            // Woken as soon as the work ends, so that a short piece of work costs no idle wait.
            if (s.done.wait_for(lock, kBetweenTurns, [&s] { return s.finished; }))
                break;
        }
    }
    s.thread.join();
}

} // namespace WorkApart

void runApart(const std::function<void()> &work)
{
    runApart(work, [] { WorkApart::turnEventLoop(); });
}

void runApart(const std::function<void()> &work, const std::function<void()> &turn)
{
    // Without a turn, or where no turn could run (off the windows' thread, inside an SQLite
    // callback, without an application), work runs here.
    if (!turn || !onTheWindowsThread() || Database::inCallback()) {
        work();
        return;
    }
    WorkApart::Ahead(work).wait(turn);
}

bool runApartOrHere(const std::function<bool()> &work, const std::function<void()> &turn)
{
    bool ok = false;
    runApart([&] { ok = work(); }, turn);
    return ok;
}

bool runOnOwnConnection(const Database &db, const std::function<bool(Database &own)> &work, const std::function<void()> &turn,
                        QString *connectError)
{
    bool done = false;
    runApart(
        [&] {
            Database own;
            own.setDatabaseFile(db.databaseFile());
            if (!own.connect()) {
                if (connectError)
                    *connectError = own.errorMessage();
                return;
            }
            done = work(own);
        },
        turn);
    return done;
}
