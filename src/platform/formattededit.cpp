/*
 * Shows a line edit's numeric text through a display mask while the field is unfocused.
 * displayText() chooses between the raw text and Format(value, mask), and paintEvent() either
 * draws that result itself or leaves painting to QLineEdit.
 */
#include "platform/formattededit.h"

#include "platform/valstr.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

QString FormattedEdit::displayText() const
{
    const QString raw = text();
    bool isNumber = false;
    // Surrounding spaces are ignored for the number test, so " 12 " still formats, while "12a" is
    // shown raw.
    const double value = raw.trimmed().toDouble(&isNumber);
    if (m_mask.isEmpty() || !isNumber)
        return raw;
    return Format(value, m_mask);
}

void FormattedEdit::paintEvent(QPaintEvent *event)
{
    const QString shown = displayText();
    // While editing, or when formatting would change nothing, the normal painting keeps the cursor
    // and selection.
    if (hasFocus() || shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Draw the field's frame as the line edit would, then the formatted value in place of the text.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    contents = contents.marginsRemoved(margins).adjusted(2, 0, -2, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    painter.drawText(contents, int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::AlignVCenter, shown);
}
