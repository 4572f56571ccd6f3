#include "app/vexa.h"

#include "base/database.h"
#include "base/fileidentity.h"
#include "base/instancelock.h"
#include "base/textfile.h"
#include "controls/waitcursor.h"
#include "controls/windowregistry.h"
#include "data/flights/flightlisting.h"
#include "data/setup/logschema.h"
#include "data/utilities/tablerecreation.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/aboutbox.h"
#include "windows/general/helpwindow.h"
#include "windows/general/menubar1.h"
#include "windows/general/prefswindow.h"
#include "windows/general/splashscreen.h"
#include "windows/map/mapwindow.h"
#include "windows/reports/reportswindow.h"
#include "windows/utilities/dbutilswindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

Vexa::Vexa(const QString &appDir, std::unique_ptr<Prompts> prompts, std::unique_ptr<Clock> clock, int stageCode)
    : AppServices(appDir, std::move(prompts), std::move(clock)), m_stageCode(stageCode)
{
    m_menuBar = std::make_unique<MenuBar1>(this);
    connect(m_menuBar.get(), &MenuBar1::refreshing, this, &Vexa::Event_EnableMenuItems);
    connect(m_menuBar.get(), &MenuBar1::quitChosen, this, &Vexa::Quit);
    connect(this, &AppServices::recreateTablesRequested, this, &Vexa::recreateTables);
    // The fields that take a code picked in a code window, whether or not their window is open.
    VexaWindow::registerPickTargets();
    mapWindow::registerPickTargets();
    reportsWindow::registerPickTargets();
    // No file the program writes may land on the database.
    TextFile::protectDatabase(databasePath());
    TextFile::protectDatabase(newDatabasePath());
}

Vexa::~Vexa()
{
    Event_Close();
    WindowRegistry::closeAll();
    m_menuBar.reset();
    TextFile::unprotectDatabase(databasePath());
    TextFile::unprotectDatabase(newDatabasePath());
}

bool Vexa::Event_Open()
{
    // 1. Build stage.
    static const char *const stages[] = {"Dev", "Alpha", "Beta", "Final"};
    setStageType(m_stageCode >= 0 && m_stageCode <= 3 ? QString::fromLatin1(stages[m_stageCode]) : QString());

    // One Vexa per database: a second start says so and ends before the database is opened.
    if (!lockDatabase())
        return false;

    // 3. Splash: not waited for; it stays behind the dialogs of the later steps.
    WindowRegistry::instance<splashScreen>();

    // 4. Menus.
    mbarActive = true;
    Event_EnableMenuItems();

    // 5. Database file beside the program.
    database().setDatabaseFile(databasePath());

    // Each later step runs only while nothing has ended the run: a Quit can also come from a
    // handler that runs while one of the steps shows a message.

    // 6. First run when the file is missing.
    if (!QFileInfo::exists(database().databaseFile()) && (!firstRun() || m_quitCalled))
        return false;
    // The log the first run has just made is locked before it is connected.
    if (!lockDatabase())
        return false;

    // 7. Connection.
    if (!database().connect())
        return quitWith(QStringLiteral("Cannot connect to the Vexa database. ") + database().errorMessage());
    // The windows' connection is used on their thread only: long work opens its own.
    database().keepToThisThread();

    // The flight log's columns tell a Vexa database, and an old one, before anything is written.
    QStringList flightlogColumns;
    if (!readLogColumns(flightlogColumns))
        return false;

    // 8. Time format, 9. arrival-date upgrade.
    if (!readTimeFormat(lacksArrivalDate(flightlogColumns)) || m_quitCalled || !upgradeArrivalDate(flightlogColumns)
        || m_quitCalled)
        return false;
    {
        // The first start of a long log from an older version makes its indexes, on a connection
        // of their own: the splash keeps painting meanwhile. A log that has them all goes on at
        // once.
        WaitCursor wait;
        const auto paint = [&wait] { wait.turn(); };
        // Rows a re-creation stopped after a table's commit left set aside go first: they hold the
        // names of the indexes the re-created table is to get.
        for (const char *table : {"flightlog", "classes", "airports", "airlines", "aircraft"})
            dropRowsSetAside(database(), QString::fromLatin1(table), paint);
        if (!lookupIndexesInPlace(database()))
            remakeLookupIndexes(database(), paint);
    }

    // Nothing more is written to the log at start-up: the flight list's first rows are read from
    // here on, apart, while the windows are built; the flight window takes them.
    m_listAhead = std::make_unique<FlightListing::ReadAhead>(database(), FlightListing::newestFirst());

    // 10. Main window.
    showMainWindow();
    return !m_quitCalled;
}

void Vexa::showMainWindow()
{
    VexaWindow::bringForward();
}

QString Vexa::lockPath() const
{
    return FileIdentity::resolvedPath(databasePath()) + QStringLiteral(".lock");
}

namespace {

QString alreadyOpen()
{
    return QStringLiteral("The flight log is already open in another Vexa window.\n\n"
                          "Use that window, or quit it before starting Vexa again.");
}

} // namespace

