/*
 * Reads one list column, calling cell for each row index.
 */
#include "controls.h"

#include "platform/listbox.h"

QStringList listColumn(const ListBox *list, int column)
{
    QStringList cells;
    for (int row = 0; row < list->listCount(); ++row)
        cells << list->cell(row, column);
    return cells;
}
