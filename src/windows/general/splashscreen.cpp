/*
 * Builds the frameless start-up splash from SplashPicture's text helpers, centres it on the
 * primary screen, writes the version line, starts a six-second single-shot timer and shows itself.
 * The timer's timeout and a mouse press both end in close(). Event_Open needs verFld and
 * splashTimer to exist, which the constructor's order ensures.
 */
#include "windows/general/splashscreen.h"

#include "windows/general/appservices.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

splashScreen::splashScreen(QWidget *)
    : SplashPicture(QStringLiteral("splashScreen"), Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Not the active window, so that no dialog takes it as its parent; and not a window whose
    // closing could end the run.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);

    verFld = addText(QStringLiteral("verFld"), QRect(280, 324, 100, 20), QStringLiteral("Version 0.00"), 9,
                     Qt::AlignRight | Qt::AlignTop);
    splashTimer = new QTimer(this);
    splashTimer->setObjectName(QStringLiteral("splashTimer"));
    splashTimer->setSingleShot(true);
    connect(splashTimer, &QTimer::timeout, this, &splashScreen::splashTimer_Action);
    StaticText1 =
        addText(QStringLiteral("StaticText1"), QRect(30, 260, 301, 61), splashCredits(), 9, Qt::AlignLeft | Qt::AlignTop, true);
    StaticText2 = addBigVersion(QStringLiteral("StaticText2"), QRect(213, 223, 100, 23));

    // Centred in the primary screen's available area; without a primary screen the window keeps
    // its position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Event_Open();
    show();
}

void splashScreen::Event_Open()
{
    verFld->setText(versionLine(App()->stageType()));
    // Single-shot, so the timeout closes the splash once; calling this again restarts the six
    // seconds.
    splashTimer->start(6000);
}

bool splashScreen::Event_MouseDown(int, int)
{
    close();
    // mousePressEvent ignores this result.
    return false;
}

void splashScreen::splashTimer_Action()
{
    close();
}

void splashScreen::mousePressEvent(QMouseEvent *event)
{
    // The pointer position is truncated to whole pixels.
    Event_MouseDown(int(event->position().x()), int(event->position().y()));
}
