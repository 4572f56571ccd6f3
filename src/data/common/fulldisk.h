#pragma once

#include <QString>

// What a message says after a write failed because a disk is full, following the database's own
// error: which disk, what was not done, and to free some space there and run the command again.
namespace FullDisk {

// The disk that holds the log, as the messages name it.
QString logDisk();
// "\n\n<disk> is full: <notDone>. ", with disk such as logDisk() and notDone such as "the flight
// was not saved".
QString cause(const QString &disk, const QString &notDone);
// "Free some space on it, then <command> again."
QString freeSomeSpace(const QString &command);

} // namespace FullDisk
