#include "base/textfile.h"

#include "base/fileidentity.h"
#include "base/utf8.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace TextFile {

namespace {

constexpr qsizetype kChunk = 256 * 1024;
// A line held this long without its end is measured ahead before more of it is held.
constexpr qsizetype kMeasureAfter = 4 * kChunk;

// The length of a line given piece by piece up to its end (the first LF or CR), and the bytes
// that its `countsAsOne` sequences take beyond one each, a sequence cut between two pieces
// included.
class LineMeasure
{
public:
    explicit LineMeasure(const QByteArray &countsAsOne) : m_sequence(countsAsOne) {}

    void add(QByteArrayView piece)
    {
        const char *begin = piece.data();
        const char *end = begin + piece.size();
        const char *lineEnd = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        m_ended = lineEnd != end;
        const QByteArrayView part(begin, lineEnd - begin);
        length += part.size();
        const qsizetype size = m_sequence.size();
        if (size < 2)
            return;
        // A sequence across the pieces starts in the carried end of the last one and ends within
        // the first size - 1 bytes of this one, where no whole sequence fits.
        const QByteArray edge = QByteArray(m_carry).append(part.first(std::min(part.size(), size - 1)));
        shrunk += (edge.count(m_sequence) + part.count(m_sequence)) * (size - 1);
        m_carry = m_carry.append(part.last(std::min(part.size(), size - 1))).right(size - 1);
    }
    bool ended() const { return m_ended; }

    qint64 length = 0;
    qint64 shrunk = 0;

private:
    QByteArray m_sequence;
    QByteArray m_carry;
    bool m_ended = false;
};

// Rewrites the spans of bytes given (in order, none overlapping) from Latin-1 to UTF-8 in place,
// from the end backwards, so that a long line is never held twice.
void latin1SpansToUtf8(QByteArray &bytes, const std::vector<std::pair<qsizetype, qsizetype>> &spans)
{
    qsizetype extra = 0;
    for (const auto &[from, to] : spans)
        for (qsizetype i = from; i < to; ++i)
            extra += uchar(bytes[i]) >= 0x80;
    if (extra == 0)
        return;
    qsizetype read = bytes.size();
    bytes.resize(read + extra);
    char *p = bytes.data();
    qsizetype write = bytes.size();
    // Every byte is written at or after the place it is read from, once it has been read.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        const auto [from, to] = *span;
        write -= read - to;
        std::memmove(p + write, p + to, size_t(read - to));
        for (qsizetype i = to; i-- > from;) {
            const uchar u = uchar(p[i]);
            if (u < 0x80) {
                p[--write] = char(u);
            } else {
                p[--write] = char(0x80 | (u & 0x3F));
                p[--write] = char(0xC0 | (u >> 6));
            }
        }
        read = from;
    }
}

QStringList &protectedDatabases()
{
    static QStringList paths;
    return paths;
}

} // namespace

QString resolvedPath(const QString &path)
{
    return FileIdentity::resolvedPath(path);
}

QString readRefusal(const QString &path)
{
    // stat, not QFileInfo: a device or a FIFO must be told from a regular file before it is opened,
    // since opening a FIFO waits for a writer.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("The file does not exist.");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("It is not a regular file: only plain text files can be read.");
    return QString();
}

bool LineReader::open(QString *error)
{
    const QString refusal = readRefusal(m_file.fileName());
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        m_failed = true;
        return false;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = m_file.errorString();
        m_failed = true;
        return false;
    }
    m_emptyFile = m_file.size() == 0;
    return true;
}

// Moves the unread bytes to the front and appends the next chunk of the file.
bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_pos > 0) {
        // Moved within the buffer, which keeps its allocation: a new one per chunk would touch
        // fresh pages each time.
        const qsizetype rest = m_buffer.size() - m_pos;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(rest));
        m_buffer.truncate(rest);
        m_scan -= m_pos;
        m_countedTo -= m_pos;
        m_pos = 0;
    }
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + kChunk);
    const qint64 got = m_file.read(m_buffer.data() + had, kChunk);
    if (got < 0) {
        m_failed = true;
        m_atEnd = true;
        m_buffer.resize(had);
        return false;
    }
    m_buffer.resize(had + got);
    if (got == 0)
        m_atEnd = true;
    return got > 0;
}

