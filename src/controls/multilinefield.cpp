#include "controls/multilinefield.h"

#include "controls/waitcursor.h"

#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>

namespace {

// The block format property that holds the line end before a paragraph of the document: absent
// for "\n", empty where two pieces of a long paragraph meet.
constexpr int kLineEndBefore = QTextFormat::UserProperty + 1;

// The characters a document makes into the end of a paragraph.
bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\xfdd0' || c == u'\xfdd1';
}

QTextBlockFormat lineEndFormat(QStringView lineEnd)
{
    QTextBlockFormat format;
    if (lineEnd != u"\n")
        format.setProperty(kLineEndBefore, lineEnd.toString());
    return format;
}

QString lineEndBefore(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(kLineEndBefore) ? format.stringProperty(kLineEndBefore) : QStringLiteral("\n");
}

// Whether a piece of a long paragraph starts at the position, after another piece.
bool pieceStartsAt(const QTextDocument &document, int position)
{
    if (position <= 0 || position >= document.characterCount())
        return false;
    const QTextBlock block = document.findBlock(position);
    return block.position() == position && lineEndBefore(block).isEmpty();
}

// The last boundary of the kind in text[from, to], found with `after` characters of what follows
// in view; 0 when there is none after `from`.
qsizetype lastBoundary(QTextBoundaryFinder::BoundaryType type, QStringView text, qsizetype from, qsizetype to, qsizetype after)
{
    const QStringView window = text.sliced(from, std::min(to + after, text.size()) - from);
    QTextBoundaryFinder finder(type, window.data(), window.size());
    finder.setPosition(to - from + 1);
    const qsizetype at = finder.toPreviousBoundary();
    return at > 0 ? from + at : 0;
}

// How many characters of a paragraph go in its next piece: all when they fit, else up to
// pieceLength, ending at a place to break a line in the last eighth, or else after a whole
// character.
qsizetype pieceEnd(QStringView paragraph)
{
    constexpr qsizetype limit = MultiLineField::pieceLength;
    if (paragraph.size() <= limit)
        return paragraph.size();
    if (const qsizetype at = lastBoundary(QTextBoundaryFinder::Line, paragraph, limit - limit / 8, limit, 8))
        return at;
    if (const qsizetype at = lastBoundary(QTextBoundaryFinder::Grapheme, paragraph, limit - 32, limit, 8))
        return at;
    return paragraph.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// Carried by a paragraph that holds a long run, counting itself while it lives. The document
// deletes it with its paragraph; the count is shared, so it may outlive the field.
class LongRunMark : public QTextBlockUserData
{
public:
    explicit LongRunMark(std::shared_ptr<int> count) : m_count(std::move(count)) { ++*m_count; }
    ~LongRunMark() override { --*m_count; }
    LongRunMark(const LongRunMark &) = delete;
    LongRunMark &operator=(const LongRunMark &) = delete;

private:
    std::shared_ptr<int> m_count;
};

} // namespace

MultiLineField::MultiLineField(QWidget *parent) : QPlainTextEdit(parent)
{
    // Told before the document lays the change out, so the change is laid out once, the right way.
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineField::contentsChanged);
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

// Each paragraph notes in its user state whether it holds a long run, and one that does carries a
// mark that the count of such paragraphs follows: a change looks at the paragraphs it touched only,
// and a paragraph removed, or joined to another, takes its mark with it.
void MultiLineField::contentsChanged(int from, int, int added)
{
    m_givenText.reset();
    const QTextDocument *doc = document();
    const QTextBlock end = doc->findBlock(from + added).next();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block != end; block = block.next()) {
        ++m_examined;
        const bool longRun = holdsLongRun(block.text());
        block.setUserState(longRun ? 1 : 0);
        if (longRun != bool(dynamic_cast<LongRunMark *>(block.userData())))
            block.setUserData(longRun ? new LongRunMark(m_longRuns) : nullptr);
    }
    const QTextOption::WrapMode mode = *m_longRuns > 0 ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

void MultiLineField::forEachPiece(QStringView text, const std::function<void(QStringView, QStringView)> &piece)
{
    QStringView lineEnd;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < text.size() && !isLineEnd(text.at(end)))
            ++end;
        QStringView paragraph = text.sliced(start, end - start);
        do {
            const qsizetype length = pieceEnd(paragraph);
            piece(lineEnd, paragraph.first(length));
            paragraph = paragraph.sliced(length);
            lineEnd = QStringView();
        } while (!paragraph.isEmpty());
        if (end == text.size())
            return;
        const bool crlf = text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n';
        lineEnd = text.sliced(end, crlf ? 2 : 1);
        start = end + lineEnd.size();
    }
}

void MultiLineField::insertExact(QTextCursor &cursor, const QString &text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextCharFormat chars = cursor.charFormat();
    // Lines that end in "\n" go in together, as one text: the document makes each "\n" in it a
    // new paragraph in the format of the paragraph the text goes into. That is right while that
    // paragraph's format is the plain one, which notes "\n" before it; any other line end, and
    // the place where two pieces of a long paragraph meet, start a paragraph of their own.
    bool plainParagraph = !cursor.blockFormat().hasProperty(kLineEndBefore);
    QString lines;
    const auto insertLines = [&] {
        if (!lines.isEmpty())
            cursor.insertText(lines, chars);
        lines.clear();
    };
    // Megabytes take Qt's document a while to take in: the windows repaint meanwhile (user input
    // waits), between edit blocks that undo joins into one step. The document takes in what an
    // edit block holds when the block ends, all at once, so a block ends before it holds more than
    // stepPieces whole pieces' characters: no step between two repaints grows with the text.
    constexpr qsizetype stepCharacters = qsizetype(stepPieces) * pieceLength;
    PeriodicTurn painting(m_repaintMs);
    qsizetype inStep = 0;
    bool first = true;
    forEachPiece(text, [&](QStringView lineEnd, QStringView piece) {
        const qsizetype size = piece.size() + lineEnd.size();
        if (inStep > 0 && inStep + size > stepCharacters) {
            insertLines();
            inStep = 0;
            cursor.endEditBlock();
            painting.turn();
            cursor.joinPreviousEditBlock();
        }
        inStep += size;
        if (first) {
            first = false;
        } else if (lineEnd == u"\n" && plainParagraph) {
            lines += u'\n';
        } else {
            insertLines();
            cursor.insertBlock(lineEndFormat(lineEnd), chars);
            plainParagraph = lineEnd == u"\n";
        }
        lines += piece;
    });
    insertLines();
    cursor.endEditBlock();
}

