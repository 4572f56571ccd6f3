// The reports window: creation, activation and closing, the page change, the column chooser,
// View Report and the three exports.

#include "windows/reports/reportswindow.h"

#include "base/workapart.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/waitcursor.h"
#include "data/reports/reportquery.h"
#include "data/reports/reportresults.h"
#include "data/reports/reportrun.h"
#include "windows/general/appservices.h"
#include "windows/general/menubar1.h"
#include "windows/reports/querystopper.h"
#include "windows/reports/reportexport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

#include <atomic>

namespace {

QStringList headings(const ListBox *list)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->heading(c);
    return out;
}

// The list's columns 0 to lastColumn as an export writes them: straight from the list's rows,
// formatted where the list formats them.
ReportExport::Table exportTable(const QString &title, const QDateTime &now, const ListBox *list, int lastColumn,
                                ReportExport::Ending ending)
{
    ReportExport::Table table{title, now, headings(list), &list->storedRows(), lastColumn, ending, {}, {}};
    for (int c = 0; c <= lastColumn; ++c)
        if (list->formatsColumn(c))
            table.shownColumns << c;
    table.shown = [list](qsizetype row, int column) { return list->cell(int(row), column); };
    return table;
}

} // namespace

reportsWindow::reportsWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("reportsWindow"));
    setWindowTitle(QStringLiteral("Reports"));
    setMenuBar(MenuBar1::shared()->createFor(this));
    buildLayout();
    // The content area is 640 x 480, at least 620 x 215; the menu bar comes on top.
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(620, 215 + menuHeight);
    setMaximumSize(32000, 32000);
    resize(640, 480 + menuHeight);
    connectHandlers();
    flightLogDictionary = ReportCaptions::dictionary();
    specificPeriod_Action();
    reportsPopup_Open();
    show();
}

reportsWindow::~reportsWindow() = default;

void reportsWindow::connectHandlers()
{
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this](int page) {
        showTabPage(page);
        TabPanel1_Change();
    });
    connect(specificPeriod, &QCheckBox::clicked, this, &reportsWindow::specificPeriod_Action);
    connect(countIt, &QCheckBox::clicked, this, &reportsWindow::countIt_Action);
    connect(viewReport, &QPushButton::clicked, this, &reportsWindow::viewReport_Action);
    connect(reportList, &ListBox::headerPressed, this, [this](int column, bool) { reportList_HeaderPressed(column); });
    connect(exportUserSelecRpt, &QPushButton::clicked, this, &reportsWindow::exportUserSelecRpt_Action);
    connect(exportStatRpt, &QPushButton::clicked, this, &reportsWindow::exportStatRpt_Action);
    connect(exportUserDefRpt, &QPushButton::clicked, this, &reportsWindow::exportUserDefRpt_Action);

    connectPages();
    for (QLineEdit *field : {startDate, endDate})
        field->installEventFilter(this);
    const std::pair<QLineEdit *, bool (reportsWindow::*)(const QPoint &)> menus[] = {
        {airlinesQ, &reportsWindow::airlinesQ_MouseDown}, {fromCitiesQ, &reportsWindow::fromCitiesQ_MouseDown},
        {toCitiesQ, &reportsWindow::toCitiesQ_MouseDown}, {classesQ, &reportsWindow::classesQ_MouseDown},
        {aircraftQ, &reportsWindow::aircraftQ_MouseDown}, {reportTitle, &reportsWindow::reportTitle_MouseDown}};
    for (const auto &[field, handler] : menus) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field = field, handler = handler](const QPoint &pos) { (this->*handler)(field->mapToGlobal(pos)); });
    }
}