void LineReader::setLongestLine(qint64 bytes, const QString &tooLong, const QByteArray &countsAsOne)
{
    m_longest = bytes;
    m_tooLongMessage = tooLong;
    m_countsAsOne = countsAsOne;
}

QString LineReader::errorString() const
{
    return m_tooLong ? m_tooLongMessage.arg(m_lines) : m_file.errorString();
}

bool LineReader::passesLongest(qsizetype end, bool lineEnds)
{
    const qsizetype length = end - m_pos;
    if (m_longest < 0 || length <= m_longest)
        return false;
    // The sequences that count as one byte are counted only in a line that is long by its bytes,
    // each once; one cut by the end read so far is counted when the rest of it comes.
    const qsizetype size = m_countsAsOne.size();
    if (size > 1) {
        const QByteArrayView line(m_buffer.constData(), end);
        qsizetype at = std::max(m_countedTo, m_pos);
        for (qsizetype found; (found = line.indexOf(m_countsAsOne, at)) >= 0; at = found + size)
            m_shrunk += size - 1;
        m_countedTo = lineEnds ? end : std::max(at, end - size + 1);
    }
    if (length - m_shrunk <= m_longest)
        return false;
    refuseLine();
    return true;
}

void LineReader::refuseLine()
{
    m_tooLong = m_failed = m_atEnd = true;
    m_buffer = QByteArray();
    m_pos = m_scan = m_countedTo = 0;
}

bool LineReader::longerAhead()
{
    m_measured = true;
    LineMeasure measure(m_countsAsOne);
    measure.add(QByteArrayView(m_buffer).sliced(m_pos));
    const qint64 resume = m_file.pos();
    QByteArray ahead(kChunk, Qt::Uninitialized);
    // The measure only grows (a sequence adds more bytes than it takes off): the line is refused
    // as soon as it passes.
    while (!measure.ended() && measure.length - measure.shrunk <= m_longest) {
        const qint64 got = m_file.read(ahead.data(), kChunk);
        if (got <= 0)
            break; // the end of the file, or an error that the reading meets again
        measure.add(QByteArrayView(ahead.constData(), got));
    }
    if (measure.length - measure.shrunk > m_longest) {
        refuseLine();
        return true;
    }
    if (!m_file.seek(resume)) {
        m_failed = m_atEnd = true;
        return true;
    }
    return false;
}

bool LineReader::readRawLine(QByteArray &bytes)
{
    ++m_lines;
    m_shrunk = 0;
    m_countedTo = m_pos;
    m_measured = false;
    for (;;) {
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype i = m_scan;
        while (i < size && data[i] != '\n' && data[i] != '\r')
            ++i;
        if (i < size && !(data[i] == '\r' && i + 1 == size && !m_atEnd)) {
            if (passesLongest(i, true))
                return false;
            qsizetype next = i + 1;
            if (data[i] == '\r' && next < size && data[next] == '\n')
                ++next;
            if (m_pos == 0 && i >= 4 * kChunk) {
                // A long line takes the buffer itself rather than a copy: memory stays near the
                // line's own size.
                QByteArray rest = m_buffer.mid(next);
                m_buffer.truncate(i);
                bytes = std::move(m_buffer);
                m_buffer = std::move(rest);
                m_pos = m_scan = 0;
            } else {
                bytes = m_buffer.mid(m_pos, i - m_pos);
                m_pos = m_scan = next;
            }
            return true;
        }
        // No whole line end yet (a CR at the end may still be followed by LF): read on.
        m_scan = i < size ? i : size;
        if (passesLongest(size, false))
            return false;
        if (m_longest > kMeasureAfter && !m_measured && size - m_pos > kMeasureAfter && longerAhead())
            return false;
        if (!fill()) {
            if (m_failed || m_pos >= m_buffer.size())
                return false;
            if (m_pos == 0) {
                bytes = std::move(m_buffer);
                m_buffer = QByteArray();
            } else {
                bytes = m_buffer.mid(m_pos);
            }
            // A lone CR that ended the file is a line end, not part of the line.
            if (bytes.endsWith('\r'))
                bytes.chop(1);
            m_pos = m_scan = m_buffer.size();
            return true;
        }
    }
}

