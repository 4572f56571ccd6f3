#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ChangeNotice;
class Database;

// Sets the airports' GMT offsets from the lines of a GMT offset file (airport code, a tab, the
// offset in hours written with "."), all or nothing. Empty lines are passed over; a line without
// an offset, or with one that is not a plain number, cancels the whole update like a failing
// statement. Returns the message to show. yield runs after each applied line. Once the update is
// committed, changes says that the airports changed when a line set an airport's offset.
QString updateGmtOffsets(Database &db, ChangeNotice &changes, const QStringList &lines, const std::function<void()> &yield = {});
