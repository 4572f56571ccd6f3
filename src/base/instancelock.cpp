#include "base/instancelock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands at a path that is no regular file, in the words a user knows.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

InstanceLock::Outcome InstanceLock::fail(Outcome outcome, const QString &reason)
{
    m_reason = reason;
    return outcome;
}

InstanceLock::Outcome InstanceLock::tryLock()
{
    if (isLocked())
        return Taken;
    m_reason.clear();
    return m_kind == LockFile ? lockFile() : lockExistingFile();
}

InstanceLock::Outcome InstanceLock::lockDescriptor(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(fd);
        if (lockError == EWOULDBLOCK)
            return fail(HeldElsewhere, QString());
        return fail(Unavailable, systemReason(lockError));
    }
    m_fd = fd;
    return Taken;
}

InstanceLock::Outcome InstanceLock::lockExistingFile()
{
    // Links are followed to the file, as every program that opens the path reaches it. Opened for
    // reading only and without waiting: a named pipe in the file's place does not hold the start.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT ? fail(Missing, QString()) : fail(Unavailable, systemReason(error));
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Unavailable, systemReason(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(NotAFile, kindOf(status.st_mode));
    }
    return lockDescriptor(fd);
}

InstanceLock::Outcome InstanceLock::lockFile()
{
    const QByteArray name = QFile::encodeName(m_path);
    // A few rounds: another process may remove or replace the file between the steps.
    for (int round = 0; round < 10; ++round) {
        struct stat status;
        const bool exists = ::lstat(name.constData(), &status) == 0;
        if (exists && !S_ISREG(status.st_mode))
            return fail(NotAFile, kindOf(status.st_mode));
        // A link is never followed, so that no other file is created or taken as the lock.
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        const int openError = errno;
        // Another user's lock file, or one in a read-only folder, can still be locked for reading.
        if (fd < 0 && exists)
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int error = exists ? errno : openError;
            // Removed, or replaced by a link, in the meantime: looked at again.
            if ((error == ENOENT && exists) || error == ELOOP)
                continue;
            // A file this process cannot even open holds no lock it could ever see.
            if (error == EACCES && exists && ::unlink(name.constData()) == 0)
                continue;
            return fail(Unavailable, systemReason(error));
        }
        if (const Outcome outcome = lockDescriptor(fd); outcome != Taken)
            return outcome;
        // The file locked must still be the one at the path: a process that released its lock
        // has removed it, and the next one makes a new file.
        struct stat locked, now;
        if (::fstat(m_fd, &locked) == 0 && ::lstat(name.constData(), &now) == 0 && sameFile(locked, now))
            return Taken;
        ::close(m_fd);
        m_fd = -1;
    }
    return fail(Unavailable, QStringLiteral("the lock file keeps changing"));
}

void InstanceLock::unlock()
{
    if (!isLocked())
        return;
    const QByteArray name = QFile::encodeName(m_path);
    struct stat locked, now;
    if (m_kind == LockFile && ::fstat(m_fd, &locked) == 0 && ::lstat(name.constData(), &now) == 0 && sameFile(locked, now))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
}
