#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

// Text files as the application reads and writes them.
namespace TextFile {

// Reads the whole file as UTF-8 (Latin-1 when the bytes are not valid UTF-8), drops a leading BOM,
// and splits it into lines at LF, CRLF or a lone CR. A final line end makes no empty last line.
// Returns false, with error set, when the file cannot be read.
bool readLines(const QString &path, QStringList &lines, QString *error = nullptr);

// Writes the lines as UTF-8, each followed by "\n". The file is replaced only when the whole write
// succeeded; returns false, with error set, otherwise.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// Writes a file line by line, as UTF-8 with "\n" after each line. The file is replaced only by a
// successful commit(); until then, and after a failure, the old file stays as it was.
class LineWriter
{
public:
    explicit LineWriter(const QString &path) : m_file(path) {}
    bool open(QString *error = nullptr);
    void writeLine(const QString &line);
    bool commit(QString *error = nullptr);

private:
    QSaveFile m_file;
    bool m_failed = false;
};

} // namespace TextFile
