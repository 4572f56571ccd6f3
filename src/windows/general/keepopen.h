#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// While it lives, a request to close the window is refused: a long step that lets the event loop
// run (so that the windows paint) goes on with its window in place, never deleted under it.
class KeepOpen : public QObject
{
public:
    explicit KeepOpen(QWidget *window) : m_window(window)
    {
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~KeepOpen() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    KeepOpen(const KeepOpen &) = delete;
    KeepOpen &operator=(const KeepOpen &) = delete;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }

private:
    QPointer<QWidget> m_window;
};
