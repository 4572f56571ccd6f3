#pragma once

#include <QLabel>

// A label that shows a name found for a code. A name longer than the label ends in "…" on
// screen, and pointing at the label then shows the whole name in place of the label's help tag.
// text() is always the whole name.
class NameLabel : public QLabel
{
    Q_OBJECT

public:
    explicit NameLabel(QWidget *parent = nullptr) : QLabel(parent) {}

    // What the label shows: the text, or its start and "…" when the whole text does not fit.
    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
