#pragma once

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

// Each window class has one instance: the first reference creates (and so opens) it, later
// references reach the same window until it closes, which deletes it. The registry forgets a
// window as soon as it has closed, not when Qt deletes it later, so that a reference right after
// a close opens a fresh window.
class WindowRegistry
{
public:
    template <class W>
    static W *instance()
    {
        if (W *window = existing<W>())
            return window;
        auto *window = new W();
        window->setAttribute(Qt::WA_DeleteOnClose);
        windows().insert(&W::staticMetaObject, window);
        window->installEventFilter(closeWatcher());
        return window;
    }

    // Forgets the window (it has closed).
    static void forget(QWidget *window)
    {
        for (auto it = windows().begin(); it != windows().end();) {
            if (it.value() == window)
                it = windows().erase(it);
            else
                ++it;
        }
    }

    template <class W>
    static W *existing()
    {
        return qobject_cast<W *>(windows().value(&W::staticMetaObject).data());
    }

    // Deletes every registered window at once (tests and shutdown).
    static void closeAll()
    {
        const auto all = windows().values();
        windows().clear();
        for (const QPointer<QWidget> &window : all)
            delete window.data();
    }

private:
    // A close that went through hides the window at once (the deletion comes later).
    class CloseWatcher : public QObject
    {
    public:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Close)
                m_closing = watched;
            else if (event->type() == QEvent::Hide && watched == m_closing) {
                m_closing = nullptr;
                forget(static_cast<QWidget *>(watched));
            }
            return false;
        }

    private:
        QObject *m_closing = nullptr;
    };

    static CloseWatcher *closeWatcher()
    {
        static CloseWatcher watcher;
        return &watcher;
    }

    static QHash<const QMetaObject *, QPointer<QWidget>> &windows()
    {
        static QHash<const QMetaObject *, QPointer<QWidget>> map;
        return map;
    }
};
