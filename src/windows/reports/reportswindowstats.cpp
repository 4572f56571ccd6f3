// The statistical reports page: the popup runs the report of its row at once.

#include "windows/reports/reportswindow.h"

#include "base/workapart.h"
#include "controls/listbox.h"
#include "controls/waitcursor.h"
#include "data/reports/reportrun.h"
#include "data/reports/statreports.h"
#include "windows/general/appservices.h"
#include "windows/reports/querystopper.h"

#include <QComboBox>

#include <QSignalBlocker>
#include <atomic>

const QString reportsWindow::kReportStopped = QStringLiteral("The report was stopped.");

// The window opens on the first report, already run.
void reportsWindow::reportsPopup_Open()
{
    if (reportsPopup->currentIndex() == 0)
        reportsPopup_Change();
    else
        reportsPopup->setCurrentIndex(0);
}

// The report runs on a read-only connection of its own that keeps its memory small, so that the windows can keep painting
// (and the user can stop it with Escape) without touching the application's connection meanwhile.
void reportsWindow::reportsPopup_Change()
{
    const StatReport *report = StatReports::find(reportsPopup->currentText());
    if (!report) {
        for (int c = 0; c < statList->columnCount(); ++c)
            statList->setColumnAlignment(c, Qt::AlignLeft);
        m_statRow = reportsPopup->currentIndex();
        return;
    }
    ListRows rows;
    bool stopped = false;
    {
        WaitCursor wait;
        std::atomic<bool> stop = false;
        QueryStopper stopper(this, nullptr, [&stop] { stop = true; });
        m_stopper = &stopper;
        // A statement that fails leaves the list empty under the report's headings; nothing is shown.
        // It runs apart, on a connection of its own.
        const Database &log = App()->database();
        runApart([&] { rows = runStatReport(log, *report, [&stop] { return !stop; }); }, [&stopper] { stopper.turn(); });
        stopped = stopper.stopRequested();
        m_stopper = nullptr;
    }
    // A stopped report leaves the page as it was, the popup on the report shown.
    if (stopped) {
        const QSignalBlocker blocker(reportsPopup);
        reportsPopup->setCurrentIndex(m_statRow);
        App()->prompts().msgBox(kReportStopped);
        return;
    }
    m_statRow = reportsPopup->currentIndex();
    statList->setColumnCount(int(report->headings.size()));
    statList->setHeadings(report->headings);
    for (int c = 0; c < statList->columnCount(); ++c)
        statList->setColumnAlignment(c, report->rightAligned.contains(c) ? Qt::AlignRight : Qt::AlignLeft);
    statList->setColumnWidths(report->widths);
    statList->setRows(std::move(rows));
}
