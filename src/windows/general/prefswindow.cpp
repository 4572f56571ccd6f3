#include "windows/general/prefswindow.h"

#include "controls/windowregistry.h"
#include "data/common/timeprefs.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/appservices.h"
#include "windows/general/menubar1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>

prefsWindow::prefsWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("prefsWindow"));
    setWindowTitle(QStringLiteral("Preferences"));
    setMenuBar(MenuBar1::shared()->createFor(this));

    auto *content = new QWidget(this);
    setCentralWidget(content);
    StaticText1 = new QLabel(QStringLiteral("Time format"), content);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(20, 44, 84, 20);
    timeFmt = new QComboBox(content);
    timeFmt->setObjectName(QStringLiteral("timeFmt"));
    timeFmt->setGeometry(111, 44, 57, 20);
    timeFmt->addItems({QStringLiteral("12"), QStringLiteral("24")});
    timeFmt->setToolTip(QStringLiteral("12 hours uses 1-12 with AM/PM for the hour.\n"
                                       "24 hours uses 0-23 for the hour; no AM/PM."));
    StaticText2 = new QLabel(QStringLiteral("hours"), content);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(180, 44, 49, 20);

    // 279 x 154 below the menu bar, not resizable.
    setFixedSize(279, 154 + menuBar()->sizeHint().height());
    Event_Open();
    connect(timeFmt, &QComboBox::currentIndexChanged, this, &prefsWindow::timeFmt_Change);
    show();
}

void prefsWindow::Event_Open()
{
    // Showing the current setting stores nothing.
    timeFmt->setCurrentIndex(App()->timeFormat() == QLatin1String("12") ? 0 : 1);
}

void prefsWindow::timeFmt_Change()
{
    AppServices *app = App();
    app->setTimeFormat(timeFmt->currentText());
    // A failure is rolled back: the table keeps its last stored row, this run the new format.
    if (!TimePrefs::storeTimeFormat(app->database(), app->changes(), app->timeFormat()).stored) {
        app->prompts().msgBox(QStringLiteral("Time format could not be stored in table timePrefs. Prefs routine.\n\n"
                                             "The time format is ")
                              + app->timeFormat() + QLatin1Char('.'));
    }
}

void prefsWindow::Event_Close()
{
    // The flight window's time fields take the format in force only now, whatever was stored
    // meanwhile; closing opens the flight window when it is closed.
    WindowRegistry::instance<VexaWindow>()->showTimesIn(App()->timeFormat());
}

void prefsWindow::closeEvent(QCloseEvent *event)
{
    Event_Close();
    event->accept();
}
