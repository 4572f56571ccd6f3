#pragma once

#include "controls/editfield.h"

#include <optional>

// A single-line field with a display format: its text holds the value as typed or set ("1234"),
// and while the field does not have the focus it shows that value through the number mask
// ("###,###" shows "1,234" in English, "1.234" in German). A text that is not a number is shown as
// it is.
//
// The field reads back what it shows: a text already in the mask's display form under the current
// locale ("3.440" in German or "3 440" in French for "#,##0") is read as that number, not through
// the C locale as 3.44 or not at all.
class FormattedEdit : public EditField
{
    Q_OBJECT

public:
    explicit FormattedEdit(QWidget *parent = nullptr) : EditField(parent) {}

    void setDisplayFormat(const QString &mask)
    {
        m_mask = mask;
        update();
    }
    QString displayFormat() const { return m_mask; }
    // What the field shows while it does not have the focus.
    QString displayText() const;
    // The number the text holds, read as the mask's display form or as a plain number with "." as
    // the decimal point; none for a text that is neither, or for an empty one.
    std::optional<double> value() const;
    // The number as plain text ("3440", "51.4775") when the text holds one; the text otherwise.
    QString numberText() const;

    // The reading behind value(), for a text and mask under the current locale.
    static std::optional<double> readNumber(const QString &text, const QString &mask);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_mask;
};
