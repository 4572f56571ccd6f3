#pragma once

#include <QtGlobal>

class VexaWindow;

// The rowid of the stored flight the window's form shows, read as the user sees it: while a flight
// is being added (the list is off) or searched for (Do Find is up), or with no row selected, 0;
// else the key of the flight list's selected row. A selected row whose flight is not in the
// database gives -1, so a list that lost track of the table fails the comparison.
qint64 shownFlightRowid(const VexaWindow *window);
