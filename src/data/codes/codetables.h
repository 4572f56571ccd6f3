#pragma once

#include "data/common/changenotice.h"

#include <QString>
#include <QStringList>

// What the code windows need to know of a code table: its SQL name, the stored columns of the
// record its editor loads by rowid (which every change and deletion of that record compares),
// the column that holds the code, and the look-up's SELECT.
struct CodeTableInfo
{
    CodeTable table;
    QString name;
    QStringList recordColumns;
    QString codeColumn;
    // The look-up's SELECT up to and with its " where ", and the 1-based place of the rowid among
    // its columns (each row's key).
    QString lookupSelect;
    int keyPosition = 0;
};

const CodeTableInfo &codeTableInfo(CodeTable table);