bool LineReader::readBytes(QByteArray &bytes)
{
    if (m_failed || !m_file.isOpen())
        return false;
    if (!readRawLine(bytes))
        return false;
    if (m_firstLine) {
        m_firstLine = false;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    }
    return true;
}

bool LineReader::readLine(QByteArray &utf8)
{
    if (!readBytes(utf8))
        return false;
    if (!Utf8::isValid(utf8))
        latin1SpansToUtf8(utf8, {{0, utf8.size()}});
    return true;
}

bool LineReader::readFields(QByteArray &utf8, char separator)
{
    if (!readBytes(utf8))
        return false;
    if (Utf8::isValid(utf8))
        return true;
    std::vector<std::pair<qsizetype, qsizetype>> latin1;
    for (qsizetype start = 0;;) {
        qsizetype end = utf8.indexOf(separator, start);
        if (end < 0)
            end = utf8.size();
        if (!Utf8::isValid(QByteArrayView(utf8).sliced(start, end - start)))
            latin1.emplace_back(start, end);
        if (end == utf8.size())
            break;
        start = end + 1;
    }
    latin1SpansToUtf8(utf8, latin1);
    return true;
}

bool LineReader::readPieces(const std::function<void(QByteArrayView)> &take)
{
    if (m_failed || !m_file.isOpen())
        return false;
    ++m_lines;
    LineMeasure measure(m_countsAsOne);
    bool begun = false; // a byte of the line has been read (a BOM counts)
    for (;;) {
        // The BOM is looked for once the first three bytes are in, or the file has ended.
        if (m_firstLine && (m_buffer.size() - m_pos >= 3 || m_atEnd)) {
            m_firstLine = false;
            if (QByteArrayView(m_buffer).sliced(m_pos).startsWith("\xEF\xBB\xBF")) {
                m_pos += 3;
                begun = true;
            }
        }
        if (!m_firstLine) {
            const char *data = m_buffer.constData();
            const qsizetype size = m_buffer.size();
            qsizetype i = m_pos;
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            // A CR at the end of what is read may still be followed by LF.
            const bool ends = i < size && !(data[i] == '\r' && i + 1 == size && !m_atEnd);
            if (i > m_pos) {
                begun = true;
                const QByteArrayView piece(data + m_pos, i - m_pos);
                measure.add(piece);
                if (m_longest >= 0 && measure.length - measure.shrunk > m_longest) {
                    refuseLine();
                    return false;
                }
                take(piece);
                m_pos = m_scan = i;
            }
            if (ends) {
                m_pos = m_scan = i + (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n' ? 2 : 1);
                return true;
            }
        }
        if (m_atEnd)
            return !m_failed && begun;
        if (!fill() && m_failed)
            return false;
    }
}

bool LineReader::readFieldStarts(QStringList &fields, qsizetype keep, char separator)
{
    // A few bytes past `keep` tell that a field was cut, and let the cut go back to the start of
    // a character.
    const qsizetype held = keep + 4;
    QList<QByteArray> starts(1);
    Utf8::Check utf8;
    const bool read = readPieces([&](QByteArrayView piece) {
        utf8.add(piece);
        for (qsizetype at = 0;;) {
            const qsizetype next = piece.indexOf(separator, at);
            const QByteArrayView part = piece.sliced(at, (next < 0 ? piece.size() : next) - at);
            QByteArray &start = starts.back();
            if (start.size() < held)
                start.append(part.first(std::min(part.size(), held - start.size())));
            if (next < 0)
                return;
            starts.append(QByteArray());
            at = next + 1;
        }
    });
    if (!read)
        return false;
    const bool isUtf8 = utf8.valid();
    fields.clear();
    fields.reserve(starts.size());
    for (QByteArray &start : starts) {
        if (start.size() > keep) {
            start.truncate(isUtf8 ? Utf8::characterStart(start, keep) : keep);
        }
        fields << (isUtf8 ? QString::fromUtf8(start) : QString::fromLatin1(start));
    }
    return true;
}

bool LineReader::readLine(QString &line)
{
    QByteArray utf8;
    if (!readLine(utf8))
        return false;
    line = QString::fromUtf8(utf8);
    return true;
}

bool readLines(const QString &path, QStringList &lines, QString *error)
{
    lines.clear();
    LineReader reader(path);
    if (!reader.open(error))
        return false;
    QString line;
    while (reader.readLine(line))
        lines << line;
    if (reader.failed()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    LineWriter writer(path);
    if (!writer.open(error))
        return false;
    for (const QString &line : lines)
        writer.writeLine(line);
    return writer.commit(error);
}

void protectDatabase(const QString &databasePath)
{
    if (!protectedDatabases().contains(databasePath))
        protectedDatabases() << databasePath;
}

void unprotectDatabase(const QString &databasePath)
{
    protectedDatabases().removeAll(databasePath);
}

QString writeRefusal(const QString &path, PathChosen chosen)
{
    const QString choose = chosen == PathChosen::ByUser ? QStringLiteral(" Please choose another file.") : QString();
    // The file is replaced by renaming a new one over it: a device, a FIFO or a folder in its place
    // would be replaced too, so only a regular file, or none, is written.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return QStringLiteral("%1 is not a regular file and is never written over.").arg(QFileInfo(path).fileName()) + choose;
    // Compared by identity, not by spelling: one folder (device and inode) and one name, or one
    // existing file, which a hard link shares.
    const FileIdentity::Place target = FileIdentity::placeOf(path);
    for (const QString &database : std::as_const(protectedDatabases())) {
        // The companions lie beside the file the database's name leads to, which a link may place
        // in another folder; the names beside the link itself are refused as well.
        for (const QString &name : {database, resolvedPath(database)}) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm", ".lock"}) {
                if (FileIdentity::placeOf(name + QLatin1String(suffix)).sameAs(target))
                    return QStringLiteral("%1 belongs to the Vexa database and is never written over.")
                               .arg(QFileInfo(path).fileName())
                           + choose;
            }
        }
    }
    return QString();
}

