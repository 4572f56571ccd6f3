/*
 * Counts opens of one file by watching its folder with inotify for open events and matching each
 * event's name against the file's name. The descriptor is non-blocking, so count drains the queued
 * events into a running total and then stops.
 */
#include "fileopens.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

FileOpens::FileOpens(const QString &path) : m_name(QFile::encodeName(QFileInfo(path).fileName()))
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0)
        inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_OPEN);
}

FileOpens::~FileOpens()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileOpens::count()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while (m_fd >= 0 && (got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && std::strcmp(event->name, m_name.constData()) == 0)
                ++m_count;
            // Events vary in length: each is a header followed by len bytes of name, and the loop
            // steps over both to reach the next event.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return m_count;
}
