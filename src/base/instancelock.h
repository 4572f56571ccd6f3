#pragma once

#include <QString>

// A lock that one process at a time holds: the system's lock on an open file (flock), which ends
// with the process however it ends. flock locks are apart from the record locks (fcntl) SQLite
// takes on its database, so a database file can be locked this way while it is open.
//
// A lock file (LockFile) is made at the path when missing and removed when the lock is released:
// a file left behind by a crash or a kill, an empty one or one with anything written in it is free
// to take, and only a running process keeps it.
//
// An existing file (ExistingFile) is locked itself, on a descriptor of its own: every path, link or
// mount that leads to the file meets the same lock. It is neither made, written nor removed. A
// process's record locks on a file go when it closes any descriptor of that file, so a database
// locked this way is closed before its lock is released.
class InstanceLock
{
public:
    enum Kind {
        LockFile,
        ExistingFile,
    };
    enum Outcome {
        Taken,
        HeldElsewhere, // a running process holds it
        Missing,       // ExistingFile only: nothing stands at the path
        NotAFile,      // something other than a regular file stands at the path: see reason()
        Unavailable,   // the file cannot be made or opened: see reason()
    };

    explicit InstanceLock(QString path, Kind kind = LockFile) : m_path(std::move(path)), m_kind(kind) {}
    ~InstanceLock() { unlock(); }
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock without waiting. For a lock file: a file that cannot be opened at all
    // (unreadable) is no process's lock that this process could ever see; it is replaced when its
    // folder allows.
    Outcome tryLock();
    // Lets the lock go. A lock file is removed, unless something else has been put in its place.
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    QString path() const { return m_path; }
    // For NotAFile, what stands there ("a folder"); for Unavailable, the system's reason.
    QString reason() const { return m_reason; }

private:
    Outcome fail(Outcome outcome, const QString &reason);
    Outcome lockFile();
    Outcome lockExistingFile();
    // Locks the descriptor, which is kept when the lock is taken and closed otherwise.
    Outcome lockDescriptor(int fd);

    QString m_path;
    Kind m_kind;
    QString m_reason;
    int m_fd = -1;
};
