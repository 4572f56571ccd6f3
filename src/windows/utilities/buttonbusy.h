#pragma once

#include "controls/waitcursor.h"

#include <QPointer>
#include <QWidget>

// Shows the wait cursor over one button only while a long loop runs, and gives back the pointer
// on every way out; turn() lets the windows repaint without taking user input.
class ButtonBusy
{
public:
    explicit ButtonBusy(QWidget *button) : m_button(button) { m_button->setCursor(Qt::WaitCursor); }
    ~ButtonBusy()
    {
        if (m_button)
            m_button->unsetCursor();
    }
    ButtonBusy(const ButtonBusy &) = delete;
    ButtonBusy &operator=(const ButtonBusy &) = delete;

    void turn() { m_turns.turn(); }

private:
    QPointer<QWidget> m_button;
    PeriodicTurn m_turns;
};
