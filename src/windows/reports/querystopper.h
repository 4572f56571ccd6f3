#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

// Lets the user stop a statement that runs apart (runApart), its turn() being the turn of the
// event loop meanwhile. The user's input then reaches only the stop button (when there is one);
// Escape, or trying to close the window that runs the statement, asks the statement to stop, and
// so does stop(): stopRequested() turns true and onStop, when given, is called then (once), to
// pass the request on to the statement's worker (an atomic flag its progress handler reads, or
// its connection's interrupt). Other windows close as usual (the splash closes itself on a timer).
// Meant for one run: made before it, destroyed after.
class QueryStopper : public QObject
{
public:
    explicit QueryStopper(QWidget *window, QAbstractButton *stopButton = nullptr, std::function<void()> onStop = {});
    ~QueryStopper() override;

    // Lets the event loop run once, its input filtered as above.
    void turn();
    void stop();
    bool stopRequested() const { return m_stopRequested; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closesOwnWindow(QObject *watched) const;

    QPointer<QWidget> m_window;
    QPointer<QAbstractButton> m_stopButton;
    std::function<void()> m_onStop;
    bool m_stopRequested = false;
};
