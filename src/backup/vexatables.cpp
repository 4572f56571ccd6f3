// Table backup and reload, reached through the application object.
#include "core/vexa.h"

void Vexa::loadAirports() {}
void Vexa::loadAirlines() {}
void Vexa::loadAircraft() {}
void Vexa::loadClasses() {}
void Vexa::loadFlightLog() {}
void Vexa::backupAirports() {}
void Vexa::backupAirlines() {}
void Vexa::backupAircraft() {}
void Vexa::backupClasses() {}
void Vexa::backupFlightlog() {}
