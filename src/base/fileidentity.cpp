/*
 * Turns a path into the place the system reaches with it, and compares two places. resolvedPath
 * follows symbolic links at the path's end itself with lstat and readlink, then has realpath
 * resolve only the folder, so the last name need not exist. placeOf records that folder's device
 * and inode and, when the file exists, its own, and sameAs matches either pair.
 */
#include "base/fileidentity.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace FileIdentity {

namespace {

// The folder part of an absolute path and the name after it, split at the last "/" as spelled:
// the folder is resolved by the system, never by removing ".." as text.
QByteArray folderOf(const QByteArray &path)
{
    // Example: "/a/b" gives "/a"; "/b", whose slash is at 0, and a path with no slash both give
    // "/".
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    // With no slash lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

QString resolvedPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    QByteArray current = QFile::encodeName(path);
    if (!current.startsWith('/'))
        current = QFile::encodeName(QDir::currentPath()) + '/' + current;
    // A loop of links stops after 40 steps, at whatever link it has reached.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status;
        if (::lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(current.constData(), target.data(), size_t(target.size()));
        // A target that fills the whole buffer may have been cut short, so it is not followed.
        if (length <= 0 || length >= target.size())
            break;
        target.truncate(length);
        // A relative target is taken from the link's own folder, as the system takes it.
        current = target.startsWith('/') ? target : folderOf(current) + '/' + target;
    }
    char canonical[PATH_MAX];
    // realpath needs the folder to exist; the last name itself may be missing.
    if (!::realpath(folderOf(current).constData(), canonical))
        return QFile::decodeName(current);
    QByteArray resolved(canonical);
    // realpath gives the root as "/", already ending in a slash, so none is added there.
    if (!resolved.endsWith('/'))
        resolved += '/';
    return QFile::decodeName(resolved + nameOf(current));
}

Place placeOf(const QString &path)
{
    Place place;
    place.path = resolvedPath(path);
    const QByteArray resolved = QFile::encodeName(place.path);
    place.name = QFile::decodeName(nameOf(resolved));
    struct stat status;
    if (::stat(folderOf(resolved).constData(), &status) == 0) {
        place.folderKnown = true;
        place.folderDevice = status.st_dev;
        place.folderInode = status.st_ino;
    }
    if (!resolved.isEmpty() && ::stat(resolved.constData(), &status) == 0) {
        place.exists = true;
        place.device = status.st_dev;
        place.inode = status.st_ino;
    }
    return place;
}

bool Place::sameAs(const Place &other) const
{
    const bool sameName = folderKnown && other.folderKnown && folderDevice == other.folderDevice
                          && folderInode == other.folderInode && name.compare(other.name, Qt::CaseInsensitive) == 0;
    const bool sameFile = exists && other.exists && device == other.device && inode == other.inode;
    return sameName || sameFile;
}

} // namespace FileIdentity
