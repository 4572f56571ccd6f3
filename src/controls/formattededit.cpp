#include "controls/formattededit.h"

#include "base/valstr.h"

#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Whether the mask groups the integer digits: a "," that is not escaped.
bool groups(const QString &mask)
{
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\')
            ++i;
        else if (mask[i] == u',')
            return true;
    }
    return false;
}

// The text with its blanks written as the locale's group separator, where that is a blank: French
// groups with a narrow no-break space, which a user types as a plain one.
QString blanksAsSeparator(const QString &text, const QString &separator)
{
    if (separator.size() != 1 || !isBlank(separator[0]))
        return text;
    QString out = text;
    for (QChar &c : out)
        if (isBlank(c))
            c = separator[0];
    return out;
}

std::optional<double> plainNumber(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> FormattedEdit::readNumber(const QString &text, const QString &mask)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The display form first: a text the mask writes for the number it holds is that number. Where
    // the locale groups with "." ("3.440" in German) this is the reading the user sees.
    if (groups(mask)) {
        const QString separator = QLocale().groupSeparator();
        const QString shown = blanksAsSeparator(trimmed, separator);
        const auto v = plainNumber(QString(shown).remove(separator));
        if (v && Format(*v, mask) == shown)
            return v;
    }
    return plainNumber(trimmed);
}

std::optional<double> FormattedEdit::value() const
{
    return readNumber(text(), m_mask);
}

QString FormattedEdit::numberText() const
{
    const auto v = value();
    return v ? Str(*v) : text();
}

QString FormattedEdit::displayText() const
{
    const QString raw = text();
    const auto v = value();
    if (m_mask.isEmpty() || !v)
        return raw;
    return Format(*v, m_mask);
}

void FormattedEdit::paintEvent(QPaintEvent *event)
{
    const QString shown = displayText();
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
