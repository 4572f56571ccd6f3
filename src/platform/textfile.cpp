/*
 * Reads and writes line-based text files. Reading decodes the whole file at once and splits it
 * into lines. Writing goes through a QSaveFile, so the target is replaced only by a successful
 * commit.
 */
#include "platform/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace TextFile {

bool readLines(const QString &path, QStringList &lines, QString *error)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // One invalid sequence anywhere switches the whole file to Latin-1, not just the bad bytes.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            // Example: "a\r\nb\rc\n" gives "a", "b" and "c", while "a\n\nb" keeps the empty middle
            // line.
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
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

bool LineWriter::open(QString *error)
{
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = m_file.errorString();
    m_failed = true;
    return false;
}

void LineWriter::writeLine(const QString &line)
{
    if (m_failed)
        return;
    QByteArray bytes = line.toUtf8();
    bytes += '\n';
    // After one short write every later line is skipped, and commit() then fails and discards the
    // pending file.
    m_failed = m_file.write(bytes) != bytes.size();
}

bool LineWriter::commit(QString *error)
{
    if (!m_failed && m_file.commit())
        return true;
    if (error)
        *error = m_file.errorString();
    m_file.cancelWriting();
    return false;
}

} // namespace TextFile
