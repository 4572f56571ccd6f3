#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The column captions of the user-selectable report and the flight-log SQL expression of each.
namespace ReportCaptions {

// The 23 captions in menu order, " " first and "-" between the flight-log and the name captions.
const QStringList &captions();
// The expression of each caption, in the same order.
const QStringList &expressions();

// Caption (in lower case: look-ups ignore case) to expression.
using Dictionary = QHash<QString, QString>;
// Builds the dictionary; *lengthsDiffer tells whether the two lists hold different numbers of
// entries (the dictionary then holds one pair per expression).
Dictionary dictionary(bool *lengthsDiffer = nullptr);
QString lookup(const Dictionary &dictionary, const QString &caption);

// Column widths for the report list (ListBox's form) that give each column at least the pixels it
// needs: a column that its share of the available width would cut gets its need, the others share
// what is left.
QString fittedWidths(const QVector<int> &needs, int available);

} // namespace ReportCaptions
