// The reports window's controls: rectangles, captions, items, help tags and fonts, created in the
// form's order, the three pages of the tab panel and the edges the panel and the lists are tied to.

#include "windows/reports/reportswindow.h"

#include "controls/anchoredplacement.h"
#include "controls/editfield.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/uifonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The rectangles below are in the coordinates of a 640 x 480 content area, the same content size
// the constructor gives the window at first; AnchoredPlacement takes this design size with the
// content widget.
constexpr QSize kDesignSize(640, 480);

// The three Export Report buttons share this help tag.
const QString kExportTag = QStringLiteral("Export the report to a tab-separated data file usable by a spreadsheet");

// The statistical reports' popup rows; "-" rows are separators.
const QStringList kStatRows = {
    QStringLiteral("Number of Flights by Aircraft"),
    QStringLiteral("Number of Flights by Airline"),
    QStringLiteral("Times a Flight has been Taken by Flight, Airline and City Pair"),
    QStringLiteral("-"),
    QStringLiteral("Number of Flights by Departure City"),
    QStringLiteral("Number of Flights by Arrival City"),
    QStringLiteral("-"),
    QStringLiteral("Number of Flights by Class"),
    QStringLiteral("-"),
    QStringLiteral("Routes Flown by Distance"),
    QStringLiteral("-"),
    QStringLiteral("Frequent Flyer Miles by Airline and Month"),
    QStringLiteral("Frequent Flyer Miles by Airline, Class and Month"),
    QStringLiteral("-"),
    QStringLiteral("Calculated Miles by Airline and Month"),
    QStringLiteral("Calculated Miles by Airline, Class and Month"),
};

// Each "-" becomes a separator at the end, and a separator takes a row index of its own. So in
// kStatRows "Number of Flights by Departure City" is row 4, not 3, and reportsPopup's
// currentIndex, which the statistical export passes to statPrefix, counts the separators too.
void addRows(QComboBox *popup, const QStringList &rows)
{
    for (const QString &row : rows) {
        if (row == QLatin1String("-"))
            popup->insertSeparator(popup->count());
        else
            popup->addItem(row);
    }
}

} // namespace

