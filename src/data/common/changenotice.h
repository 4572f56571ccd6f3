#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The tables whose rows the code windows keep.
enum class CodeTable { Airports, Airlines, Aircraft, Classes, Categories };

// The code table of that SQL name ("airports", any case), none for another name.
std::optional<CodeTable> codeTableNamed(const QString &table);

// One notice of changes to stored rows, owned by the application. Whatever replaces or renumbers
// rows (Compress, the reloads, the import, re-creation, the GMT update, a code window's own
// writes) says so here; every window that lists rows or holds a loaded record listens, lists
// again, and finds its record again by its content or lets it go. No window keeps a rowid
// across one of these signals.
class ChangeNotice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The flight log's rows were replaced or renumbered. Which window comes to the front after
    // it is for the window that ran the change to decide.
    void replaceFlights() { emit flightsReplaced(); }
    // A code table's rows were added, changed, deleted, replaced or renumbered. source is the
    // window that wrote them, which has refreshed itself already (null for everything else).
    void replaceCodes(CodeTable table, QObject *source = nullptr) { emit codesReplaced(table, source); }
    // Every table renumbered at once (Compress, re-creation).
    void replaceAll();

signals:
    void flightsReplaced();
    void codesReplaced(CodeTable table, QObject *source);
};
