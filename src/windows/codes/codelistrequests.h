#pragma once

#include "data/common/changenotice.h"

#include <QObject>

// What the code windows ask of the forms that offer their codes in selection lists (the flight
// window's class list, category popup and category filter), beside the change notice. The notice
// says what was stored; these requests carry the code windows' own steps: a refill of the lists
// when nothing may have been stored (Add, a deletion cancelled), and the default category for a
// form that has none chosen. A code window knows no other window: it asks here, and each open
// form that offers the codes answers; with none open, nothing happens.
class CodeListRequests : public QObject
{
    Q_OBJECT

public:
    // The one channel of this run.
    static CodeListRequests &instance();

    // The lists of the table's codes are filled again from the table.
    void refill(CodeTable table) { emit refillRequested(table); }
    // A form with no category chosen (and no stored flight shown) takes the default category.
    void chooseDefaultCategory() { emit defaultCategoryRequested(); }

signals:
    void refillRequested(CodeTable table);
    void defaultCategoryRequested();

private:
    CodeListRequests() = default;
};
