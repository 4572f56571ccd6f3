// The Database Utilities window's controls: their rectangles, captions, help tags, fonts and
// texts, page by page, and which page shows which control.

#include "windows/utilities/dbutilswindow.h"

#include "controls/listbox.h"
#include "windows/utilities/maintenancepicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The platform's small system font at a size in pixels (0: its default size), and the system font.
QFont smallSystemFont(int size = 0)
{
    // Starts from the application font so the family follows the platform, then sets a pixel size
    // so text fits the fixed pixel rectangles below. Any size of 0 or less becomes 11 pixels, so
    // smallSystemFont() and smallSystemFont(11) give the same font, while PushButton12 and
    // checkMsg pass 9.
    QFont font = QApplication::font();
    font.setPixelSize(size > 0 ? size : 11);
    return font;
}

QFont boldSystemFont()
{
    // Thirteen pixels and bold, two pixels above the small font; only heading() uses it, for the
    // page titles.
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// Paragraphs joined by an empty line; the lines of a file list by single line ends.
QString paragraphs(const QStringList &parts)
{
    // An empty list joins to an empty string and a single part comes back unchanged; separators go
    // only between parts, never after the last one.
    return parts.join(QStringLiteral("\n\n"));
}

// Help text of the Backup Tables page, shown in EditField2; its last part is the file list, whose
// single line ends survive the join.
const QString kBackupText = paragraphs({
    QStringLiteral("These buttons backup the current database tables into tab-separated text files you can use to recover "
                   "from database problems or to keep data from different time periods you wish to store separately."),
    QStringLiteral("Choose unique names if files already exist unless you wish to overwrite them. It is always good to keep "
                   "backup copies of these files on another disk or in another location in case of problems with your "
                   "computer."),
    QStringLiteral("Unless the user has named them differently, the text files have these names, with dates added after "
                   "the word Backup."),
    QStringLiteral("airportsBackup[date].txt - contains airport information\n"
                   "airlinesBackup[date].txt - contains airline information\n"
                   "aircraftBackup[date].txt - contains aircraft information\n"
                   "classesBackup[date].txt - contains classes of service\n"
                   "flightlogBackup[date].txt- contains your flight data"),
});

// Help text of the Load Tables page, shown in EditField1 beside the four table buttons.
const QString kReloadText = paragraphs({
    QStringLiteral("These buttons load the database tables with data from tab-separated text backup files."),
    QStringLiteral("IF YOU HAVE DATA IN THE DATABASE, BACK UP YOUR RESPECTIVE DATA BEFORE USING THESE BUTTONS."),
    QStringLiteral("These text files can be either the original text files that came with the program, or backups you "
                   "have made which include any changes you made to the tables while using the program."),
    QStringLiteral("If you have changed any of the tables for airports, airlines, aircraft or classes, you should back "
                   "them up BEFORE loading any tables so your changes will not be permanently lost."),
    QStringLiteral("The text files used to load the tables are probably located in the same folder (directory) as this "
                   "program. Unless they have been renamed, the text files have names similar to these, probably with "
                   "dates added after the word Table."),
    QStringLiteral("airportsBackup[date].txt - contains airport information\n"
                   "airlinesBackup[date].txt - contains airline information\n"
                   "aircraftBackup[date].txt - contains aircraft information\n"
                   "classesBackup[date].txt - contains classes of service\n"
                   "flightlogBackup[date].txt- contains data about your flights"),
});

// Shown in EditField3 next to the Load FlightLog button, and sends imports from other sources to
// the Import Flightlog page instead.
const QString kFlightlogReloadText = paragraphs({
    QStringLiteral("Load FlightLog is used to load backups of the flight log file made by backing up with this program."),
    QStringLiteral("If you wish to import data from other flight log programs or spreadsheets you have created, use the "
                   "Import Flightlog tab on in the preferences and NOT the Load FlightLog button."),
});

// Step-by-step help of the Import Flightlog page, shown in EditField4; its steps follow that
// page's controls, from the two lists down to the check boxes and the Import button.
const QString kImportText = paragraphs({
    QStringLiteral("Data MUST be in tab-separated text files for Vexa to import it. Back up the flightlog table before "
                   "running this process."),
    QStringLiteral("The Vexa Flightlog Table list on the left contains the available columns (fields) in the Flightlog "
                   "table."),
    QStringLiteral("Select the tab-separated datafile of your flights that you wish to import into Vexa with the Select "
                   "Datafile button below."),
    QStringLiteral("It is easier to identify which of your data correspond to the columns in Vexa if your data has a "
                   "header row identifying the fields in your file. If it does not, we recommend that you add one in a "
                   "spreadsheet, and resave the file as a tab-separated text file."),
    QStringLiteral("Once you have your datafile selected, it will appear in the righthand (Tab Separated Text File) "
                   "listbox."),
    QStringLiteral("Order the fields on the right by dragging the names so that they correspond to the columns in the "
                   "Vexa Flightlog table. If any of your fields don't correspond to anything, don't worry about it yet."),
    QStringLiteral("Next, check the boxes in the righthand column of the fields that you want to import into Vexa. "
                   "Unchecked fields will not be imported. If any of your fields don't correspond at all, uncheck those "
                   "now."),
    // The box is checked from the start, so a file without a header row needs it cleared.
    QStringLiteral("If your data does not contain a header row of descriptive field names (it just has flight data), "
                   "uncheck the 'Ignore header row' box below so that your first flight is imported."),
    QStringLiteral("If you wish to completely empty the current flights in the flightlog table before importing your "
                   "flights, check the 'Delete current contents first' check box. If this box is not checked, the data "
                   "in your file will be added to flights already in the Flightlog table."),
    QStringLiteral("Once you are ready, click the Import button below."),
    QStringLiteral("Vexa makes every attempt to resolve problems with your data. If it cannot do so, the data will be "
                   "ignored."),
    QStringLiteral("Error messages and problems are logged in the text file: FlightlogLogfile-YYYY-MM-DD.txt."),
});

// Help text of the Maintenance page, shown in EditField5; the first and fourth parts are one-line
// titles for the Recreate tables and Compress Database buttons.
const QString kMaintenanceText = paragraphs({
    QStringLiteral("Recreate Tables"),
    QStringLiteral("Use ONLY IF YOU HAVE BACKED UP."),
    QStringLiteral("All your major program tables (flightlog, airlines, airports, classes and aircraft) will be completely "
                   "deleted, recreated, and loaded from your backups. USE THIS FUNCTION ONLY IF YOU ARE TOTALLY SURE OF "
                   "WHAT YOU ARE DOING. You should always answer yes to loading the tables and select your respective "
                   "backup files when prompted."),
    QStringLiteral("Compress Database"),
    QStringLiteral("Use this periodically to recover free space if you have deleted and added a lot of items to the "
                   "database. It should be safe for everyone to use, but it is always a good idea to back up first."),
});

} // namespace

