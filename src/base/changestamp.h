#pragma once

#include <QtGlobal>

// What a database file held at a moment, told by counts that every write moves on: the rows this
// connection changed, the commits of other connections (other processes too), and the version of
// the schema (which VACUUM also moves on). Two equal stamps of one connection mean that nothing was
// written to the file in between. Counts, not a digest of the content: no change goes unseen.
struct ChangeStamp
{
    qint64 ownChanges = 0;
    qint64 othersCommits = 0;
    qint64 schemaVersion = 0;

    bool operator==(const ChangeStamp &) const = default;
};
