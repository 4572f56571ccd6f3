#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

// Each window class has one instance: the first reference creates (and so opens) it, later
// references reach the same window until it closes, which deletes it.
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
        return window;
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
    static QHash<const QMetaObject *, QPointer<QWidget>> &windows()
    {
        static QHash<const QMetaObject *, QPointer<QWidget>> map;
        return map;
    }
};
