#pragma once

#include <QString>

#include <functional>

class ChangeNotice;
class Database;

// Sets the airports' GMT offsets from the GMT offset file at path (on each line an airport code, a
// tab, the offset in hours written with "."; further fields are ignored), all or nothing. The file
// is read line by line as the offsets go in, never held whole, and no line further than the longest
// a row of the airports table can be on db. Empty lines are passed over; a line without an offset,
// or with one that is not a plain number, cancels the whole update like a failing statement, and so
// does a file that cannot be read to its end (a line too long), naming the line. Returns the
// message to show. turn runs after each applied line. Once the update is committed, changes says
// that the airports changed when a line set an airport's offset.
QString updateGmtOffsets(Database &db, ChangeNotice &changes, const QString &path, const std::function<void()> &turn = {});
