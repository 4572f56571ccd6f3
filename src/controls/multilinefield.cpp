#include "controls/multilinefield.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>

MultiLineField::MultiLineField(QWidget *parent) : QPlainTextEdit(parent)
{
    // Told before the document lays the change out, so the change is laid out once, the right way.
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineField::chooseWrapping);
}

bool MultiLineField::holdsLongRun(const QString &text)
{
    if (text.size() <= longRun)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - from > longRun)
            return true;
        from = at;
    }
    return false;
}

void MultiLineField::chooseWrapping()
{
    bool longWord = false;
    if (document()->characterCount() > longRun)
        for (QTextBlock block = document()->begin(); block.isValid() && !longWord; block = block.next())
            longWord = holdsLongRun(block.text());
    const QTextOption::WrapMode mode = longWord ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}
