#include "windows/utilities/maintenancepicture.h"

#include <QImage>

// The resource lives in a static library: it must be registered by name before its first use.
static void registerMaintenanceResource()
{
    Q_INIT_RESOURCE(maintenance);
}

QPixmap maintenance()
{
    // Kept as an image: a pixmap must not outlive the application object, a static would.
    static const QImage picture = [] {
        registerMaintenanceResource();
        return QImage(QStringLiteral(":/pictures/maintenance.png"));
    }();
    return QPixmap::fromImage(picture);
}
