/*
 * Looks up the list and the Do Find button by objectName and handles the adding, finding and
 * unselected cases first. It then counts flightlog rows carrying the selected row's key.
 */
#include "shownflight.h"

#include "base/database.h"
#include "controls/listbox.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/appservices.h"

#include <QPushButton>

qint64 shownFlightRowid(const VexaWindow *window)
{
    const auto *list = window->findChild<ListBox *>(QStringLiteral("queryListing"));
    const bool finding = !window->findChild<QPushButton *>(QStringLiteral("doFind"))->isHidden();
    const int row = list->listIndex();
    if (!list->isEnabled() || finding || row < 0)
        return 0;
    const qint64 rowid = list->rowKey(row);
    const auto stored = App()->database().select(QStringLiteral("select count(*) from flightlog where rowid = ?"), {rowid});
    // A failed query or a count other than 1 gives -1, so a deleted flight is caught as well as a
    // wrong key.
    return stored && !stored->eof() && stored->idxField(1).integerValue() == 1 ? rowid : -1;
}
