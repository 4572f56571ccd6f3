#include "controls/lazyiconstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace {

// An icon that asks the style for its picture at its first use.
class LaterIcon : public QIconEngine
{
public:
    LaterIcon(const QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : m_style(style), m_which(which), m_widget(widget)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    QIconEngine *clone() const override { return new LaterIcon(m_style, m_which, m_widget); }

private:
    const QIcon &icon()
    {
        if (!m_read) {
            m_icon = m_style ? m_style->standardIcon(m_which, nullptr, m_widget) : QIcon();
            m_read = true;
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<const QWidget> m_widget;
    QIcon m_icon;
    bool m_read = false;
};

// Qt's raster painter hands a run of more than 95 spans with a colour that is not opaque (a line
// of a frame longer than 95 pixels in a translucent colour, a translucent fill taller than that)
// to its own pool of threads and waits for them; at its first use it starts those threads, during
// the window's first paint. Drawn once for each piece of at most kPiece x kPiece pixels, clipped
// to it, the same drawing gives the same pixels in runs too short to be shared. Only the bands
// of width `border` along the edges are cut into pieces; what they enclose is drawn whole.
constexpr int kPiece = 64;

template <typename Draw>
void drawInPieces(QPainter *painter, const QRect &rect, int border, const Draw &draw)
{
    const auto piece = [&](const QRect &clip) {
        if (clip.isEmpty())
            return;
        painter->save();
        painter->setClipRect(clip, Qt::IntersectClip);
        draw();
        painter->restore();
    };
    const auto cut = [&](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); y += kPiece)
            for (int x = area.left(); x <= area.right(); x += kPiece)
                piece(QRect(x, y, kPiece, kPiece) & area);
    };
    if (rect.width() <= 2 * border || rect.height() <= 2 * border) {
        cut(rect);
        return;
    }
    const QRect inner = rect.adjusted(border, border, -border, -border);
    piece(inner);
    cut(QRect(rect.left(), rect.top(), rect.width(), border));
    cut(QRect(rect.left(), inner.bottom() + 1, rect.width(), border));
    cut(QRect(rect.left(), inner.top(), border, inner.height()));
    cut(QRect(inner.right() + 1, inner.top(), border, inner.height()));
}

// Where the tab widget's frame draws its lines: within this many pixels of its edges.
constexpr int kFrameBorder = 4;

} // namespace

LazyIconStyle::LazyIconStyle(QStyle *base) : QProxyStyle(base) {}

QIcon LazyIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new LaterIcon(baseStyle(), standardIcon, widget));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void LazyIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (element == PE_FrameTabWidget && option && painter && painter->transform().isIdentity()) {
        drawInPieces(painter, option->rect, kFrameBorder, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
