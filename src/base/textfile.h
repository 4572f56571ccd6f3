#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>

// Text files as the application reads and writes them.
namespace TextFile {

// Reads a file as a stream of lines. Only regular files are read (a device, a FIFO or a folder is
// refused). A leading BOM is dropped; LF, CRLF and a lone CR end a line, and a final line end
// makes no empty last line. readLine() takes each line as UTF-8 when its bytes are valid UTF-8 and
// as Latin-1 otherwise, so that one stray byte spoils no other line; readBytes() leaves the bytes
// as they are.
class LineReader
{
public:
    explicit LineReader(const QString &path) : m_file(path) {}
    bool open(QString *error = nullptr);

    // The next line as UTF-8 bytes (a Latin-1 line converted), without its line end. False at the
    // end of the file or on a read error (failed() tells which).
    bool readLine(QByteArray &utf8);
    bool readLine(QString &line);
    // The next line as UTF-8 bytes, decoded field by field between separators: each field is taken
    // as UTF-8 when its bytes are valid UTF-8 and as Latin-1 otherwise, so that one stray byte
    // spoils no other field of the line.
    bool readFields(QByteArray &utf8, char separator = '\t');
    // The next line's bytes as the file holds them, without its line end (and without the BOM on
    // the first line), for readers that decode each field by itself. False as for readLine().
    bool readBytes(QByteArray &bytes);
    // The next line's fields between separators, read as a stream and never held whole: each field
    // gives only its first `keep` bytes (cut back to the start of a character), decoded as
    // readLine() decodes the whole line, so that a field of `keep` bytes or fewer comes out as
    // readLine() and a split would give it. False as for readLine().
    bool readFieldStarts(QStringList &fields, qsizetype keep, char separator = '\t');

    // Lines longer than `bytes` are not read: the reading fails once a line passes it, and
    // errorString() gives tooLong with the line's number in place of %1. A line is held only while
    // it is short; past a few MB its length is first measured ahead in the file without holding
    // it, so a line too long is refused with no more of it in memory than that, however long the
    // longest is. Each `countsAsOne` in a line counts as one byte: a sequence that the caller turns
    // into one byte.
    void setLongestLine(qint64 bytes, const QString &tooLong, const QByteArray &countsAsOne = {});
    bool lineTooLong() const { return m_tooLong; }

    bool failed() const { return m_failed; }
    QString errorString() const;
    // True when the file holds no byte at all (known once open).
    bool isEmptyFile() const { return m_emptyFile; }

private:
    bool readRawLine(QByteArray &bytes);
    // Hands the next line to take piece by piece, as it comes from the file, without its line end
    // (nor the BOM on the first line); no more than a chunk of it is held.
    bool readPieces(const std::function<void(QByteArrayView)> &take);
    bool fill();
    // Whether the line from m_pos to end (a line end there, or the end read so far) passes the
    // longest line; it then stops the reading.
    bool passesLongest(qsizetype end, bool lineEnds);
    // Whether the line being read, of which the buffer holds the start, is longer than the longest,
    // measured ahead in the file chunk by chunk; it then stops the reading. Otherwise the reading
    // goes on from where it was.
    bool longerAhead();
    void refuseLine();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;  // start of the unread part of m_buffer
    qsizetype m_scan = 0; // where the search for the next line end goes on
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_firstLine = true;
    bool m_emptyFile = false;
    qint64 m_lines = 0; // lines read, the one being read counted
    qint64 m_longest = -1;
    QString m_tooLongMessage;
    QByteArray m_countsAsOne;
    qint64 m_shrunk = 0;       // bytes that the line's countsAsOne seen so far take beyond one each
    qsizetype m_countedTo = 0; // where the search for countsAsOne in the line goes on
    bool m_tooLong = false;
    bool m_measured = false; // the line being read was measured ahead
};

// The reason a path cannot be read as a text file ("" when it can): missing, or not a regular file.
QString readRefusal(const QString &path);

// Reads the whole file into lines with LineReader. Returns false, with error set, when the file
// cannot be read. For small files; large ones are read line by line.
bool readLines(const QString &path, QStringList &lines, QString *error = nullptr);

// Writes the lines as UTF-8, each followed by "\n". The file is replaced only when the whole write
// succeeded; returns false, with error set, otherwise.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// The database file and its -journal, -wal and -shm companions and its .lock are never written by a
// text file writer. The application names its database here; a folder may hold more than one.
void protectDatabase(const QString &databasePath);
void unprotectDatabase(const QString &databasePath);
// The file a write to the path reaches, as the system reaches it (FileIdentity::resolvedPath):
// links at its end are followed whether or not their target exists, and ".." after a linked folder
// leads where the link leads. Two names of one file may still differ (a hard link, another mount
// of its folder): writeRefusal compares files by identity.
QString resolvedPath(const QString &path);

// The reason the path must not be written ("" when it may). A path is refused when it leads to
// the database or a companion, by any spelling, or to their names in another case (one file on a
// case-folding file system). The reason asks the user to choose another file only where the user
// chose this one.
enum class PathChosen { ByUser, ByProgram };
QString writeRefusal(const QString &path, PathChosen chosen = PathChosen::ByUser);

// Writes a file line by line, as UTF-8 with "\n" after each line. The file is replaced only by a
// successful commit(); until then, and after a failure, the old file stays as it was. A path that
// names the database or one of its companions is refused at open(), with nothing written.
class LineWriter
{
public:
    explicit LineWriter(const QString &path, PathChosen chosen = PathChosen::ByUser) : m_file(path), m_chosen(chosen) {}
    bool open(QString *error = nullptr);
    void writeLine(const QString &line);
    // A line already in UTF-8, without its line end.
    void writeLine(QByteArrayView utf8);
    bool commit(QString *error = nullptr);

private:
    QSaveFile m_file;
    PathChosen m_chosen;
    void flush();
    QByteArray m_pending; // lines not yet written
    bool m_failed = false;
    QString m_refusal;
    QString m_writeError; // the reason the first failed write gave
};

} // namespace TextFile
