#pragma once

#include <QPlainTextEdit>

// A multi-line field that wraps its lines at word boundaries, and a word longer than a line
// anywhere, like a plain text edit, while laying out a long word in time linear in its length.
//
// A plain text edit looks for the end of a word before it breaks the word anywhere, once for every
// line the word fills: a 400,000-character word takes seconds, four times as long for twice the
// length. While the text holds a run of more than longRun characters with no place to break a
// line, this field breaks every line anywhere, which is linear; otherwise it breaks at words.
class MultiLineField : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int longRun = 1000;

    explicit MultiLineField(QWidget *parent = nullptr);

    // Whether the text holds more than longRun characters with no place to break a line.
    static bool holdsLongRun(const QString &text);

private:
    void chooseWrapping();
};
