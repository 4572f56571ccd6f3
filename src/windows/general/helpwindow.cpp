#include "windows/general/helpwindow.h"

#include "controls/anchoredplacement.h"
#include "windows/general/appservices.h"
#include "windows/general/menubar1.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTextBrowser>

namespace {
const QString kStartPage = QStringLiteral("Vexa Help/index.html");
}

helpWindow::helpWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    setMenuBar(MenuBar1::shared()->createFor(this));

    const QSize design(640, 480);
    auto *content = new QWidget(this);
    content->resize(design);
    setCentralWidget(content);
    auto *placement = new AnchoredPlacement(content, design);
    helpViewer = new QTextBrowser(content);
    helpViewer->setObjectName(QStringLiteral("helpViewer"));
    helpViewer->setOpenExternalLinks(false);
    helpViewer->setOpenLinks(true);
    // The view starts right under the menu bar: no toolbar stands above it here, so the band that
    // would hold one is left out.
    placement->place(helpViewer, QRect(0, 1, 640, 479), AnchoredPlacement::All);
    Separator1 = new QFrame(content);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    placement->place(Separator1, QRect(0, 0, 640, 3),
                     AnchoredPlacement::Left | AnchoredPlacement::Top | AnchoredPlacement::Right);
    connect(helpViewer, &QTextBrowser::sourceChanged, this, [this] { helpViewer_TitleChanged(helpViewer->documentTitle()); });

    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(200, 100 + menuHeight);
    resize(640, 480 + menuHeight);
    // A failed opening closes the window from here, before the registry would set this.
    setAttribute(Qt::WA_DeleteOnClose);
    Event_Open();
    if (m_opened)
        show();
}

QString helpWindow::inResources(const QString &appDir)
{
    return QDir::cleanPath(QDir(appDir).filePath(QStringLiteral("../Resources/") + kStartPage));
}

QString helpWindow::besideProgram(const QString &appDir)
{
    return QDir::cleanPath(QDir(appDir).filePath(kStartPage));
}

QString helpWindow::startPage(const QString &appDir)
{
    // Each place counts only when the start page is there, so that a package without its pages
    // falls through to the pages beside the program.
    for (const QString &page : {inResources(appDir), besideProgram(appDir)})
        if (QFileInfo(page).isFile())
            return page;
    return QString();
}

bool &helpWindow::htmlAvailable()
{
    static bool available = true;
    return available;
}

void helpWindow::Event_Open()
{
    if (!htmlAvailable()) {
        App()->prompts().msgBox(QStringLiteral("Help system is not available."));
        close();
        return;
    }
    const QString page = startPage(App()->appDir());
    if (page.isEmpty()) {
        App()->prompts().msgBox(QStringLiteral("The help files are not present in the application package."));
        close();
        return;
    }
    // The right edge stands 20 pixels inside the main screen's usable area.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.x() + available.width() - width() - 20, y());
    }
    m_opened = true;
    helpViewer->setSource(QUrl::fromLocalFile(page));
}

void helpWindow::helpViewer_TitleChanged(const QString &title)
{
    if (!title.isEmpty())
        setWindowTitle(title);
}
