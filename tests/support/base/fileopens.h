#pragma once

#include <QByteArray>
#include <QString>

// Counts how often a file is opened, by any process, from the watch's creation on. The file need
// not exist yet: its folder is watched for opens under the file's name.
class FileOpens
{
public:
    explicit FileOpens(const QString &path);
    ~FileOpens();
    FileOpens(const FileOpens &) = delete;
    FileOpens &operator=(const FileOpens &) = delete;

    // The opens so far.
    int count();

private:
    int m_fd = -1;
    QByteArray m_name;
    int m_count = 0;
};
