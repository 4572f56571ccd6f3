// The statistical reports page: the popup runs the report of its row at once.

#include "reports/reportswindow.h"

#include "core/vexa.h"
#include "platform/listbox.h"
#include "platform/waitcursor.h"
#include "reports/reportresults.h"
#include "reports/statreports.h"

#include <QComboBox>

// The window opens on the first report, already run.
void reportsWindow::reportsPopup_Open()
{
    if (reportsPopup->currentIndex() == 0)
        reportsPopup_Change();
    else
        reportsPopup->setCurrentIndex(0);
}

void reportsWindow::reportsPopup_Change()
{
    for (int c = 0; c < statList->columnCount(); ++c)
        statList->setColumnAlignment(c, Qt::AlignLeft);
    const StatReport *report = StatReports::find(reportsPopup->currentText());
    if (!report)
        return;
    statList->setColumnCount(int(report->headings.size()));
    statList->setHeadings(report->headings);
    for (int column : report->rightAligned)
        statList->setColumnAlignment(column, Qt::AlignRight);
    statList->setColumnWidths(report->widths);
    // A statement that fails leaves the list empty under the report's headings; nothing is shown.
    WaitCursor wait;
    const std::unique_ptr<RecordSet> records = App()->VexaDB->select(report->statement);
    statList->setRows(ReportResults::plainRows(records.get()));
}
