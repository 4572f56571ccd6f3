#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

// The map's canvas: erases its background, draws its backdrop picture, then hands the painter to
// the window's paint handler. It takes no keyboard focus.
class WorldMapCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit WorldMapCanvas(QWidget *parent = nullptr);

    void setBackdrop(const QPixmap &picture)
    {
        m_backdrop = picture;
        update();
    }
    const QPixmap &backdrop() const { return m_backdrop; }
    void setPaintHandler(std::function<void(QPainter &)> handler) { m_paint = std::move(handler); }

    // The shipped world map picture, world_merc.
    static QPixmap worldMap();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_backdrop;
    std::function<void(QPainter &)> m_paint;
};