// Every control is a child of the content widget, not of a tab page, and `place` files it under
// the page that `page` names when it is placed. Controls created later stack above earlier ones,
// so the creation order sets what covers what.
void reportsWindow::buildLayout()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
    m_placement = new AnchoredPlacement(content, kDesignSize);
    // One empty list per tab; `page` indexes these, so it must stay 0, 1 or 2 while controls are
    // placed.
    m_tabPages = {{}, {}, {}};
    int page = 0;

    using Edge = AnchoredPlacement::Edge;
    // The objectName set here is what codeField compares, case ignored, when a code window's pick
    // is written back. The small system font set here is overridden by any setFont call after
    // `place`, as the lists and several popups do.
    auto place = [&](QWidget *widget, const char *name, QRect rect, AnchoredPlacement::Edges edges = Edge::TopLeft) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setFont(UiFonts::smallSystem());
        m_placement->place(widget, rect, edges);
        m_tabPages[page] << widget;
    };
    // Labels are right-aligned so that their text ends beside the field to their right;
    // StaticText12 switches back to left alignment.
    auto label = [&](const char *name, QRect rect, const QString &text) {
        auto *l = new QLabel(text, content);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(l, name, rect);
        return l;
    };
    auto edit = [&](const char *name, QRect rect, const char *tag) {
        auto *e = new EditField(content);
        place(e, name, rect);
        e->setToolTip(QString::fromUtf8(tag));
        return e;
    };
    // autoDefault is off, so a focused button does not become the default. Return and Enter reach
    // keyPressEvent, which clicks viewReport or runUserQuery by page.
    auto button = [&](const char *name, QRect rect, const QString &caption, const QString &tag) {
        auto *b = new QPushButton(caption, content);
        b->setAutoDefault(false);
        place(b, name, rect);
        b->setToolTip(tag);
        return b;
    };
    // With no rows the current index is -1, so nothing shows as chosen; otherwise it is row 0.
    auto popup = [&](const char *name, QRect rect, const QStringList &rows, const char *tag) {
        auto *p = new QComboBox(content);
        addRows(p, rows);
        p->setCurrentIndex(rows.isEmpty() ? -1 : 0);
        place(p, name, rect);
        p->setToolTip(QString::fromUtf8(tag));
        return p;
    };
    auto group = [&](const char *name, QRect rect, const QString &title) {
        auto *g = new QGroupBox(title, content);
        place(g, name, rect);
        return g;
    };
    // Each list starts with eight columns headed by a single space. Sideways scrolling is off
    // unless the caller turns it on afterwards, as reportList and userdefList do. Edge::All makes
    // the list stretch with the window, and the font is set after `place` so that it wins.
    auto list = [&](const char *name, QRect rect, int rowHeight, const QFont &font) {
        auto *l = new ListBox(content);
        l->setColumnCount(8);
        l->setHeadings(QStringList(8, QStringLiteral(" ")));
        l->setDefaultRowHeight(rowHeight);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        place(l, name, rect, Edge::All);
        l->setFont(font);
        return l;
    };

    // The tab panel does not go through `place`, so it belongs to no page list and showTabPage
    // never hides it. Because it is created first, every control placed later lies above its empty
    // page widgets.
    TabPanel1 = new QTabWidget(content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setFont(UiFonts::smallSystem());
    for (const char *caption : {"User Selectable Reports", "Statistical Reports", "User Defined Query"})
        TabPanel1->addTab(new QWidget, QString::fromLatin1(caption));
    m_placement->place(TabPanel1, QRect(14, 14, 604, 454), Edge::All);

    // Page 1: the frames first, so that the controls drawn inside them stand on top.
    periodBox = group("periodBox", QRect(26, 69, 162, 65), QString());
    // This is set after `place`, so the frame takes the system font instead of the small one.
    periodBox->setFont(UiFonts::system());
    // Four pixels wider to the left than the design, so that "Start Date" shows whole.
    StaticText1 = label("StaticText1", QRect(29, 78, 57, 20), QStringLiteral("Start Date"));
    StaticText2 = label("StaticText2", QRect(33, 106, 53, 20), QStringLiteral("End Date"));
    startDate = edit("startDate", QRect(90, 78, 90, 20), "Start date for report. Leave blank for no lower limit.");
    endDate = edit("endDate", QRect(90, 106, 90, 20), "End date for report. Leave blank for no upper limit.");
    specificPeriod = new QCheckBox(QStringLiteral("Specific Period"), content);
    place(specificPeriod, "specificPeriod", QRect(26, 48, 112, 18));
    specificPeriod->setToolTip(QStringLiteral("Click here to define a report for a specified period of time"));
    StaticText3 = label("StaticText3", QRect(191, 60, 60, 20), QStringLiteral("Airlines"));
    airlinesQ = edit("airlinesQ", QRect(255, 60, 110, 20),
                     "Comma separated IATA airline codes to include. Contextual click to select codes by airline name.");
    StaticText4 = label("StaticText4", QRect(191, 90, 60, 20), QStringLiteral("From Cities"));
    fromCitiesQ = edit("fromCitiesQ", QRect(255, 90, 110, 20),
                       "Comma separated IATA departure city codes to include. Contextual click to select city codes from "
                       "city names.");
    StaticText5 = label("StaticText5", QRect(191, 116, 60, 20), QStringLiteral("To Cities"));
    toCitiesQ = edit("toCitiesQ", QRect(255, 116, 110, 20),
                     "Comma separated IATA arrival city codes to include. Contextual click to select city codes from city "
                     "names.");
    StaticText6 = label("StaticText6", QRect(26, 146, 60, 20), QStringLiteral("Classes"));
    classesQ = edit("classesQ", QRect(90, 146, 90, 20), "Comma separated class codes to include");
    viewReport = button("viewReport", QRect(522, 181, 85, 20), QStringLiteral("View Report"),
                        QStringLiteral("Generate the report with the conditions selected"));
    // This is the one button made default; the others have autoDefault off.
    viewReport->setDefault(true);
    reportList = list("reportList", QRect(26, 219, 581, 241), 14, UiFonts::smallSystem(9));
    // This overrides the list helper's always-off sideways scroll bar, which fitReportColumns
    // needs when the headings together are wider than the list.
    reportList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    reportList->setToolTip(
        QStringLiteral("Report generated by View Report. Click the column headings to select what data to include"));
    // The frame and the direction popups are a few pixels wider than the design (the page has room
    // to its right edge): with a size smaller font, the popups show "Descending" whole.
    sortBox = group("sortBox", QRect(374, 45, 237, 72), QStringLiteral("Sort"));
    const QStringList sortItems = {QStringLiteral("Flight Date"),  QStringLiteral("Airline"),
                                   QStringLiteral("Class"),        QStringLiteral("From City"),
                                   QStringLiteral("To City"),      QStringLiteral("Aircraft Type"),
                                   QStringLiteral("Flight Miles"), QStringLiteral("Frequent Flyer Miles")};
    const QStringList directions = {QStringLiteral("Ascending"), QStringLiteral("Descending")};
    sortBy1 = popup("sortBy1", QRect(413, 66, 106, 22), sortItems, "Sort the report by this item first");
    // The "---------" row is an ordinary item (addRows only treats "-" as a separator), so each
    // sort item's index here is one more than in sortBy1: "Airline" is 1 in sortBy1 and 2 in
    // sortBy2.
    sortBy2 = popup("sortBy2", QRect(413, 90, 106, 22), QStringList{QStringLiteral("---------")} + sortItems,
                    "Sort by this after sorting by the first item");
    sortDir1 = popup("sortDir1", QRect(522, 66, 86, 20), directions, "Sort the first item ascending or descending");
    sortDir2 = popup("sortDir2", QRect(522, 90, 86, 20), directions, "Sort the second item ascending or descending");
    for (QComboBox *direction : {sortDir1, sortDir2})
        direction->setFont(UiFonts::smallSystem(10));
    StaticText7 = label("StaticText7", QRect(374, 66, 34, 20), QStringLiteral("First:"));
    StaticText8 = label("StaticText8", QRect(374, 90, 34, 20), QStringLiteral("Then:"));
    StaticText11 = label("StaticText11", QRect(204, 146, 47, 20), QStringLiteral("Aircraft"));
    aircraftQ = edit("aircraftQ", QRect(255, 146, 110, 20),
                     "Comma separated IATA aircraft codes to include. Contextual click to select aircraft codes from "
                     "aircraft types.");
    StaticText12 = label("StaticText12", QRect(26, 205, 579, 14),
                         QStringLiteral("Click the table column headers to choose what data columns you want to see in the "
                                        "report."));
    // StaticText12 undoes the label helper's right alignment so its sentence reads from the left
    // edge.
    StaticText12->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText12->setFont(UiFonts::smallSystem(9));
    exportUserSelecRpt = button("exportUserSelecRpt", QRect(401, 181, 100, 20), QStringLiteral("Export Report"), kExportTag);
    // The button stays disabled until View Report completes a run; Event_Close disables it again.
    exportUserSelecRpt->setEnabled(false);
    countIt = new QCheckBox(QStringLiteral("Count, Group and Sort Columns"), content);
    place(countIt, "countIt", QRect(401, 146, 204, 20));
    countIt->setToolTip(QStringLiteral("Click this box if you wish to group, sort and count your data by the fields selected"));
    StaticText13 = label("StaticText13", QRect(14, 178, 72, 20), QStringLiteral("Report title"));
    reportTitle = edit("reportTitle", QRect(90, 178, 293, 20), "Title of the report to be included in the exported file");

    // Page 2.
    page = 1;
    statList = list("statList", QRect(26, 101, 581, 333), 15, UiFonts::system(11));
    reportsPopup = popup("reportsPopup", QRect(26, 67, 433, 22), kStatRows, "Select a pre-defined report to run.");
    reportsPopup->setFont(UiFonts::system(11));
    exportStatRpt = button("exportStatRpt", QRect(507, 67, 100, 20), QStringLiteral("Export Report"), kExportTag);

    // Page 3.
    page = 2;
    userdefList = list("userdefList", QRect(26, 213, 581, 242), 14, UiFonts::system(10));
    userdefList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    userdefList->setToolTip(QStringLiteral("Your report"));
    runUserQuery =
        button("runUserQuery", QRect(532, 185, 75, 20), QStringLiteral("Run Query"), QStringLiteral("Execute your query."));
    userQueryFld = new MultiLineField(content);
    place(userQueryFld, "userQueryFld", QRect(200, 73, 407, 104));
    userQueryFld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    userQueryFld->setTabChangesFocus(true);
    userQueryFld->setToolTip(QStringLiteral("Type your SQL Select statement into this field. If you don't know how, consult "
                                            "an external SQL reference."));
    // The table browser is built by hand rather than with the list helper: it has two columns and
    // does not stretch, since `place` gets the default top-left edges.
    tableList = new ListBox(content);
    tableList->setColumnCount(2);
    tableList->setHeadings({QStringLiteral("Column Name"), QStringLiteral("Type")});
    tableList->setColumnWidths(QStringLiteral("60%"));
    tableList->setDefaultRowHeight(14);
    // Fixed sections keep the user from dragging the two column widths set just above.
    tableList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableList->setAttribute(Qt::WA_MacShowFocusRect, false);
    place(tableList, "tableList", QRect(26, 73, 162, 128));
    tableList->setFont(UiFonts::smallSystem(9));
    tableList->setToolTip(QStringLiteral("Columns in the above table. Double click a column to add it to the query."));
    // The table popup starts with no rows, so the popup helper leaves its index at -1.
    tablePopup = popup("tablePopup", QRect(70, 48, 118, 20), {}, "Tables in the app.VexaDB database");
    TableListLabel = label("TableListLabel", QRect(26, 48, 39, 20), QStringLiteral("Table"));
    TableListLabel->setToolTip(QStringLiteral("Table label. Click it to add the table name shown to the query."));
    // Row 0 is a separator and row 1 is "Clear Queries...", both put in by addRows.
    queryPopup = popup("queryPopup", QRect(200, 48, 407, 20), {QStringLiteral("-"), QStringLiteral("Clear Queries...")},
                       "History of queries during this session.");
    queryPopup->setFont(UiFonts::smallSystem(9));
    exportUserDefRpt = button("exportUserDefRpt", QRect(420, 185, 100, 20), QStringLiteral("Export Report"), kExportTag);
    // Like exportUserSelecRpt, this export starts disabled.
    exportUserDefRpt->setEnabled(false);

    // All controls are siblings on the content widget, so without this the second and third pages'
    // controls would show over the first page.
    showTabPage(0);
}

// Switching tabs alone hides nothing, because the controls are not children of the tab pages;
// currentChanged calls this to show one page list and hide the rest. A page outside 0 to 2, such
// as -1, hides every listed control.
void reportsWindow::showTabPage(int page)
{
    for (int p = 0; p < m_tabPages.size(); ++p)
        for (QWidget *widget : std::as_const(m_tabPages[p]))
            widget->setVisible(p == page);
}
