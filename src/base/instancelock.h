#pragma once

#include <QString>

// A lock file that one process at a time holds. The hold is the system's lock on the open file
// (flock), which ends with the process however it ends: a file left behind by a crash or a kill,
// an empty one or one with anything written in it is free to take, and only a running process
// keeps it. The file holds nothing; it is removed when the lock is released.
class InstanceLock
{
public:
    enum Outcome {
        Taken,
        HeldElsewhere, // a running process holds it
        NotAFile,      // something other than a regular file stands at the path: see reason()
        Unavailable,   // no lock file can be made or opened there: see reason()
    };

    explicit InstanceLock(QString path) : m_path(std::move(path)) {}
    ~InstanceLock() { unlock(); }
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock without waiting. A file that cannot be opened at all (unreadable) is no
    // process's lock that this process could ever see; it is replaced when its folder allows.
    Outcome tryLock();
    // Removes the file, unless something else has been put in its place, and lets the lock go.
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    QString path() const { return m_path; }
    // For NotAFile, what stands there ("a folder"); for Unavailable, the system's reason.
    QString reason() const { return m_reason; }

private:
    Outcome fail(Outcome outcome, const QString &reason);

    QString m_path;
    QString m_reason;
    int m_fd = -1;
};
