#pragma once

#include <QStringList>

class ListBox;
class QComboBox;

// The cells of one column of a list, top to bottom.
QStringList listColumn(const ListBox *list, int column);

// The rows of a combo box or popup, top to bottom (a separator reads as "").
QStringList comboRows(const QComboBox *combo);
