#pragma once

#include "base/clock.h"
#include "base/databaseowner.h"
#include "controls/prompts.h"
#include "data/common/changenotice.h"

#include <QObject>
#include <QString>

#include <memory>

namespace FlightListing {
class ReadAhead;
}

// What the windows use of the running application: the database connection they hand to the
// data layer, the prompts, the clock, the change notice, the application's folder and the
// settings read at start-up. The application object is the one instance (it derives from this
// class and sits above the windows); the windows reach these services through App(), and hand
// the layers below them what those need (the database, the clock).
class AppServices : public QObject
{
    Q_OBJECT

public:
    // appDir is the folder that holds VexaDB.rbd, the shipped files and the help pages.
    AppServices(const QString &appDir, std::unique_ptr<Prompts> prompts, std::unique_ptr<Clock> clock);
    ~AppServices() override;

    // The application's read-write connection to VexaDB.rbd (made with the services; the
    // application opens it). Reports and free queries run on read-only connections of their own.
    Database &database() const { return *m_database; }
    // The build stage shown by the splash and about windows ("Dev", "Alpha", "Beta", "Final").
    QString stageType() const { return m_stageType; }
    // "12" or "24": the clock the time fields use, read at start-up and chosen in the preferences.
    QString timeFormat() const { return m_timeFormat; }
    void setTimeFormat(const QString &format) { m_timeFormat = format; }

    Prompts &prompts() const { return *m_prompts; }
    const Clock &clock() const { return *m_clock; }
    // Where every change that replaces or renumbers stored rows is announced.
    ChangeNotice &changes() const { return *m_changes; }
    QString appDir() const { return m_appDir; }
    QString appFile(const QString &name) const;
    // VexaDB.rbd in the application's folder, and the name it is built under on a first run
    // (renamed into place when the first run ends, so that an interrupted one leaves no database).
    QString databasePath() const { return appFile(QStringLiteral("VexaDB.rbd")); }
    QString newDatabasePath() const { return appFile(QStringLiteral("VexaDB.rbd.firstrun")); }
    // The flight list's rows, read since the start-up opened the log, for the flight window to
    // take once; none when the start-up read none or they were taken.
    std::unique_ptr<FlightListing::ReadAhead> takeListAhead();

signals:
    // Asks for the main tables to be dropped and re-created, each reloaded from a backup the user
    // picks. The application carries it out (asking first): it reloads through its own table
    // commands, and a failure there ends the run.
    void recreateTablesRequested();

protected:
    void setStageType(const QString &stage) { m_stageType = stage; }

    std::unique_ptr<Prompts> m_prompts;
    std::unique_ptr<FlightListing::ReadAhead> m_listAhead;

private:
    DatabaseOwner m_database;
    QString m_stageType;
    QString m_timeFormat;
    QString m_appDir;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<ChangeNotice> m_changes;
};

// The services of this run (set while the application object exists).
AppServices *App();