void MultiLineField::setText(const QString &text)
{
    // The text it holds already, unchanged since it was set or read (a flight shown again after
    // Save, or another record with the same text): the caret goes back to the start, and the text
    // is not taken in and laid out again. What was typed before belongs to the text shown before,
    // so nothing can be undone or redone, as after any text set.
    if (m_givenText && *m_givenText == text) {
        m_givenText = text;
        document()->clearUndoRedoStacks();
        document()->setModified(false);
        moveCursor(QTextCursor::Start);
        return;
    }
    setPlainText(QString());
    QTextDocument *doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    insertExact(cursor, text);
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    // The document holds exactly this text: reading it back shares the string instead of
    // building a copy (the flight window keeps the loaded remarks and reads them back at once).
    m_givenText = text;
}

QString MultiLineField::textBetween(int from, int to) const
{
    // The document's characters in one copy, U+2029 where a paragraph ends (no other character
    // gives one), each then made the line end that the next paragraph notes: in place while those
    // are one character each, as "\n" is.
    QString text;
    if (from == 0 && to == document()->characterCount() - 1) {
        text = document()->toRawText();
    } else {
        QTextCursor range(document());
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        text = range.selectedText();
    }
    QChar *chars = text.data();
    QTextBlock block = document()->findBlock(from);
    // Paragraphs with the same format index note the same line end.
    QHash<int, QString> lineEnds;
    QString out;
    qsizetype copied = 0;
    bool copying = false;
    for (qsizetype at = text.indexOf(QChar::ParagraphSeparator); at >= 0; at = text.indexOf(QChar::ParagraphSeparator, at + 1)) {
        block = block.next();
        auto lineEnd = lineEnds.constFind(block.blockFormatIndex());
        if (lineEnd == lineEnds.constEnd())
            lineEnd = lineEnds.insert(block.blockFormatIndex(), lineEndBefore(block));
        if (!copying && lineEnd->size() == 1) {
            chars[at] = lineEnd->front();
            continue;
        }
        if (!copying) {
            copying = true;
            out.reserve(text.size() + text.size() / 16);
        }
        out += QStringView(text).sliced(copied, at - copied);
        out += *lineEnd;
        copied = at + 1;
    }
    if (!copying)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

QString MultiLineField::text() const
{
    // Kept until the next change: read again, or set again (a flight shown again after Save), the
    // text costs nothing.
    if (!m_givenText)
        m_givenText = textBetween(0, document()->characterCount() - 1);
    return *m_givenText;
}

int MultiLineField::textPosition(int documentPosition) const
{
    int position = documentPosition;
    for (QTextBlock block = document()->begin().next(); block.isValid() && block.position() <= documentPosition;
         block = block.next())
        position += int(lineEndBefore(block).size()) - 1;
    return position;
}

QMimeData *MultiLineField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void MultiLineField::insertFromMimeData(const QMimeData *source)
{
    // No text (a picture, another program's data, empty text) leaves the field as it is, as
    // Edit > Paste does, rather than replacing the selection with nothing.
    if (isReadOnly() || !source || source->text().isEmpty())
        return;
    QTextCursor cursor = textCursor();
    insertExact(cursor, source->text());
    setTextCursor(cursor);
}

// Backspace where a piece starts takes the character before the earlier piece, and Delete where a
// piece ends the character after it, as the user sees them; true when it did.
bool MultiLineField::deleteAcrossPieces(QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    const bool forward = event->matches(QKeySequence::Delete);
    QTextCursor cursor = textCursor();
    if ((!back && !forward) || cursor.hasSelection())
        return false;
    int position = cursor.position();
    const int from = position;
    if (back)
        while (pieceStartsAt(*document(), position))
            --position;
    else
        while (pieceStartsAt(*document(), position + 1))
            ++position;
    if (position == from)
        return false;
    cursor.setPosition(position);
    if (back)
        cursor.deletePreviousChar();
    else
        cursor.deleteChar();
    setTextCursor(cursor);
    return true;
}

void MultiLineField::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly()) {
        // A plain text edit gives the new paragraph the format of the one the caret is in, which
        // may say that a piece starts there: Enter makes a line end of its own.
        if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
            QTextCursor cursor = textCursor();
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
            cursor.endEditBlock();
            setTextCursor(cursor);
            return;
        }
        if (deleteAcrossPieces(event))
            return;
    }
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    // An arrow that only stepped from one piece to the next steps on over a character.
    const bool select = event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar);
    if (!select && !event->matches(QKeySequence::MoveToNextChar) && !event->matches(QKeySequence::MoveToPreviousChar))
        return;
    QTextCursor cursor = textCursor();
    const int after = cursor.position();
    if (std::abs(after - before) != 1 || !pieceStartsAt(*document(), std::max(before, after)))
        return;
    cursor.movePosition(after > before ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter,
                        select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}
