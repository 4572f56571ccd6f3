#pragma once

#include "helpers/changenotice.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/prompts.h"

#include <QObject>
#include <QString>

#include <memory>

class MenuBar1;
class QLockFile;

// The application object: owns the one database connection and the time-format setting,
// runs the start-up and the shutdown, and serves the application-level menu commands.
// Exactly one exists per run; everything reaches it through App().
class Vexa : public QObject
{
    Q_OBJECT

public:
    // appDir is the folder that holds VexaDB.rbd, the shipped files and the help pages.
    Vexa(const QString &appDir, std::unique_ptr<Prompts> prompts, std::unique_ptr<Clock> clock,
         int stageCode = VEXA_STAGE_CODE);
    ~Vexa() override;

    // Properties, as the rest of the system reads them.
    std::unique_ptr<Database> VexaDB;
    QString stageType;
    bool mbarActive = false;
    QString tFormat;

    Prompts &prompts() const { return *m_prompts; }
    const Clock &clock() const { return *m_clock; }
    QString appDir() const { return m_appDir; }
    QString appFile(const QString &name) const;
    // VexaDB.rbd in the application's folder, and the name it is built under on a first run
    // (renamed into place when the first run ends, so that an interrupted one leaves no database).
    QString databasePath() const { return appFile(QStringLiteral("VexaDB.rbd")); }
    QString newDatabasePath() const { return appFile(QStringLiteral("VexaDB.rbd.firstrun")); }
    // The lock file that keeps a second Vexa off the same database.
    QString lockPath() const { return appFile(QStringLiteral("VexaDB.rbd.lock")); }
    MenuBar1 &menuBar() const { return *m_menuBar; }
    // Where every change that replaces or renumbers stored rows is announced.
    ChangeNotice &changes() const { return *m_changes; }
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
    bool quitCalled() const { return m_quitCalled; }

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
    bool lockDatabase();
    bool firstRun();
    bool buildNewDatabase();
    bool readFlightlogColumns(QStringList &columns);
    bool readTimeFormat(bool upgradeFollows);
    static bool isOldVersion(const QStringList &flightlogColumns);
    void createLookupIndexes();
    bool upgradeArrivalDate(const QStringList &flightlogColumns);
    void showMainWindow();

    QString m_appDir;
    std::unique_ptr<Prompts> m_prompts;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<MenuBar1> m_menuBar;
    std::unique_ptr<ChangeNotice> m_changes;
    std::unique_ptr<QLockFile> m_lock;
    int m_stageCode;
    bool m_quitCalled = false;
};

// The one application object of this run (set while a Vexa exists).
Vexa *App();