QLineEdit *reportsWindow::codeField(const QString &name) const
{
    for (QLineEdit *field : {airlinesQ, fromCitiesQ, toCitiesQ, classesQ, aircraftQ})
        if (field->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

bool reportsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(event);
}

void reportsWindow::Event_Activate()
{
    bool lengthsDiffer = false;
    flightLogDictionary = ReportCaptions::dictionary(&lengthsDiffer);
    periodBox->setEnabled(specificPeriod->isChecked());
    if (lengthsDiffer)
        App()->prompts().msgBox(QStringLiteral("dbf and s are different lengths in window activate handler."));
}

void reportsWindow::closeEvent(QCloseEvent *event)
{
    Event_Close();
    QMainWindow::closeEvent(event);
}

void reportsWindow::Event_Close()
{
    exportUserSelecRpt->setEnabled(false);
    exportUserDefRpt->setEnabled(false);
}

void reportsWindow::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter that no field took pushes the page's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton *button = TabPanel1->currentIndex() == 0   ? viewReport
                              : TabPanel1->currentIndex() == 2 ? runUserQuery
                                                               : nullptr;
        if (button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

// Column chooser.

bool reportsWindow::reportList_HeaderPressed(int column)
{
    colNo = column;
    const QStringList &captions = ReportCaptions::captions();
    const int chosen = App()->prompts().popupMenu(captions, QCursor::pos());
    if (chosen >= 0 && chosen < captions.size())
        colHeader_Action(captions.at(chosen));
    return true;
}

void reportsWindow::colHeader_Action(const QString &item)
{
    reportList->setHeading(colNo, item);
    fitReportColumns();
}

// Every heading shows whole, and so does a total's label that has column 0 to itself: a column
// narrower than its text gets the width of its text, the others share the rest; when the list
// is too narrow for them all it scrolls sideways.
void reportsWindow::fitReportColumns()
{
    const QFontMetrics headingMetrics = reportList->horizontalHeader()->fontMetrics();
    const int headingMargin = 2 * reportList->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, reportList) + 2;
    QVector<int> needs;
    for (int c = 0; c < reportList->columnCount(); ++c)
        needs << headingMetrics.horizontalAdvance(reportList->heading(c)) + headingMargin;
    if (!needs.isEmpty())
        needs[0] = qMax(needs[0], m_totalLabelNeed);
    reportList->setColumnWidths(ReportCaptions::fittedWidths(needs, reportList->viewport()->width()));
}

void reportsWindow::countIt_Action()
{
    sortBox->setEnabled(!countIt->isChecked());
}

// View Report: the statement from the page, its rows, cells and totals.

void reportsWindow::viewReport_Action()
{
    // While the report runs, the button is its Stop.
    if (m_stopper) {
        m_stopper->stop();
        return;
    }
    ReportPage page;
    page.headings = headings(reportList);
    page.dictionary = flightLogDictionary;
    page.countIt = countIt->isChecked();
    page.specificPeriod = specificPeriod->isChecked();
    page.today = App()->clock().today();
    page.startDate = startDate->text();
    page.endDate = endDate->text();
    page.airlines = airlinesQ->text();
    page.fromCities = fromCitiesQ->text();
    page.toCities = toCitiesQ->text();
    page.classes = classesQ->text();
    page.aircraft = aircraftQ->text();
    page.sortBy1 = sortBy1->currentText();
    page.sortDir1 = sortDir1->currentText();
    page.sortBy2 = sortBy2->currentText();
    page.sortDir2 = sortDir2->currentText();
    const ReportStatement statement = buildReportStatement(page);

    // Every run resets the alignments and blanks a "Count" heading of an earlier run.
    const auto resetHeadings = [&] {
        for (int c = 0; c < reportList->columnCount(); ++c) {
            reportList->setColumnAlignment(c, Qt::AlignLeft);
            reportList->setHeading(c, statement.headings.at(c));
        }
    };
    if (statement.outcome != ReportStatement::Ok) {
        resetHeadings();
        App()->prompts().msgBox(reportBuildMessage(statement.outcome));
        return;
    }

    // The rows go straight from the statement into the list; miles and dates are formatted as shown.
    // The report runs apart, on a connection of its own, the windows painting meanwhile; Stop,
    // Escape or closing the window stops it.
    std::optional<ReportRows> ran;
    bool stopped = false;
    {
        WaitCursor wait;
        std::atomic<bool> stop = false;
        QueryStopper stopper(this, viewReport, [&stop] { stop = true; });
        m_stopper = &stopper;
        const QString caption = viewReport->text();
        viewReport->setText(QStringLiteral("Stop"));
        const Database &log = App()->database();
        runApart([&] { ran = runReport(log, statement, [&stop] { return !stop; }); }, [&stopper] { stopper.turn(); });
        viewReport->setText(caption);
        stopped = stopper.stopRequested();
        m_stopper = nullptr;
    }
    // A stopped report leaves the page as it was.
    if (stopped) {
        App()->prompts().msgBox(kReportStopped);
        return;
    }
    resetHeadings();
    if (!ran) {
        App()->prompts().msgBox(QStringLiteral("Error processing the report query. Please report this error to the developer. ")
                                + viewReport->objectName());
        return;
    }
    ReportRows report = std::move(*ran);
    ran.reset();
    // The rows are shown through the new report's formatter: the old one's names are not theirs.
    const QList<std::pair<int, int>> totalLines = report.totalLines;
    const QList<int> rightAligned = report.rightAligned;
    const QList<int> formatted = report.formattedColumns();
    reportList->setCellFormatter({}, {});
    reportList->setRows(std::move(report.rows));
    reportList->setCellFormatter(
        [report = std::move(report)](int row, int column, const QString &stored) { return report.shown(row, column, stored); },
        formatted);
    // A total's label spreads over the empty cells before its total, so that it shows whole; with
    // column 0 to itself, that column is made wide enough for it.
    reportList->clearSpans();
    m_totalLabelNeed = 0;
    const int cellMargin = 2 * (reportList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, reportList) + 1) + 2;
    for (const auto &[row, column] : totalLines) {
        if (column > 1)
            reportList->setSpan(row, 0, 1, column);
        else
            m_totalLabelNeed =
                qMax(m_totalLabelNeed, reportList->fontMetrics().horizontalAdvance(reportList->cell(row, 0)) + cellMargin);
    }
    fitReportColumns();
    for (int column : rightAligned)
        reportList->setColumnAlignment(column, Qt::AlignRight);
    myQuery = statement.statement();
    exportUserSelecRpt->setEnabled(true);
}

// Exports.

void reportsWindow::exportUserSelecRpt_Action()
{
    const QDateTime now = App()->clock().now();
    const QString title = reportTitle->text().isEmpty() ? myQuery : reportTitle->text();
    ReportExport::save(App()->prompts(), ReportExport::defaultName(QStringLiteral("UserRept"), now),
                       exportTable(title, now, reportList, ReportExport::lastChosenColumn(headings(reportList)),
                                   ReportExport::Ending::RowsOnly));
}

void reportsWindow::exportStatRpt_Action()
{
    const QDateTime now = App()->clock().now();
    ReportExport::save(App()->prompts(), ReportExport::defaultName(ReportExport::statPrefix(reportsPopup->currentIndex()), now),
                       exportTable(reportsPopup->currentText(), now, statList, statList->columnCount() - 1,
                                   ReportExport::Ending::LineAfterEmptyList));
}

void reportsWindow::exportUserDefRpt_Action()
{
    const QDateTime now = App()->clock().now();
    ReportExport::save(App()->prompts(), ReportExport::defaultName(QStringLiteral("UserRept"), now),
                       exportTable(userQueryFld->text(), now, userdefList, userdefList->columnCount() - 1,
                                   ReportExport::Ending::LineAfterEmptyList));
}
