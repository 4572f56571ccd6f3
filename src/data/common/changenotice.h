#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The tables whose rows the code windows keep.
enum class CodeTable { Airports, Airlines, Aircraft, Classes, Categories };

// The code table of that SQL name ("airports", any case), none for another name.
std::optional<CodeTable> codeTableNamed(const QString &table);

// One notice of changes to stored rows, owned by the application and handed to the data functions
// whose writes other windows must hear of: Compress, the reloads, the import, re-creation, the GMT
// update, the code windows' writes and the stored time format. The flight form's own saves and
// deletions of one flight are not among them: the flight window, the one window that lists the
// flights again on a notice, lists them again itself (the reports show what they read when run).
// Each of those functions says here what it changed once its change is committed, and says nothing
// when it failed or was rolled back, or when nothing was written; every window that lists rows or
// holds a loaded record listens, lists again, and finds its record again by its content or lets it
// go. No window keeps a rowid across one of these signals. What a window does beyond showing the
// stored rows (which row a list selects, a form's default) is no part of a notice.
class ChangeNotice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The flight log's rows were replaced or renumbered. Which window comes to the front after
    // it is for the window that ran the change to decide.
    void replaceFlights() { emit flightsReplaced(); }
    // A code table's rows were added, changed, deleted, replaced or renumbered. source is the
    // window that wrote them, which has refreshed itself already and so may skip the notice (null
    // for everything else); it tells nothing else.
    void replaceCodes(CodeTable table, QObject *source = nullptr) { emit codesReplaced(table, source); }
    // Every table renumbered at once (Compress, re-creation).
    void replaceAll();
    // The time format stored in timePrefs changed to format ("12" or "24").
    void changeTimeFormat(const QString &format) { emit timeFormatChanged(format); }
    // The rows of the table of that SQL name ("flightLog", "airports", any case) were replaced.
    void replaceTable(const QString &table);

signals:
    void flightsReplaced();
    void codesReplaced(CodeTable table, QObject *source);
    void timeFormatChanged(const QString &format);
};
