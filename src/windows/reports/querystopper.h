#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

// Keeps the windows painting while a statement runs and lets the user stop it. Its keepGoing() is
// given to Database::setProgress: every 30 ms it lets the event loop run, during which the user's
// input reaches only the stop button (when there is one); Escape, or trying to close the window
// that runs the statement, asks the statement to stop. Other windows close as usual (the splash
// closes itself on a timer). Meant for one run: made before it, destroyed after.
class QueryStopper : public QObject
{
public:
    explicit QueryStopper(QWidget *window, QAbstractButton *stopButton = nullptr);
    ~QueryStopper() override;

    // False once a stop was asked for: the statement is then interrupted.
    bool keepGoing();
    void stop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closesOwnWindow(QObject *watched) const;

    QPointer<QWidget> m_window;
    QPointer<QAbstractButton> m_stopButton;
    QElapsedTimer m_sinceEvents;
    bool m_stopRequested = false;
};
