/*
 * Lays out widgets from rectangles given at the container's design size, and lays them out again
 * on every resize through an event filter on the container. place records a widget and positions
 * it at once, and rectFor computes a rectangle for any size without moving anything.
 */
#include "controls/anchoredplacement.h"

#include <QEvent>

AnchoredPlacement::AnchoredPlacement(QWidget *container, const QSize &designSize)
    : QObject(container), m_container(container), m_design(designSize)
{
    container->installEventFilter(this);
}

void AnchoredPlacement::place(QWidget *widget, const QRect &rect, Edges edges)
{
    m_items.append({widget, rect, edges});
    widget->setGeometry(anchored(m_items.last(), m_design, m_container->size()));
}

QRect AnchoredPlacement::rectFor(QWidget *widget, const QSize &size) const
{
    for (const Item &item : m_items)
        if (item.widget == widget)
            return anchored(item, m_design, size);
    return {};
}

void AnchoredPlacement::apply()
{
    const QSize size = m_container->size();
    for (const Item &item : std::as_const(m_items))
        if (item.widget && (item.edges & (Right | Bottom)))
            item.widget->setGeometry(anchored(item, m_design, size));
}

bool AnchoredPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

QRect AnchoredPlacement::anchored(const Item &item, const QSize &design, const QSize &size)
{
    // Example: designed 400 wide and now 500, dw is 100. A right-only item at x 300 moves to 400,
    // a left-and-right item 200 wide grows to 300, and a shrinking width stops at 0.
    const int dw = size.width() - design.width();
    const int dh = size.height() - design.height();
    QRect r = item.rect;
    // Tied to the right edge: the right side follows it; without the left edge the whole control moves.
    if (item.edges & Right) {
        if (item.edges & Left)
            r.setWidth(qMax(0, r.width() + dw));
        else
            r.moveLeft(r.left() + dw);
    }
    if (item.edges & Bottom) {
        if (item.edges & Top)
            r.setHeight(qMax(0, r.height() + dh));
        else
            r.moveTop(r.top() + dh);
    }
    return r;
}
