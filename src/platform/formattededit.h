#pragma once

#include <QLineEdit>

// A single-line field with a display format: its text holds the raw value as typed or set
// ("1234"), and while the field does not have the focus it shows that value through the number
// mask ("###,###" shows "1,234"). A text that is not a plain number is shown as it is.
class FormattedEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FormattedEdit(QWidget *parent = nullptr) : QLineEdit(parent) {}

    void setDisplayFormat(const QString &mask) { m_mask = mask; update(); }
    QString displayFormat() const { return m_mask; }
    // What the field shows while it does not have the focus.
    QString displayText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_mask;
};
