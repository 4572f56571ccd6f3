#pragma once

#include <QStringList>

class ListBox;

// The cells of one column of a list, top to bottom.
QStringList listColumn(const ListBox *list, int column);
