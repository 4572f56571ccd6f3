#include "utilities/maintenancepicture.h"

// The resource lives in a static library: it must be registered by name before its first use.
static void registerMaintenanceResource()
{
    Q_INIT_RESOURCE(maintenance);
}

QPixmap maintenance()
{
    static const QPixmap picture = [] {
        registerMaintenanceResource();
        return QPixmap(QStringLiteral(":/pictures/maintenance.png"));
    }();
    return picture;
}
