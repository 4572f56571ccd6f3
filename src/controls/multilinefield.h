#pragma once

#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <optional>

// A multi-line field that wraps its lines at word boundaries, and a word longer than a line
// anywhere, like a plain text edit, while laying out long text in time linear in its length.
//
// A plain text edit looks for the end of a word before it breaks the word anywhere, once for every
// line the word fills: a 400,000-character word takes seconds, four times as long for twice the
// length. While the text holds a run of more than longRun characters with no place to break a
// line, this field breaks every line anywhere, which is linear; otherwise it breaks at words.
//
// A plain text edit also lays out a whole paragraph at once, so a paragraph of millions of
// characters keeps it busy for minutes. This field holds a paragraph longer than pieceLength as
// pieces of about that length, each a paragraph of the document, so that only the pieces in view
// are laid out. Where two pieces meet there is no character: text() and setText() are the exact
// text, with every line end as it was given, while toPlainText() shows a line end between pieces.
// Each paragraph of the document notes the line end before it in its block format; Enter, paste,
// copy, Backspace, Delete and the arrow keys treat the place where two pieces meet as nothing.
//
// Each change costs time in proportion to what it changed, however long the text: the field keeps
// count of the paragraphs that hold a long run, and looks again only at the paragraphs a change
// touched. Until the text is changed, text() gives back the very string setText() was given (or
// that text() read from the document), shared rather than copied.
class MultiLineField : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int longRun = 1000;
    static constexpr int pieceLength = 4096;
    // While a long text is set or pasted, the document takes in at most the characters of this
    // many whole pieces at a time (many short lines at once); the windows may repaint between two
    // such steps.
    static constexpr int stepPieces = 16;

    explicit MultiLineField(QWidget *parent = nullptr);

    // The text exactly as set, typed or pasted.
    QString text() const;
    // Replaces the text, with nothing to undo, as setPlainText does.
    void setText(const QString &text);
    // The position in text() of a position in the document.
    int textPosition(int documentPosition) const;

    // Whether the text holds more than longRun characters with no place to break a line.
    static bool holdsLongRun(const QString &text);

    // How long, at most, the windows wait for a repaint while a long text is set or pasted (give
    // or take a step); at 0 they repaint after every step.
    void setRepaintInterval(int ms) { m_repaintMs = ms; }

    // How many paragraphs the field has looked at for a long run since it was made: the work its
    // changes cost, for the tests to count.
    qint64 paragraphsExamined() const { return m_examined; }

    // Calls `piece` for each piece of the text in order: the line end before it (empty for the
    // first piece and where a long paragraph is cut) and its characters, which hold no line end.
    // A paragraph is cut after at most pieceLength characters, at a place to break a line near
    // there if there is one, and never inside a character.
    static void forEachPiece(QStringView text, const std::function<void(QStringView lineEnd, QStringView piece)> &piece);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void contentsChanged(int from, int removed, int added);
    void insertExact(QTextCursor &cursor, const QString &text);
    QString textBetween(int from, int to) const;
    bool deleteAcrossPieces(QKeyEvent *event);

    int m_repaintMs = 50;
    // The paragraphs that hold a long run: each carries a mark that counts itself here while it
    // lives, and the document deletes a paragraph's mark with the paragraph.
    std::shared_ptr<int> m_longRuns = std::make_shared<int>(0);
    qint64 m_examined = 0;
    // The text as setText() was given it or text() last read it, while nothing has changed it since.
    mutable std::optional<QString> m_givenText;
};
