#pragma once

#include "windows/general/appservices.h"

#include <QObject>
#include <QString>

#include <memory>

class MenuBar1;
class InstanceLock;

// The application object: runs the start-up and the shutdown, opens the windows and serves the
// application-level menu commands. Exactly one exists per run. It holds the services that the
// windows and the data routines reach through App(); they never reach the application itself.
class Vexa : public AppServices
{
    Q_OBJECT

public:
    // appDir is the folder that holds VexaDB.rbd, the shipped files and the help pages.
    Vexa(const QString &appDir, std::unique_ptr<Prompts> prompts, std::unique_ptr<Clock> clock, int stageCode = VEXA_STAGE_CODE);
    ~Vexa() override;
    // The application object of this run (the one holder of the services), while it exists.
    static Vexa *instance() { return static_cast<Vexa *>(App()); }

    bool mbarActive = false;

    // The lock file beside the log (beside the file its name leads to) that keeps a second first run
    // off while the log does not exist yet; once it does, the log file itself is locked.
    QString lockPath() const;
    MenuBar1 &menuBar() const { return *m_menuBar; }
    int stageCode() const { return m_stageCode; }

    // The start-up. Returns false when the run has ended (Quit was called); nothing after a
    // Quit runs, and the database is already closed then.
    bool Event_Open();
    // Closes the database; safe to call more than once.
    void Event_Close();
    void Event_EnableMenuItems();
    // Shows the error and ends the run; the handler's result is false.
    bool Event_UnhandledException(const QString &message);

    // Ends the run: closes the database and leaves the event loop if it is running.
    void Quit();
    // Shows the message, then ends the run; false, for the caller to return.
    bool quitWith(const QString &message);

    // Table backup and reload; each asks its own questions and reports its own outcome.
    void loadAirports();
    void loadAirlines();
    void loadAircraft();
    void loadClasses();
    void loadFlightLog();
    void backupAirports();
    void backupAirlines();
    void backupAircraft();
    void backupClasses();
    void backupFlightlog();
    // Drops and re-creates the main tables, reloading each from a backup the user picks; asks
    // first. The windows ask for it through AppServices::recreateTablesRequested.
    void recreateTables();

public slots:
    // Application-level menu commands.
    void FileClose_Action();
    void FileOpenVexaWindow_Action();
    void UtilityFlightCategories_Action();
    void UtilityAboutVexa_Action();
    void CodesReferencesAircraftCodes_Action();
    void CodesReferencesAirlineCodes_Action();
    void CodesReferencesAirportCodes_Action();
    void CodesReferencesClassCodes_Action();
    void UtilityReports_Action();
    void UtilityDatabaseUtilities_Action();
    void HelpVexaHelp_Action();
    void UtilityPreferences_Action();
    void UtilityRouteMaps_Action();

private:
    // Locks the log, or while it does not exist, the place where the first run makes it; false
    // when the start is refused. Called again once the first run has made the log.
    bool lockDatabase();
    bool lockFirstRun();
    bool refuseStart(const QString &message);
    bool firstRun();
    bool buildNewDatabase();
    bool readLogColumns(QStringList &columns);
    bool readTimeFormat(bool upgradeFollows);
    bool upgradeArrivalDate(const QStringList &flightlogColumns);
    void showMainWindow();

    std::unique_ptr<MenuBar1> m_menuBar;
    std::unique_ptr<InstanceLock> m_logLock;
    std::unique_ptr<InstanceLock> m_firstRunLock;
    int m_stageCode;
    bool m_quitCalled = false;
};
