#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

// Places controls at fixed rectangles inside a container and keeps each one tied to the
// container's edges it names: a control tied to two opposite edges stretches with the
// container, one tied to the right or bottom edge only moves with it. The rectangles are those
// of the container at its design size.
class AnchoredPlacement : public QObject
{
    Q_OBJECT

public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, TopLeft = Left | Top, All = Left | Top | Right | Bottom };
    Q_DECLARE_FLAGS(Edges, Edge)

    AnchoredPlacement(QWidget *container, const QSize &designSize);

    // Puts the widget at its rectangle and keeps it tied to the given edges.
    void place(QWidget *widget, const QRect &rect, Edges edges = TopLeft);
    // The rectangle the widget gets in a container of the given size.
    QRect rectFor(QWidget *widget, const QSize &size) const;
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        QPointer<QWidget> widget;
        QRect rect;
        Edges edges;
    };
    static QRect anchored(const Item &item, const QSize &design, const QSize &size);

    QWidget *m_container;
    QSize m_design;
    QList<Item> m_items;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AnchoredPlacement::Edges)
