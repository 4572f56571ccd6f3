#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

// Keeps the windows painting while a statement runs and lets the user stop it. Either its
// keepGoing() is given to Database::setProgress, and every 30 ms it lets the event loop run, or its
// pause() is called while the statement runs on a thread of its own. Meanwhile the user's input
// reaches only the stop button (when there is one); Escape, or trying to close the window that runs
// the statement, asks the statement to stop, and so does stop(); onStop, when given, is called then
// (once), to pass the request on to a statement running on another thread. Other windows close as
// usual (the splash closes itself on a timer). Meant for one run: made before it, destroyed after.
class QueryStopper : public QObject
{
public:
    explicit QueryStopper(QWidget *window, QAbstractButton *stopButton = nullptr, std::function<void()> onStop = {});
    ~QueryStopper() override;

    // False once a stop was asked for: the statement is then interrupted.
    bool keepGoing();
    // Lets the event loop run once, its input filtered as above.
    void pause();
    void stop();
    bool stopRequested() const { return m_stopRequested; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closesOwnWindow(QObject *watched) const;

    QPointer<QWidget> m_window;
    QPointer<QAbstractButton> m_stopButton;
    std::function<void()> m_onStop;
    QElapsedTimer m_sinceEvents;
    bool m_stopRequested = false;
};