// Every control of all four pages is a direct child of one content widget, not of its tab page, so
// all rectangles are in content coordinates and the tab pages stay empty. Which controls are
// visible is decided only by showTabPage, through the m_tabPages lists built at the end; the order
// of those lists must match the tab order.
void DBUtilsWindow::buildLayout()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Fixed at 620 by 470 pixels, because every rectangle below is absolute and nothing resizes
    // with the window.
    content->setFixedSize(620, 470);
    setCentralWidget(content);

    // Shared by all the helpers below. The object name makes each control findable by name, the
    // rectangle is in content coordinates, and an empty help tag leaves no tooltip.
    auto place = [](QWidget *widget, const char *name, QRect rect, const QString &helpTag = QString()) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(rect);
        widget->setToolTip(helpTag);
        return widget;
    };
    // Auto-default is off, so the button takes no default-button role and none of the extra frame
    // space that some styles keep around auto-default buttons, which a 20-pixel-high rectangle has
    // no room for. A size of 0 keeps the 11-pixel font.
    auto button = [&](const char *name, QRect rect, const QString &caption, const QString &helpTag = QString(), int size = 0) {
        auto *b = new QPushButton(caption, content);
        b->setFont(smallSystemFont(size));
        b->setAutoDefault(false);
        place(b, name, rect, helpTag);
        return b;
    };
    auto label = [&](const char *name, QRect rect, const QString &text, const QFont &font = smallSystemFont()) {
        auto *l = new QLabel(text, content);
        l->setFont(font);
        place(l, name, rect);
        return l;
    };
    // Centred within the same width as the button column below it: 125 pixels on Backup Tables and
    // 120 on Load Tables.
    auto heading = [&](const char *name, QRect rect, const QString &text) {
        QLabel *l = label(name, rect, text, boldSystemFont());
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    // The 11-pixel font made bold, lighter than heading(); used for the titles over the import
    // lists and the instructions.
    auto boldLabel = [&](const char *name, QRect rect, const QString &text) {
        QFont font = smallSystemFont();
        font.setBold(true);
        return label(name, rect, text, font);
    };
    // Wraps at the field's width, with the vertical scroll bar always shown and no horizontal one,
    // so long help text only scrolls down. Fields are read-only unless readOnly is passed as
    // false.
    auto textField = [&](const char *name, QRect rect, const QString &text, bool readOnly = true, int size = 0) {
        auto *e = new QPlainTextEdit(content);
        e->setFont(smallSystemFont(size));
        e->setPlainText(text);
        e->setReadOnly(readOnly);
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // White base and black text are forced on the palette, so the fields look the same
        // whatever the style or theme.
        QPalette palette = e->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        e->setPalette(palette);
        place(e, name, rect);
        return e;
    };
    // Every check box starts disabled; only the initial checked state differs, true for
    // ignoreHeaderRow and false for deleteCurContents.
    auto checkBox = [&](const char *name, QRect rect, const QString &caption, const QString &helpTag, bool checked) {
        auto *c = new QCheckBox(caption, content);
        c->setFont(smallSystemFont());
        c->setChecked(checked);
        c->setEnabled(false);
        place(c, name, rect, helpTag);
        return c;
    };
    // Rows are 16 pixels high in both import lists, and both lists start at y 109 and are 321
    // pixels high, so row n of one sits level with row n of the other. Both scroll bars are off;
    // the separate ScrollBar1 stands just right of userColumns (198 + 160 = 358, bar at 359).
    auto list = [&](const char *name, QRect rect, const QString &helpTag) {
        auto *l = new ListBox(content);
        l->setFont(smallSystemFont());
        l->setDefaultRowHeight(16);
        l->setShowGrid(false);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        place(l, name, rect, helpTag);
        return l;
    };

    // Spans the content with 20-pixel margins on the left and right: 20 + 580 = 600 of 620. Scroll
    // buttons are off, so the four tabs are laid out without them.
    TabPanel1 = new QTabWidget(content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(20, 19, 580, 431);
    TabPanel1->setFont(smallSystemFont());
    TabPanel1->setUsesScrollButtons(false);
    // Tab indices 0 to 3 follow this order, and both the m_tabPages lists and setCheckMsgShown's
    // index 2 rely on it.
    for (const char *caption : {"Backup Tables", "Load Tables", "Import Flightlog", "Maintenance"}) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(caption));
        TabPanel1->addTab(page, QString::fromLatin1(caption));
    }

    // Backup Tables.
    PushButton5 =
        button("PushButton5", {30, 114, 125, 20}, QStringLiteral("Backup Airports"), QStringLiteral("Backup the airports table"));
    // The backup buttons step down by 41 pixels (114, 155, 196, 237); Backup Flightlog sits lower,
    // at 312, apart from the four reference tables.
    PushButton6 =
        button("PushButton6", {30, 155, 125, 20}, QStringLiteral("Backup Airlines"), QStringLiteral("Backup the airlines table"));
    PushButton7 =
        button("PushButton7", {30, 196, 125, 20}, QStringLiteral("Backup Aircraft"), QStringLiteral("Backup the aircraft table"));
    PushButton8 =
        button("PushButton8", {30, 237, 125, 20}, QStringLiteral("Backup Classes"), QStringLiteral("Backup the classes table"));
    // Starts 10 pixels right of the button column: 30 + 125 + 10 = 165.
    EditField2 = textField("EditField2", {165, 74, 364, 301}, kBackupText);
    StaticText2 = heading("StaticText2", {30, 74, 125, 20}, QStringLiteral("Backup Data"));
    PushButton9 = button("PushButton9", {30, 312, 125, 20}, QStringLiteral("Backup Flightlog"),
                         QStringLiteral("Backup your flightlog data"));

    // Load Tables.
    PushButton1 = button("PushButton1", {30, 118, 120, 20}, QStringLiteral("Load Airports"),
                         QStringLiteral("Restore the airports table from a previous backup"));
    // The load buttons step down by 37 pixels (118, 155, 192, 229); Load FlightLog, at 324, stands
    // beside EditField3 rather than with them.
    PushButton2 = button("PushButton2", {30, 155, 120, 20}, QStringLiteral("Load Airlines"),
                         QStringLiteral("Restore the airlines table from a previous backup"));
    PushButton3 = button("PushButton3", {30, 192, 120, 20}, QStringLiteral("Load Aircraft"),
                         QStringLiteral("Restore the aircraft table from a previous backup"));
    PushButton4 = button("PushButton4", {30, 229, 120, 20}, QStringLiteral("Load Classes"),
                         QStringLiteral("Restore the classes table from a previous backup"));
    EditField1 = textField("EditField1", {165, 74, 368, 201}, kReloadText);
    StaticText1 = heading("StaticText1", {30, 74, 120, 20}, QStringLiteral("Restore Data"));
    PushButton10 = button("PushButton10", {30, 324, 120, 20}, QStringLiteral("Load FlightLog"),
                          QStringLiteral("Restore the flightlog table from a previous backup"));
    // Placed under EditField1, which ends at 74 + 201 = 275, leaving a 27-pixel gap before y 302.
    EditField3 = textField("EditField3", {168, 302, 365, 108}, kFlightlogReloadText);
    // Has no help tag and a 9-pixel font. It is in no page's list and is hidden once the pages are
    // built.
    PushButton12 = button("PushButton12", {30, 370, 120, 20}, QStringLiteral("Update GMT offsets"), QString(), 9);

    // Import Flightlog.
    userColumns = list("userColumns", {198, 109, 160, 321},
                       QStringLiteral("List of the first line of the user's datafile. Hopefully this is a header. Drag "
                                      "your data columns so they match up with those in the left column. Check only "
                                      "those which have correspondence."));
    // Two columns: the first takes the whole width and holds the check box, and the second is zero
    // wide with an empty heading. Rows can be dragged into a new order, which is how the user
    // lines them up against flightLogColumns.
    userColumns->setColumnCount(2);
    userColumns->setColumnWidths(QStringLiteral("100%,0"));
    userColumns->setHeadings({QStringLiteral("User File First Row Data"), QString()});
    userColumns->setCheckColumn(0);
    userColumns->setDragReorderRows(true);
    // Ten pixels wider to the left than the list the window was designed with, so that "Scheduled
    // Departure Time" shows whole at the small system font.
    flightLogColumns =
        list("flightLogColumns", {33, 109, 164, 321}, QStringLiteral("The data columns available in Moonvale Vexa."));
    // Seventeen fixed rows, one per flight log column offered for matching, in the order the
    // user's rows are lined up against.
    flightLogColumns->setColumnCount(1);
    flightLogColumns->setHeadings({QStringLiteral("Flightlog Table Columns")});
    for (const char *row :
         {"Flight Date", "Airline", "Flight Number", "From City", "Scheduled Departure Time", "Actual Departure Time", "To City",
          "Scheduled Arrival Time", "Actual Arrival Time", "Class", "Seat Number", "Aircraft Code", "Aircraft Registration No.",
          "Category", "Remarks", "Frequent Flyer Miles", "Arrival Date"})
        flightLogColumns->addRow({QString::fromLatin1(row)});
    StaticText3 = label("StaticText3", {43, 54, 545, 30},
                        QStringLiteral("Import FlightLog is used to load data from external data files or from "
                                       "spreadsheets you have created. To restore data backed up with this program, use "
                                       "Load FlightLog in the Load Tables tab."));
    // Wrapping lets the 545 by 30 label hold its sentence on two lines.
    StaticText3->setWordWrap(true);
    // Title over EditField4, which begins 20 pixels lower, at y 109.
    StaticText4 = boldLabel("StaticText4", {387, 89, 174, 20}, QStringLiteral("Important Instructions"));
    // Sits 12 pixels under EditField4, which ends at 109 + 197 = 306.
    selectDatafile = button("selectDatafile", {398, 318, 120, 20}, QStringLiteral("Select Datafile"),
                            QStringLiteral("Select a tab-separated data file of flight information to import. "));
    ImportFlightlog = button("ImportFlightlog", {398, 394, 120, 20}, QStringLiteral("Import"),
                             QStringLiteral("Import my file. Read the instructions carefully before doing this."));
    // Starts disabled, like both check boxes below.
    ImportFlightlog->setEnabled(false);
    ignoreHeaderRow = checkBox("ignoreHeaderRow", {398, 350, 184, 20}, QStringLiteral("Ignore header row"),
                               QStringLiteral("Check only if the first row of your tab-separated file has a header with "
                                              "names of what each column contains."),
                               true);
    // The only text field created editable; its 11-pixel size is the same as the default.
    EditField4 = textField("EditField4", {387, 109, 201, 197}, kImportText, false, 11);
    // Not built by a helper, so place() only names and positions it. It stands beside userColumns
    // with the same top and height (109 and 321).
    ScrollBar1 = new QScrollBar(Qt::Vertical, content);
    place(ScrollBar1, "ScrollBar1", {359, 109, 16, 321});
    ScrollBar1->setMinimum(0);
    ScrollBar1->setValue(0);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(20);
    // Single step 1 and page step 20; with tracking on, valueChanged fires while the thumb is
    // dragged, not only on release.
    ScrollBar1->setTracking(true);
    deleteCurContents = checkBox("deleteCurContents", {398, 369, 184, 20}, QStringLiteral("Delete current contents first"),
                                 QStringLiteral("Check in order to delete the current flightlog file contents before "
                                                "importing. If it is not checked, the file will be added to the current "
                                                "flightlog table."),
                                 false);
    // A 9-pixel note under userColumns, at 109 + 321 + 4 = 434; whether it shows also depends on
    // m_checkMsgShown (see showTabPage).
    checkMsg =
        label("checkMsg", {198, 434, 188, 13}, QStringLiteral("Check only fields you wish to import."), smallSystemFont(9));
    // Column titles 20 pixels above the two lists, each no wider than the list under it.
    StaticText5 = boldLabel("StaticText5", {33, 89, 164, 16}, QStringLiteral("Vexa Flightlog Table"));
    StaticText6 = boldLabel("StaticText6", {198, 89, 154, 16}, QStringLiteral("Tab Separated Text File"));

    // Maintenance.
    PushButton13 = button("PushButton13", {50, 219, 125, 20}, QStringLiteral("Recreate tables"),
                          QStringLiteral("Delete the main program tables and recreate them. BACKUP FIRST."));
    EditField5 = textField("EditField5", {187, 152, 368, 256}, kMaintenanceText);
    StaticText7 = heading("StaticText7", {50, 58, 120, 20}, QStringLiteral("Maintenance"));
    PushButton14 = button("PushButton14", {50, 333, 125, 20}, QStringLiteral("Compress Database"),
                          QStringLiteral("Compact the database, recovering any empty space."));
    // A plain label holds the picture, and it takes no keyboard focus.
    Canvas1 = new QLabel(content);
    place(Canvas1, "Canvas1", {62, 101, 100, 80});
    // maintenance() returns a new pixmap made from an image it loads only once.
    Canvas1->setPixmap(maintenance());
    Canvas1->setFocusPolicy(Qt::NoFocus);

    // One list per tab, indexed as the tabs are, and every control above is in exactly one list
    // except PushButton12. A control left out of every list is never touched by showTabPage, and
    // as a child of content it would otherwise show on every page.
    m_tabPages = {
        {PushButton5, PushButton6, PushButton7, PushButton8, EditField2, StaticText2, PushButton9},
        {PushButton1, PushButton2, PushButton3, PushButton4, EditField1, StaticText1, PushButton10, EditField3},
        {userColumns, flightLogColumns, StaticText3, StaticText4, selectDatafile, ImportFlightlog, ignoreHeaderRow, EditField4,
         ScrollBar1, deleteCurContents, checkMsg, StaticText5, StaticText6},
        {PushButton13, EditField5, StaticText7, PushButton14, Canvas1},
    };
    // PushButton12 belongs to no page's shown controls: it never shows.
    PushButton12->hide();
    // Raises each listed control above TabPanel1, its sibling under content, so the tab widget's
    // frame never covers them.
    for (const auto &page : std::as_const(m_tabPages))
        for (QWidget *widget : page)
            widget->raise();
    // Starts with only the Backup Tables controls visible, matching the tab widget's first index.
    showTabPage(0);
}

// Makes one pass over all pages: a control is visible only when its list is the chosen page, and
// checkMsg also needs m_checkMsgShown. For example, page 2 with m_checkMsgShown false shows 12 of
// the Import page's 13 controls and hides every other page's. A page outside 0 to 3 hides all
// listed controls.
void DBUtilsWindow::showTabPage(int page)
{
    for (int p = 0; p < m_tabPages.size(); ++p)
        for (QWidget *widget : std::as_const(m_tabPages[p]))
            widget->setVisible(p == page && (widget != checkMsg || m_checkMsgShown));
}

// The flag is stored so that later showTabPage calls keep it; the change takes effect at once only
// while TabPanel1's current tab is 2, Import Flightlog. It reads the tab widget, not the last page
// given to showTabPage, so the two agree only when showTabPage was called with the current tab.
void DBUtilsWindow::setCheckMsgShown(bool shown)
{
    m_checkMsgShown = shown;
    checkMsg->setVisible(shown && TabPanel1->currentIndex() == 2);
}