bool LineWriter::open(QString *error)
{
    m_refusal = writeRefusal(m_file.fileName(), m_chosen);
    // The file written is the one the check looked at, reached as the system reaches it.
    m_file.setFileName(resolvedPath(m_file.fileName()));
    // Lines are gathered in a buffer of our own and written in large pieces.
    if (m_refusal.isEmpty() && m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_pending.reserve(kChunk + 4096);
        return true;
    }
    if (error)
        *error = m_refusal.isEmpty() ? m_file.errorString() : m_refusal;
    m_failed = true;
    return false;
}

void LineWriter::writeLine(const QString &line)
{
    writeLine(QByteArrayView(line.toUtf8()));
}

void LineWriter::writeLine(QByteArrayView utf8)
{
    if (m_failed)
        return;
    m_pending.append(utf8.data(), utf8.size());
    m_pending += '\n';
    if (m_pending.size() >= kChunk)
        flush();
}

void LineWriter::flush()
{
    if (!m_failed && !m_pending.isEmpty()) {
        // A short write (the disk filled part-way) says nothing of its cause: the rest is written
        // again, and that write fails with the reason.
        const char *p = m_pending.constData();
        qint64 left = m_pending.size();
        while (left > 0) {
            const qint64 written = m_file.write(p, left);
            if (written <= 0)
                break;
            p += written;
            left -= written;
        }
        m_failed = left > 0;
        // The reason is taken now: closing the file at commit() clears it ("Unknown error").
        if (m_failed)
            m_writeError = m_file.errorString();
    }
    m_pending.truncate(0); // keeps its capacity
}

bool LineWriter::commit(QString *error)
{
    flush();
    if (!m_failed && m_file.commit())
        return true;
    if (error)
        *error = !m_refusal.isEmpty() ? m_refusal : !m_writeError.isEmpty() ? m_writeError : m_file.errorString();
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

} // namespace TextFile
