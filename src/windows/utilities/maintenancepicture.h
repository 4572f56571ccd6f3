#pragma once

#include <QPixmap>

// The picture of the Database Utilities window's "Maintenance" page (100 x 80), made by
// tools/make_maintenance_picture.js and built into the program. Loaded once, then kept.
QPixmap maintenance();
