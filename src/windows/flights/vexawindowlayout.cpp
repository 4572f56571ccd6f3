// The flight window's controls: their rectangles, captions, help tags and settings, created in
// a fixed order, the tab panel's pages and the edges the list and the status line are tied to.

#include "windows/flights/vexawindow.h"

#include "controls/anchoredplacement.h"
#include "controls/editfield.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/namelabel.h"
#include "windows/flights/timefield.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// The size of the window's content area as designed; the rectangles below are given in it.
constexpr QSize kDesignSize(700, 480);

// The platform's standard font ("System") and its small form ("SmallSystem"), at a size in
// pixels; 0 is the font's default size.
QFont uiFont(bool small, int size)
{
    // Starts from the application's font, so the family and style follow the platform, and changes
    // only the pixel size.
    QFont font = QApplication::font();
    // A positive size wins. Zero or less picks 11 px for the small form and 13 px otherwise.
    font.setPixelSize(size > 0 ? size : (small ? 11 : 13));
    return font;
}

// With its default of 11, a call without arguments never reaches the 13 px case; only
// systemFont(0) or less does.
QFont systemFont(int size = 11)
{
    return uiFont(false, size);
}

// With no argument this gives 11 px, the same size as systemFont(), and nameLabel below relies on
// that match.
QFont smallSystemFont(int size = 0)
{
    return uiFont(true, size);
}

} // namespace

