#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

// Other paths to the files of one folder: the ways a path can be spelled and still lead to a file
// there (or, for a file not made yet, to the place where it would be made). The links and the
// mount are made in a scratch folder of their own.
class Spellings
{
public:
    struct Spelling
    {
        QString how;
        QString path;
    };

    explicit Spellings(const QString &folder);
    ~Spellings();
    Spellings(const Spellings &) = delete;
    Spellings &operator=(const Spellings &) = delete;

    // The folder spelled each way: relative to the current folder, through a link to it, through a
    // bind mount of it (only where this process may mount, see enterOwnMountNamespace) and through
    // /proc/self/cwd.
    QList<Spelling> folder() const;
    // A file of the folder spelled each way: those of the folder, ".." after a linked folder,
    // doubled slashes, "." and ".." segments, a link to the file, a link whose target holds ".."
    // after a linked folder, and a hard link (only when the file exists; made now).
    QList<Spelling> file(const QString &name) const;
    // The scratch folder, for a test's own files beside the spellings.
    QString scratch() const { return m_scratch.path(); }

private:
    QString m_folder;
    QTemporaryDir m_scratch;
    QString m_bound; // the bind mount, "" when none could be made
};

// Gives this process a mount namespace of its own, so that a bind mount made by a test stays with
// the test's processes. Call it first in main, while the process has one thread. False when the
// system does not permit it: the spellings through a bind mount are then left out.
bool enterOwnMountNamespace();
// Whether enterOwnMountNamespace succeeded.
bool mayBindMount();
