#include "app/vexa.h"

#include "base/database.h"
#include "base/fileidentity.h"
#include "base/instancelock.h"
#include "base/textfile.h"
#include "controls/windowregistry.h"
#include "data/setup/logschema.h"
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
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

    // One Vexa per database: a second start says so and ends before anything touches the file.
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
    // A log the first run has just made is locked by its own identity as well.
    if (!lockLogFile())
        return false;

    // 7. Connection.
    if (!database().connect())
        return quitWith(QStringLiteral("Cannot connect to the Vexa database. ") + database().errorMessage());

    // The flight log's columns tell a Vexa database, and an old one, before anything is written.
    QStringList flightlogColumns;
    if (!readLogColumns(flightlogColumns))
        return false;

    // 8. Time format, 9. arrival-date upgrade.
    if (!readTimeFormat(lacksArrivalDate(flightlogColumns)) || m_quitCalled || !upgradeArrivalDate(flightlogColumns)
        || m_quitCalled)
        return false;
    createLookupIndexes(database());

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

// A lock in the user's runtime folder, named after a key of the log that every path to it shares.
// "" when the user has no runtime folder.
QString runtimeLockPath(const QString &key)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/VexaDB-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

} // namespace

bool Vexa::lockDatabase()
{
    // The log is known by what it is, not by how its path is spelled. The lock in the runtime
    // folder is named after the log's folder (its device and inode) and its name, which a link,
    // ".." or another mount of the folder all lead to; it keeps this user's Vexas apart wherever
    // the log lies. The one beside the log keeps others off it as well, where the folder lets a
    // lock file be made. A third, named after the log file itself, follows (lockLogFile).
    const FileIdentity::Place log = FileIdentity::placeOf(databasePath());
    const QString runtimePath = runtimeLockPath(log.folderKnown ? log.placeKey() : log.path);
    if (!runtimePath.isEmpty())
        m_runtimeLock = std::make_unique<InstanceLock>(runtimePath);
    m_lock = std::make_unique<InstanceLock>(lockPath());
    QStringList unavailable;
    if (runtimePath.isEmpty())
        unavailable << QStringLiteral("There is no runtime folder for this user.");
    for (InstanceLock *lock : {m_runtimeLock.get(), m_lock.get()}) {
        if (lock && !takeLock(*lock, unavailable))
            return false;
    }
    if (!(m_runtimeLock && m_runtimeLock->isLocked()) && !m_lock->isLocked())
        return refuseStart(QStringLiteral("Vexa cannot lock the flight log against a second Vexa window.\n\n")
                           + unavailable.join('\n')
                           + QStringLiteral("\n\nMake sure you have write access to the folder containing Vexa."));
    return lockLogFile();
}

bool Vexa::lockLogFile()
{
    // A hard link to the log in another folder is another name in another folder: the log file's
    // own device and inode lead its Vexas to one more lock in the runtime folder. A log that a
    // first run is still to make is locked once it exists.
    if (m_fileLock)
        return true;
    const QString key = FileIdentity::placeOf(databasePath()).fileKey();
    const QString path = key.isEmpty() ? QString() : runtimeLockPath(key);
    if (path.isEmpty())
        return true;
    m_fileLock = std::make_unique<InstanceLock>(path);
    QStringList unavailable; // the other locks keep the log where this one cannot be made
    return takeLock(*m_fileLock, unavailable);
}

bool Vexa::takeLock(InstanceLock &lock, QStringList &unavailable)
{
    switch (lock.tryLock()) {
    case InstanceLock::Taken:
        break;
    case InstanceLock::HeldElsewhere:
        return refuseStart(QStringLiteral("The flight log is already open in another Vexa window.\n\n"
                                          "Use that window, or quit it before starting Vexa again."));
    case InstanceLock::NotAFile:
        return refuseStart(QStringLiteral("Vexa cannot lock the flight log: %1 is %2, not a lock file.\n\n"
                                          "Move it out of the way, then start Vexa again.")
                               .arg(QDir::toNativeSeparators(lock.path()), lock.reason()));
    case InstanceLock::Unavailable:
        unavailable << QStringLiteral("%1 cannot be made: %2").arg(QDir::toNativeSeparators(lock.path()), lock.reason());
        break;
    }
    return true;
}

bool Vexa::refuseStart(const QString &message)
{
    m_lock.reset();
    m_runtimeLock.reset();
    m_fileLock.reset();
    return quitWith(message);
}

void Vexa::Event_Close()
{
    database().close();
    // The database is closed before another Vexa may take it.
    m_lock.reset();
    m_runtimeLock.reset();
    m_fileLock.reset();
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
