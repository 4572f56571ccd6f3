#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

// Lets the windows repaint during a long row loop, at most every 50 ms (or the interval given) and
// without user input, so that no second operation can start inside the first.
class PeriodicYield
{
public:
    explicit PeriodicYield(qint64 intervalMs = 50) : m_intervalMs(intervalMs) { m_sinceYield.start(); }

    // Whether the windows have waited long enough for the next repaint.
    bool due() const { return m_sinceYield.elapsed() >= m_intervalMs; }

    void yield()
    {
        if (!due())
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sinceYield.restart();
    }

private:
    qint64 m_intervalMs;
    QElapsedTimer m_sinceYield;
};

// Shows the wait cursor for its lifetime and gives back the pointer on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void yield() { m_yield.yield(); }

private:
    PeriodicYield m_yield;
};
