#pragma once

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include <functional>

// Counts the turns of the event loop while it lives, by a zero timer, and notes whether the wait
// cursor was up at every one; `each`, when given, runs at every turn with its number (from 1).
class TurnCounter
{
public:
    explicit TurnCounter(std::function<void(int turn)> each = {}) : m_each(std::move(each))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            ++turns;
            const QCursor *cursor = QApplication::overrideCursor();
            waitCursor = waitCursor && cursor && cursor->shape() == Qt::WaitCursor;
            if (m_each)
                m_each(turns);
        });
        m_timer.start(0);
    }
    void stop() { m_timer.stop(); }

    int turns = 0;
    bool waitCursor = true;

private:
    std::function<void(int)> m_each;
    QTimer m_timer;
};
