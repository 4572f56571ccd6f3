/*
 * Decides whether the label's whole text fits its contents rectangle, wrapped or on one line. When
 * it does not, the label paints a right-elided copy and answers a tooltip request with the whole
 * text. When it fits, painting and tooltips are left to QLabel.
 */
#include "controls/namelabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

QString NameLabel::shownText() const
{
    const QString whole = text();
    const QRect room = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    if (wordWrap()) {
        // The very tall rectangle leaves only the width to limit wrapping, so the height the
        // wrapped text needs can be compared with the room.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, whole);
        if (needed.height() <= room.height())
            return whole;
    } else if (metrics.horizontalAdvance(whole) <= room.width()) {
        return whole;
    }
    return metrics.elidedText(whole, Qt::ElideRight, room.width());
}

bool NameLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString shown = shownText();
        if (shown != text()) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
            return true;
        }
    }
    return QLabel::event(event);
}

void NameLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // Word wrap is masked out of the alignment so the elided text is drawn as the single line
    // elidedText made.
    style()->drawItemText(&painter, contentsRect(), int(alignment()) & ~Qt::TextWordWrap, palette(), isEnabled(), shown,
                          foregroundRole());
}
