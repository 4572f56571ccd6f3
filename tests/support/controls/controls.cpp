#include "controls.h"

#include "controls/listbox.h"

#include <QComboBox>

QStringList listColumn(const ListBox *list, int column)
{
    QStringList cells;
    for (int row = 0; row < list->listCount(); ++row)
        cells << list->cell(row, column);
    return cells;
}

QStringList comboRows(const QComboBox *combo)
{
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows << combo->itemText(i);
    return rows;
}
