/*
 * Builds the about window from labels on a SplashPicture and makes the address label act as a
 * link. Presses and releases on that label go through eventFilter to StaticText1_MouseDown and
 * StaticText1_MouseUp, and the address opens only on a release that follows a press the label
 * took. If no program opens it, a message quotes the address. Clicks elsewhere on the window are
 * taken by Event_MouseDown and go no further.
 */
#include "windows/general/aboutbox.h"

#include "data/common/messagequote.h"
#include "windows/general/appservices.h"
#include "windows/general/helpwindow.h"

#include <QLabel>
#include <QMouseEvent>

#ifndef VEXA_WEB_ADDRESS
#define VEXA_WEB_ADDRESS ""
#endif

aboutBox::aboutBox(QWidget *)
    : SplashPicture(QStringLiteral("aboutBox"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    // The address is worked out first, because the label's shortened text and its help tag are
    // both made from it just below.
    m_address = makerAddress(QStringLiteral(VEXA_WEB_ADDRESS), App()->appDir());

    StaticText1 = addText(QStringLiteral("StaticText1"), QRect(28, 330, 154, 12), QString(), 9);
    // A long file: address is shortened in its middle; the whole address is its help tag.
    StaticText1->setText(StaticText1->fontMetrics().elidedText(m_address.toString(), Qt::ElideMiddle, 154));
    StaticText1->setToolTip(m_address.toString());
    StaticText1->setCursor(Qt::PointingHandCursor);
    StaticText1->setStyleSheet(QStringLiteral("color: #9fd0ff; background: transparent; text-decoration: underline;"));
    // The filter sends the label's mouse presses and releases to this window's eventFilter.
    StaticText1->installEventFilter(this);
    StaticText2 =
        addText(QStringLiteral("StaticText2"), QRect(28, 265, 308, 60), aboutCredits(), 9, Qt::AlignLeft | Qt::AlignTop, true);
    StaticText3 = addBigVersion(QStringLiteral("StaticText3"), QRect(214, 222, 100, 23));
    verFld =
        addText(QStringLiteral("verFld"), QRect(199, 330, 130, 12), QStringLiteral("Version"), 9, Qt::AlignRight | Qt::AlignTop);
    // This runs after verFld exists, because Event_Open writes the version line into it.
    Event_Open();
    show();
}

QUrl aboutBox::makerAddress(const QString &configured, const QString &appDir)
{
    // Spaces around the configured value are dropped, so a value of spaces alone counts as no
    // address and the help page is used.
    if (!configured.trimmed().isEmpty())
        return QUrl(configured.trimmed());
    return QUrl::fromLocalFile(helpWindow::besideProgram(appDir));
}

void aboutBox::Event_Open()
{
    verFld->setText(versionLine(App()->stageType()));
}

bool aboutBox::Event_MouseDown(int, int)
{
    // The click is taken; the window stays open.
    return true;
}

bool aboutBox::StaticText1_MouseDown(int, int)
{
    return true;
}

void aboutBox::StaticText1_MouseUp(int, int)
{
    // Where no program takes the address (no browser set up), the click would seem to do nothing.
    if (!App()->prompts().openUrl(m_address))
        App()->prompts().msgBox(QStringLiteral("The address could not be opened: no program on this computer opens it.\n\n")
                                + MessageQuote::quoted(m_address.toString(QUrl::PreferLocalFile)));
}

bool aboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Both press and release on the label are consumed here, so the label itself never sees them;
    // every other event goes to the base class.
    if (watched == StaticText1 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        // The press records whether it was taken. The release opens the address only after such a
        // press, and clears the flag so that one press opens it at most once.
        if (event->type() == QEvent::MouseButtonPress)
            m_addressPressed = StaticText1_MouseDown(at.x(), at.y());
        else if (m_addressPressed) {
            m_addressPressed = false;
            StaticText1_MouseUp(at.x(), at.y());
        }
        return true;
    }
    return SplashPicture::eventFilter(watched, event);
}

void aboutBox::mousePressEvent(QMouseEvent *event)
{
    // The click position is cut to whole pixels before it is passed on.
    Event_MouseDown(int(event->position().x()), int(event->position().y()));
    event->accept();
}