// Builds every control on one content widget, in a fixed order. The helper lambdas name each
// control, place it through m_placement and set its common look. After that come the help tags,
// the tab-page lists, the first page and the tab chain. The tab panel's own pages stay empty. The
// page controls are siblings on the content widget, and showTabPage shows or hides them.
void VexaWindow::buildLayout()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Most controls show the form's font: set here once, before they are made, each inherits it
    // as it is made, with no change of font to send to it and to its own parts afterwards.
    content->setFont(systemFont());
    // The design size of 700 by 480 lies between these bounds.
    content->setMinimumSize(600, 400);
    content->setMaximumSize(900, 22000);
    setCentralWidget(content);
    // This must exist before the first place call, since every helper below goes through it.
    // Rectangles are given in the coordinates of kDesignSize.
    m_placement = new AnchoredPlacement(content, kDesignSize);

    using Edge = AnchoredPlacement::Edge;
    // Each control gets its Latin-1 name as its object name. The edges default to top-left; only
    // queryListing and statusMsg pass other edges.
    auto place = [this](QWidget *widget, const char *name, QRect rect, AnchoredPlacement::Edges edges = Edge::TopLeft) {
        widget->setObjectName(QString::fromLatin1(name));
        m_placement->place(widget, rect, edges);
        return widget;
    };
    // Captions default to right alignment so their text ends next to the field on their right. For
    // example, StaticText1 ends at x 161 and fltAirline starts at 167. Vertical centring is always
    // added.
    auto label = [&](const char *name, QRect rect, const QString &text, Qt::Alignment align = Qt::AlignRight) {
        auto *l = new QLabel(text, content);
        l->setAlignment(align | Qt::AlignVCenter);
        place(l, name, rect);
        return l;
    };
    // Names found for the typed codes end in "…" when they do not fit.
    auto nameLabel = [&](const char *name, QRect rect, int pixelSize = 10) {
        auto *l = new NameLabel(content);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // With the default 10, which differs from the form's 11 px, the label gets its own 10 px
        // small font. aircraftTypeDescrip passes smallSystemFont().pixelSize(), which is 11, so it
        // keeps the font it inherits from the form.
        if (pixelSize != systemFont().pixelSize())
            l->setFont(smallSystemFont(pixelSize));
        place(l, name, rect);
        return l;
    };
    auto edit = [&](const char *name, QRect rect) {
        auto *e = new EditField(content);
        place(e, name, rect);
        return e;
    };
    auto numberEdit = [&](const char *name, QRect rect) {
        auto *e = new FormattedEdit(content);
        e->setAlignment(Qt::AlignRight);
        // Both ffMiles and fltMiles use this display format, aligned right.
        e->setDisplayFormat(QStringLiteral("###,###"));
        place(e, name, rect);
        return e;
    };
    auto button = [&](const char *name, QRect rect, const QString &caption) {
        auto *b = new QPushButton(caption, content);
        // Auto-default is off for each button made here; only doFind and findRecs are made default
        // below.
        b->setAutoDefault(false);
        place(b, name, rect);
        return b;
    };
    auto pageLabel = [&](const char *name, QRect rect, const QString &text, bool bold = false) {
        QLabel *l = label(name, rect, text);
        if (bold) {
            // Copies the label's own font, inherited from the content widget, so only the weight
            // changes and the 11 px size stays.
            QFont font = l->font();
            font.setBold(true);
            l->setFont(font);
        }
        return l;
    };
    auto timeField = [&](const char *name, QRect rect) {
        auto *field = new TimeField(content);
        field->setTimeSeparator(QString());
        field->setTextFont(QString());
        field->setTextSize(0);
        place(field, name, rect);
        return field;
    };

    // 1 to 4: the tab panel behind the form's lower part, and the list area.
    TabPanel1 = new QTabWidget(content);
    TabPanel1->setUsesScrollButtons(false);
    for (const char *caption : {"Flight Times", "Cabin", "Aircraft"}) {
        // Pages are made without a parent, and addTab takes them into the tab panel. They hold no
        // controls; the page controls are listed in m_tabPages instead.
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(caption));
        TabPanel1->addTab(page, QString::fromLatin1(caption));
    }
    // The panel spans y 99 to 209. The rule at y 218 and both lists at y 226 sit below it.
    place(TabPanel1, "TabPanel1", QRect(160, 99, 520, 110));

    CatList = new ListBox(content);
    CatList->setColumnCount(1);
    CatList->setHeadings({QStringLiteral("Categories")});
    CatList->setSelectionRequired(true);
    CatList->setShadeColor(QColor());
    CatList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    CatList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CatList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // "All" is row 0. CatList_HeaderPressed selects index 0 to list every flight, so this row must
    // stay first.
    CatList->addRow({QStringLiteral("All")});
    place(CatList, "CatList", QRect(20, 226, 80, 132));

    Line1 = new QFrame(content);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(1);
    QPalette linePalette = Line1->palette();
    // A plain frame draws its line in the WindowText colour, so this makes the 1 px rule black.
    linePalette.setColor(QPalette::WindowText, Qt::black);
    Line1->setPalette(linePalette);
    place(Line1, "Line1", QRect(20, 218, 660, 1));

    queryListing = new ListBox(content);
    // The tenth column has no heading and a width of 0, so it never shows.
    // queryListing_HeaderPressed gets no sort order for it and returns without relisting.
    queryListing->setColumnCount(10);
    queryListing->setHeadings({QStringLiteral("Date"), QStringLiteral("Airline"), QStringLiteral("Flight"),
                               QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Actual Depart"),
                               QStringLiteral("Actual Arrival"), QStringLiteral("Aircraft"), QStringLiteral("Reg. Number"),
                               QString()});
    queryListing->setColumnWidths(QStringLiteral("78,43,48,38,38,80,80,65,135*,0"));
    queryListing->setDefaultRowHeight(15);
    queryListing->setShadeColor(QColor(0xDC, 0xDF, 0xFF));
    queryListing->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    queryListing->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // This is the only control tied to all four edges, so it takes up any change of window size.
    // In design coordinates it runs from (110, 226) to (680, 453).
    place(queryListing, "queryListing", QRect(110, 226, 570, 227), Edge::All);

    // 5 to 15: captions of the form's rows and of the tab pages.
    StaticText1 = label("StaticText1", QRect(118, 39, 43, 18), QStringLiteral("Airline"));
    StaticText2 = label("StaticText2", QRect(370, 37, 41, 18), QStringLiteral("Flight"));
    StaticText3 = label("StaticText3", QRect(130, 10, 31, 18), QStringLiteral("Date"));
    StaticText4 = label("StaticText4", QRect(117, 69, 44, 18), QStringLiteral("From"));
    // Every caption made with pageLabel except StaticText19 is listed in m_tabPages, so its
    // visibility follows the chosen tab. Captions made with label stay shown.
    StaticText5 = pageLabel("StaticText5", QRect(170, 150, 60, 18), QStringLiteral("Scheduled"));
    StaticText6 = pageLabel("StaticText6", QRect(172, 180, 60, 18), QStringLiteral("Actual"));
    StaticText7 = label("StaticText7", QRect(386, 68, 25, 18), QStringLiteral("To"));
    StaticText8 = pageLabel("StaticText8", QRect(351, 150, 57, 18), QStringLiteral("Scheduled"));
    StaticText9 = pageLabel("StaticText9", QRect(351, 180, 57, 18), QStringLiteral("Actual"));
    StaticText10 = pageLabel("StaticText10", QRect(178, 140, 82, 20), QStringLiteral("Aircraft Type"));
    StaticText11 = pageLabel("StaticText11", QRect(178, 173, 82, 18), QStringLiteral("Registration"));

    // 16 to 26: the fields.
    fltDate = edit("fltDate", QRect(167, 9, 114, 20));
    fltAirline = edit("fltAirline", QRect(167, 39, 59, 20));
    fltNum = edit("fltNum", QRect(418, 37, 45, 20));
    FromCity = edit("FromCity", QRect(167, 69, 38, 20));
    ToCity = edit("ToCity", QRect(418, 68, 38, 20));
    AircraftType = edit("AircraftType", QRect(268, 140, 102, 20));
    aircraftRegNum = edit("aircraftRegNum", QRect(268, 173, 102, 20));

    fltClass = new QComboBox(content);
    fltClass->setFont(systemFont());
    fltClass->setEditable(true);
    useEditField(fltClass);
    // Editable, so a class can be typed as well as picked. With no completer, nothing is suggested
    // while typing. NoInsert keeps typed text out of the item list.
    fltClass->setCompleter(nullptr);
    fltClass->setInsertPolicy(QComboBox::NoInsert);
    place(fltClass, "fltClass", QRect(232, 130, 50, 20));

    fltSeat = edit("fltSeat", QRect(232, 166, 45, 20));

    Remarks = new MultiLineField(content);
    // Tab moves focus out of the remarks instead of inserting a tab character, and the tab chain
    // built at the end depends on that.
    Remarks->setTabChangesFocus(true);
    Remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Remarks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(Remarks, "Remarks", QRect(370, 130, 291, 70));

    ffMiles = numberEdit("ffMiles", QRect(418, 9, 62, 20));

    // 27 to 37: command buttons, category, miles and the status line.
    AddRec = button("AddRec", QRect(20, 156, 62, 20), QStringLiteral("Add"));
    DeleteRec = button("DeleteRec", QRect(20, 184, 62, 20), QStringLiteral("Delete"));
    // Delete and Save start disabled. queryListing_Change enables Save, and enables Delete only
    // when m_shown holds a flight.
    DeleteRec->setEnabled(false);
    doFind = button("doFind", QRect(20, 81, 62, 20), QStringLiteral("Do Find"));
    doFind->setDefault(true);
    // Hidden here at almost the same rectangle as findRecs, (20, 81) against (20, 80). The help
    // tag of findRecs tells the user to click Do Find when done.
    doFind->hide();
    StaticText13 = pageLabel("StaticText13", QRect(302, 130, 60, 16), QStringLiteral("Remarks"));
    StaticText15 = pageLabel("StaticText15", QRect(176, 166, 50, 18), QStringLiteral("Seat"));

    // setCategory matches a name only against items up to the third from last.
    Category = new QComboBox(content);
    Category->setFont(systemFont());
    place(Category, "Category", QRect(20, 11, 103, 20));

    StaticText16 = label("StaticText16", QRect(499, 9, 33, 18), QStringLiteral("Miles"));
    fltMiles = numberEdit("fltMiles", QRect(536, 9, 62, 20));
    fltMiles->setReadOnly(true);
    FindAll = button("FindAll", QRect(20, 114, 62, 20), QStringLiteral("Find All"));

    statusMsg = new QLineEdit(content);
    statusMsg->setFrame(false);
    statusMsg->setReadOnly(true);
    statusMsg->setAlignment(Qt::AlignCenter);
    // No focus, no frame and the window colour as its base make this read-only field look like a
    // caption. listFlights writes counts here, such as "12 records found".
    statusMsg->setFocusPolicy(Qt::NoFocus);
    statusMsg->setFont(smallSystemFont(9));
    QPalette statusPalette = statusMsg->palette();
    statusPalette.setColor(QPalette::Base, statusPalette.color(QPalette::Window));
    statusMsg->setPalette(statusPalette);
    // Tied to left, right and bottom, so it stretches with the width and stays on the bottom edge.
    // In design terms it ends at y 478 of the 480.
    place(statusMsg, "statusMsg", QRect(0, 468, 680, 10), Edge::Left | Edge::Right | Edge::Bottom);

    SaveRec = button("SaveRec", QRect(88, 156, 62, 20), QStringLiteral("Save"));
    SaveRec->setEnabled(false);

    // 38 to 47: name labels, page captions and Find....
    fromCityLong = nameLabel("fromCityLong", QRect(210, 68, 173, 13));
    toCityLong = nameLabel("toCityLong", QRect(461, 67, 173, 13));
    fltKm = nameLabel("fltKm", QRect(610, 9, 70, 20));
    QPalette kmPalette = fltKm->palette();
    // The km figure is drawn in grey rather than the default text colour.
    kmPalette.setColor(QPalette::WindowText, QColor(0x56, 0x56, 0x56));
    fltKm->setPalette(kmPalette);
    StaticText14 = pageLabel("StaticText14", QRect(176, 130, 50, 18), QStringLiteral("Class"));
    StaticText17 = pageLabel("StaticText17", QRect(195, 128, 98, 18), QStringLiteral("Departure Time"), true);
    StaticText18 = pageLabel("StaticText18", QRect(382, 128, 80, 18), QStringLiteral("Arrival Time"), true);
    fromAirport = nameLabel("fromAirport", QRect(210, 85, 173, 13));
    toAirport = nameLabel("toAirport", QRect(461, 84, 173, 13));
    aircraftTypeDescrip = nameLabel("aircraftTypeDescrip", QRect(382, 140, 204, 20), smallSystemFont().pixelSize());
    aircraftTypeDescrip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The description may need two lines in its 20 px height, so it wraps and starts at the top.
    aircraftTypeDescrip->setWordWrap(true);
    findRecs = button("findRecs", QRect(20, 80, 62, 20), QStringLiteral("Find..."));
    findRecs->setDefault(true);

    // 48 to 51: the time controls.
    fromScheduled = timeField("fromScheduled", QRect(237, 148, 85, 25));
    fromActual = timeField("fromActual", QRect(237, 178, 85, 25));
    toScheduled = timeField("toScheduled", QRect(413, 148, 85, 25));
    toActual = timeField("toActual", QRect(413, 178, 85, 25));

    // 52: the status line's timer, repeating.
    t = new QTimer(this);
    t->setObjectName(QStringLiteral("t"));
    // Repeats every second once started; nothing in this method starts it.
    t->setInterval(1000);
    t->setSingleShot(false);

    // 53 to 63.
    ffMilesLabel = label("ffMilesLabel", QRect(316, 9, 96, 18), QStringLiteral("Freq. Flyer Miles"));
    schDTime = edit("schDTime", QRect(570, 148, 80, 20));
    StaticText19 = pageLabel("StaticText19", QRect(570, 115, 80, 18), QStringLiteral("Flight Time"), true);
    actualDTime = edit("actualDTime", QRect(570, 178, 80, 20));
    GMToffsetF = edit("GMToffsetF", QRect(167, 91, 38, 11));
    GMToffsetT = edit("GMToffsetT", QRect(418, 88, 38, 11));
    // These two rectangles are only 11 px high, so the offsets get a 9 px font.
    for (QLineEdit *hidden : {GMToffsetF, GMToffsetT})
        hidden->setFont(smallSystemFont(9));
    // None of these five is in m_tabPages, so showTabPage never shows them again.
    for (QWidget *hidden : std::initializer_list<QWidget *>{schDTime, StaticText19, actualDTime, GMToffsetF, GMToffsetT})
        hidden->hide();
    fltairlineLong = nameLabel("fltairlineLong", QRect(231, 43, 143, 13));
    toDate = edit("toDate", QRect(525, 149, 114, 20));
    // The date fields offer no contextual menu.
    fltDate->setContextMenuPolicy(Qt::NoContextMenu);
    toDate->setContextMenuPolicy(Qt::NoContextMenu);
    StaticText20 = pageLabel("StaticText20", QRect(542, 128, 80, 18), QStringLiteral("Arrival Date"), true);
    showRoute = button("showRoute", QRect(600, 37, 80, 20), QStringLiteral("Show Route"));
    showRoute->setEnabled(false);
    Cancel = button("Cancel", QRect(88, 184, 62, 20), QStringLiteral("Cancel"));
    // Hidden and in no tab page, so only an explicit show brings it back.
    Cancel->hide();

    // Help tags.
    const QList<QPair<QWidget *, const char *>> helpTags = {
        {CatList, "Category to view"},
        {queryListing, "List of all flights or those meeting search criteria and category"},
        {fltDate, "Date flight started"},
        {fltAirline, "Airline IATA or ICAO Code. Contextual click to look up codes. Find accepts multiple "
                     "comma-separated codes. Start with <> to exclude airlines."},
        {fltNum, "Flight Number"},
        {FromCity, "Airport code for departure city. Contextual click to look up codes."},
        {ToCity, "Airport code for destination. Contextual click to look up codes."},
        {AircraftType, "IATA aircraft code for the type of aircraft used on the segment. Contextual click to look "
                       "up aircraft codes."},
        {aircraftRegNum, "Aircraft Registration Number"},
        {fltClass, "Class of service or fare basis. Contextual click to lookup."},
        {fltSeat, "Seat number"},
        {Remarks, "Your comments about the flight. Not used in the find command."},
        {ffMiles, "Frequent flyer miles. Assign segment from your airline's statement."},
        {AddRec, "Erase fields to enter data to add new record. Click save to save the new record."},
        {DeleteRec, "Delete the record"},
        {doFind, "Find records matching your conditions"},
        {Category, "Category of the flight"},
        {fltMiles, "Calculated Miles for segment"},
        {FindAll, "Find all records"},
        {SaveRec, "Save the new record or changes made to an old record."},
        {fromCityLong, "Departure city"},
        {toCityLong, "Arrival city"},
        {fltKm, "km for segment"},
        {fromAirport, "Departure airport"},
        {toAirport, "Arrival airport"},
        {aircraftTypeDescrip, "Aircraft type used on the segment"},
        {findRecs, "Erase flight fields so you can enter search criteria. Click Do Find when done."},
        {fromScheduled, "Scheduled departure time"},
        {fromActual, "Actual departure time"},
        {toScheduled, "Scheduled arrival time"},
        {toActual, "Actual arrival time"},
        {schDTime, "Airline Code. Ctrl-click to lookup."},
        {actualDTime, "Airline Code. Ctrl-click to lookup."},
        {fltairlineLong, "Name of the airline"},
        {toDate, "Date flight ended"},
        {Cancel, "Cancel the add record"},
    };
    // Each entry unpacks into its widget and tag, and the tag is read as UTF-8.
    for (const auto &[widget, tag] : helpTags)
        widget->setToolTip(QString::fromUtf8(tag));

    // The controls of each tab page; the hidden ones of the first page never show.
    m_tabPages = {
        {StaticText17, StaticText18, StaticText20, StaticText5, fromScheduled, StaticText8, toScheduled, toDate, StaticText6,
         fromActual, StaticText9, toActual},
        {StaticText14, fltClass, StaticText15, fltSeat, StaticText13, Remarks},
        {StaticText10, AircraftType, aircraftTypeDescrip, StaticText11, aircraftRegNum},
    };
    // This must follow the m_tabPages assignment. It shows the Flight Times controls and hides the
    // Cabin and Aircraft ones, several of which share places with them, such as StaticText14 at
    // (176, 130) and StaticText17 at (195, 128).
    showTabPage(0);

    // Tab moves through the fields in reading order: the upper form, the times row by row, then
    // the other pages' fields.
    QList<QWidget *> order = {fltDate, ffMiles, fltAirline, fltNum, FromCity, ToCity};
    auto addTimeParts = [&order](TimeField *field) {
        // Each time field's part editors are found by object name anywhere beneath it. A part that
        // is not found is skipped, and the chain goes straight on to the next widget.
        for (const char *part : {"hrs", "mins", "AmPm"})
            if (auto *partField = field->findChild<QLineEdit *>(QString::fromLatin1(part)))
                order << partField;
    };
    addTimeParts(fromScheduled);
    addTimeParts(toScheduled);
    order << toDate;
    addTimeParts(fromActual);
    addTimeParts(toActual);
    order << fltClass << fltSeat << Remarks << AircraftType << aircraftRegNum;
    // Each call links one widget to the next, so 24 widgets give 23 links.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void VexaWindow::showTabPage(int page)
{
    // Each listed control is visible only when its page index equals page. A value outside 0 to 2,
    // such as -1, hides them all. Controls not in m_tabPages are never touched.
    for (int p = 0; p < m_tabPages.size(); ++p)
        for (QWidget *widget : std::as_const(m_tabPages[p]))
            widget->setVisible(p == page);
}
