#include "windows/map/worldmapcanvas.h"

#include <QPainter>

// The map's resources live in the static core library; they are registered on first use.
static void initMapResources()
{
    Q_INIT_RESOURCE(map);
}

WorldMapCanvas::WorldMapCanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap WorldMapCanvas::worldMap()
{
    initMapResources();
    return QPixmap(QStringLiteral(":/map/world_merc"));
}

void WorldMapCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    if (m_paint)
        m_paint(painter);
}
