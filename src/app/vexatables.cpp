// The table backup and reload commands of the application object.
#include "app/vexa.h"
#include "data/backup/backuptables.h"
#include "windows/backup/tablebackup.h"
#include "windows/backup/tablereload.h"

// clang-format off
void Vexa::loadAirports() { reloadTable(BackupTables::airports()); }
void Vexa::loadAirlines() { reloadTable(BackupTables::airlines()); }
void Vexa::loadAircraft() { reloadTable(BackupTables::aircraft()); }
void Vexa::loadClasses() { reloadTable(BackupTables::classes()); }
// clang-format on

// Flights the user has just loaded are shown: the flight window opens (and lists them as it opens)
// or, open already, has listed them again, and comes to the front.
void Vexa::loadFlightLog()
{
    if (reloadTable(BackupTables::flightlog()))
        showMainWindow();
}

// clang-format off

void Vexa::backupAirports() { backupTable(BackupTables::airports()); }
void Vexa::backupAirlines() { backupTable(BackupTables::airlines()); }
void Vexa::backupAircraft() { backupTable(BackupTables::aircraft()); }
void Vexa::backupClasses() { backupTable(BackupTables::classes()); }
void Vexa::backupFlightlog() { backupTable(BackupTables::flightlog()); }
// clang-format on