bool Vexa::lockDatabase()
{
    // The log file itself is locked: every path, link or mount that leads to it meets the one lock,
    // whatever folder or runtime folder each Vexa starts from. A log not made yet has no file to
    // lock: the lock file beside it keeps a second first run off until the log exists and is locked.
    if (m_logLock && m_logLock->isLocked())
        return true;
    if (!m_logLock)
        m_logLock = std::make_unique<InstanceLock>(databasePath(), InstanceLock::ExistingFile);
    InstanceLock::Outcome outcome = m_logLock->tryLock();
    if (outcome == InstanceLock::Missing && !m_firstRunLock) {
        if (!lockFirstRun())
            return false;
        // A first run that ended meanwhile has made the log.
        outcome = m_logLock->tryLock();
    }
    switch (outcome) {
    case InstanceLock::Taken:
        m_firstRunLock.reset();
        break;
    case InstanceLock::HeldElsewhere:
        return refuseStart(alreadyOpen());
    case InstanceLock::Missing:
        break; // the first run follows, under the lock beside the log
    case InstanceLock::NotAFile:
    case InstanceLock::Unavailable:
        // A log this process cannot open is no other Vexa's either: the connection says what is wrong.
        break;
    }
    return true;
}

bool Vexa::lockFirstRun()
{
    m_firstRunLock = std::make_unique<InstanceLock>(lockPath());
    switch (m_firstRunLock->tryLock()) {
    case InstanceLock::Taken:
    case InstanceLock::Missing:
        return true;
    case InstanceLock::HeldElsewhere:
        return refuseStart(alreadyOpen());
    case InstanceLock::NotAFile:
        return refuseStart(QStringLiteral("Vexa cannot lock the flight log: %1 is %2, not a lock file.\n\n"
                                          "Move it out of the way, then start Vexa again.")
                               .arg(QDir::toNativeSeparators(m_firstRunLock->path()), m_firstRunLock->reason()));
    case InstanceLock::Unavailable:
        break;
    }
    // No log and no lock: a first run here could not make the log either.
    return refuseStart(QStringLiteral("Vexa cannot lock the flight log against a second Vexa window.\n\n%1 cannot be made: %2"
                                      "\n\nMake sure you have write access to the folder containing Vexa.")
                           .arg(QDir::toNativeSeparators(m_firstRunLock->path()), m_firstRunLock->reason()));
}

bool Vexa::refuseStart(const QString &message)
{
    m_logLock.reset();
    m_firstRunLock.reset();
    return quitWith(message);
}

void Vexa::Event_Close()
{
    // Rows still read ahead stop with the log.
    m_listAhead.reset();
    database().close();
    // The database is closed before its lock goes: closing any descriptor of the file would drop
    // SQLite's own locks on it, and another Vexa may take it only once this one is done.
    m_logLock.reset();
    m_firstRunLock.reset();
}

void Vexa::Event_EnableMenuItems()
{
    if (mbarActive)
        m_menuBar->setMenusEnabled({QStringLiteral("FileMenu"), QStringLiteral("UtilityMenu"), QStringLiteral("HelpMenu")}, true);
}

bool Vexa::Event_UnhandledException(const QString &message)
{
    return quitWith(QStringLiteral("An unhandled exception occurred\n") + message);
}

bool Vexa::quitWith(const QString &message)
{
    m_prompts->msgBox(message);
    Quit();
    return false;
}

void Vexa::Quit()
{
    m_quitCalled = true;
    Event_Close();
    // Before the event loop runs this does nothing; the start-up then returns false to main.
    QCoreApplication::exit(0);
}

// Application-level menu commands. Windows that do not exist yet leave their command inert.

void Vexa::FileClose_Action()
{
    if (QWidget *window = QApplication::activeWindow())
        window->close();
}

void Vexa::FileOpenVexaWindow_Action()
{
    showMainWindow();
}

void Vexa::UtilityFlightCategories_Action()
{
    WindowRegistry::instance<categoryWindow>()->Show();
}

namespace {
// Opens the window or brings the open one to the front.
template <class W>
void showWindow()
{
    W *window = WindowRegistry::instance<W>();
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void Vexa::UtilityAboutVexa_Action()
{
    showWindow<aboutBox>();
}

// The Code References rows reach the window (opening it when closed), choose the column its next
// look-up searches, and bring it to the front.
void Vexa::CodesReferencesAircraftCodes_Action()
{
    WindowRegistry::instance<aircraftWindow>()->showWithLookupItem(2);
}

void Vexa::CodesReferencesAirlineCodes_Action()
{
    WindowRegistry::instance<airlineWindow>()->showWithLookupItem(0);
}

void Vexa::CodesReferencesAirportCodes_Action()
{
    WindowRegistry::instance<airportWindow>()->showWithLookupItem(1);
}

void Vexa::CodesReferencesClassCodes_Action()
{
    WindowRegistry::instance<classesWindow>()->showWithLookupItem(1);
}

void Vexa::UtilityReports_Action()
{
    reportsWindow *window = WindowRegistry::instance<reportsWindow>();
    window->show();
    window->raise();
    window->activateWindow();
}
void Vexa::UtilityDatabaseUtilities_Action()
{
    DBUtilsWindow *window = WindowRegistry::instance<DBUtilsWindow>();
    window->show();
    window->raise();
    window->activateWindow();
}

void Vexa::HelpVexaHelp_Action()
{
    // A help window whose opening failed has already closed itself.
    helpWindow *window = WindowRegistry::instance<helpWindow>();
    if (window->opened()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void Vexa::UtilityPreferences_Action()
{
    showWindow<prefsWindow>();
}

void Vexa::UtilityRouteMaps_Action()
{
    WindowRegistry::instance<mapWindow>()->Show();
}
