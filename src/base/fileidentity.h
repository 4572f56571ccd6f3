#pragma once

#include <QString>

#include <sys/types.h>

// A file known by what it is rather than by how its path is spelled: two paths name one file when
// they lead to one folder (by its device and inode) and one name in it, or to one existing file
// (a hard link has the inode of the file it links).
namespace FileIdentity {

// The path the system reaches for this one, made absolute: symbolic links at its end are followed
// whether or not their target exists (a write through a dangling link creates the target), and its
// folder is resolved as the system resolves it, so ".." after a linked folder leads where the link
// leads. A path whose folder does not exist is returned absolute, as it is spelled.
QString resolvedPath(const QString &path);

struct Place
{
    QString path; // the resolved path
    bool folderKnown = false;
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    QString name;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;

    // The same file: one name in one folder, or one existing file under two names. Names that
    // differ only in case count as one: a case-folding file system (FAT, a case-folded folder)
    // makes them one file, and on any other refusing both costs nothing.
    bool sameAs(const Place &other) const;
};

Place placeOf(const QString &path);

} // namespace FileIdentity
