#include "windows/reports/querystopper.h"

#include "base/workapart.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

QueryStopper::QueryStopper(QWidget *window, QAbstractButton *stopButton, std::function<void()> onStop)
    : m_window(window), m_stopButton(stopButton), m_onStop(std::move(onStop))
{
    QCoreApplication::instance()->installEventFilter(this);
}

QueryStopper::~QueryStopper()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// The close reaches the window's widget and, when the window system asks, its native window first.
bool QueryStopper::closesOwnWindow(QObject *watched) const
{
    return m_window && (watched == m_window || watched == m_window->windowHandle());
}

void QueryStopper::stop()
{
    if (m_stopRequested)
        return;
    m_stopRequested = true;
    if (m_onStop)
        m_onStop();
}

void QueryStopper::turn()
{
    WorkApart::turnEventLoopWithInput();
}

// While the statement runs no other operation may start: input is dropped, except what goes to the
// stop button; Escape and closing the statement's own window stop it.
bool QueryStopper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            stop();
        return true;
    case QEvent::Close:
        if (!closesOwnWindow(watched))
            return false;
        stop();
        event->ignore();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A window hands the press on to the widget under the pointer, where it is judged.
        return !watched->isWindowType() && !(m_stopButton && watched == m_stopButton);
    case QEvent::KeyRelease:
    // Text composed by an input method arrives as its own event, not as key presses.
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
