#pragma once

#include "base/workapart.h"

#include <QApplication>
#include <QElapsedTimer>

// Lets the windows repaint during a long row loop, at its first call and then at most every 50 ms
// (or the interval given), without user input, so that no second operation can start inside the
// first. The first call turns the loop however soon it comes, so that work run apart (runApart)
// with this as its turn turns it at least once. Each turn is WorkApart::turnEventLoop's: a window
// closed in it is deleted once the loop's caller has returned, never inside the long loop.
class PeriodicTurn
{
public:
    explicit PeriodicTurn(qint64 intervalMs = 50) : m_intervalMs(intervalMs) {}

    // Whether the windows have waited long enough for the next repaint.
    bool due() const { return !m_sinceTurn.isValid() || m_sinceTurn.elapsed() >= m_intervalMs; }

    void turn()
    {
        if (!due())
            return;
        WorkApart::turnEventLoop();
        m_sinceTurn.start();
    }

private:
    qint64 m_intervalMs;
    QElapsedTimer m_sinceTurn;
};

// Shows the wait cursor for its lifetime and gives back the pointer on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void turn() { m_turns.turn(); }

private:
    PeriodicTurn m_turns;
};
