#pragma once

#include "windows/general/splashpicture.h"

class QTimer;

// The splash that greets every start. It never holds up the start-up: it takes no focus, stays
// behind the start-up's dialogs, closes itself after six seconds or at a click, and its closing
// never ends the run.
class splashScreen : public SplashPicture
{
    Q_OBJECT

public:
    explicit splashScreen(QWidget *parent = nullptr);

    QLabel *verFld = nullptr;
    QTimer *splashTimer = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;

public slots:
    void Event_Open();
    bool Event_MouseDown(int x, int y);
    void splashTimer_Action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
