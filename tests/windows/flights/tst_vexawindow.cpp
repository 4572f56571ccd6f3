// The flight window as it opens: its controls and their places, the tab pages, resizing, and
// what the opening fills in.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "shownflight.h"
#include "windows/flights/timefield.h"
#include "windows/flights/vexawindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// Qt Test checks of the flight window as it opens: each control's class, parent, geometry, caption
// and tooltip, then fonts, starting states, tab page visibility, resize limits, the filled lists,
// the status line timer, the time format, the default button and reopening. Each slot opens the
// window through the fixture's openWindow and finds widgets by object name with control(). The
// shared pointers w and t come from the FlightWindowTest base. All sizes here are those of the
// central widget, so the menu bar's height is added whenever the whole window is resized.
class TestVexaWindow : public FlightWindowTest
{
    Q_OBJECT

    QWidget *content() const { return w->centralWidget(); }

    // Resizes the window so that its central widget should get the given size. It then expects
    // that size clamped to 600–900 wide and 400–22000 high.
    void resizeContent(int width, int height)
    {
        // The window's height includes the menu bar above the central widget, so the bar's height
        // is added. Without it the content would come out short by exactly that much.
        w->resize(width, height + w->menuBar()->height());
        // QTRY_COMPARE polls because a resize may not take effect at once. Example:
        // resizeContent(1200, 300) expects 900x400.
        QTRY_COMPARE(content()->size(), QSize(qBound(600, width, 900), qBound(400, height, 22000)));
    }

private slots:
    // The window opens with a 700x480 content area, a visible menu bar named MenuBar1, and a
    // maximize button.
    void windowProperties()
    {
        openWindow();
        QCOMPARE(w->objectName(), QString("VexaWindow"));
        QCOMPARE(w->windowTitle(), QString("Vexa"));
        QVERIFY(w->isVisible());
        QVERIFY(w->menuBar()->isVisible());
        QCOMPARE(w->menuBar()->objectName(), QString("MenuBar1"));
        QCOMPARE(content()->size(), QSize(700, 480));
        // Masks the flags so that only the maximize hint bit is compared.
        QCOMPARE(w->windowFlags() & Qt::WindowMaximizeButtonHint, Qt::WindowMaximizeButtonHint);
    }

    // Every control's place, caption and help tag.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("helpTag");
        // The control's name is both the row tag and the object name looked up. Caption and tag
        // default to empty, so a control with neither must show empty text and tooltip.
        auto row = [](const char *name, const char *cls, QRect rect, const char *caption = "", const char *tag = "") {
            // clang-format off
            QTest::newRow(name) << name << cls << rect << QString::fromUtf8(caption) << QString::fromUtf8(tag);
            // clang-format on
        };
        row("Category", "QComboBox", {20, 11, 103, 20}, "", "Category of the flight");
        // findRecs and doFind sit one pixel apart in the same place; statesAfterOpening shows that
        // only findRecs is visible after opening.
        row("findRecs", "QPushButton", {20, 80, 62, 20}, "Find...",
            "Erase flight fields so you can enter search criteria. Click Do Find when done.");
        row("doFind", "QPushButton", {20, 81, 62, 20}, "Do Find", "Find records matching your conditions");
        row("FindAll", "QPushButton", {20, 114, 62, 20}, "Find All", "Find all records");
        row("AddRec", "QPushButton", {20, 156, 62, 20}, "Add",
            "Erase fields to enter data to add new record. Click save to save the new record.");
        row("SaveRec", "QPushButton", {88, 156, 62, 20}, "Save", "Save the new record or changes made to an old record.");
        row("DeleteRec", "QPushButton", {20, 184, 62, 20}, "Delete", "Delete the record");
        row("Cancel", "QPushButton", {88, 184, 62, 20}, "Cancel", "Cancel the add record");
        row("StaticText3", "QLabel", {130, 10, 31, 18}, "Date");
        row("fltDate", "QLineEdit", {167, 9, 114, 20}, "", "Date flight started");
        row("ffMilesLabel", "QLabel", {316, 9, 96, 18}, "Freq. Flyer Miles");
        row("ffMiles", "FormattedEdit", {418, 9, 62, 20}, "",
            "Frequent flyer miles. Assign segment from your airline's statement.");
        row("StaticText16", "QLabel", {499, 9, 33, 18}, "Miles");
        row("fltMiles", "FormattedEdit", {536, 9, 62, 20}, "", "Calculated Miles for segment");
        row("fltKm", "QLabel", {610, 9, 70, 20}, "", "km for segment");
        row("StaticText1", "QLabel", {118, 39, 43, 18}, "Airline");
        row("fltAirline", "QLineEdit", {167, 39, 59, 20}, "",
            "Airline IATA or ICAO Code. Contextual click to look up codes. Find accepts multiple comma-separated "
            "codes. Start with <> to exclude airlines.");
        row("fltairlineLong", "QLabel", {231, 43, 143, 13}, "", "Name of the airline");
        row("StaticText2", "QLabel", {370, 37, 41, 18}, "Flight");
        row("fltNum", "QLineEdit", {418, 37, 45, 20}, "", "Flight Number");
        row("showRoute", "QPushButton", {600, 37, 80, 20}, "Show Route");
        row("StaticText4", "QLabel", {117, 69, 44, 18}, "From");
        row("FromCity", "QLineEdit", {167, 69, 38, 20}, "",
            "Airport code for departure city. Contextual click to look up codes.");
        row("fromCityLong", "QLabel", {210, 68, 173, 13}, "", "Departure city");
        row("fromAirport", "QLabel", {210, 85, 173, 13}, "", "Departure airport");
        // The two offset fields are only 11 pixels high and have no caption or tooltip; tabPages
        // shows that they are never visible.
        row("GMToffsetF", "QLineEdit", {167, 91, 38, 11});
        row("StaticText7", "QLabel", {386, 68, 25, 18}, "To");
        row("ToCity", "QLineEdit", {418, 68, 38, 20}, "", "Airport code for destination. Contextual click to look up codes.");
        row("toCityLong", "QLabel", {461, 67, 173, 13}, "", "Arrival city");
        row("toAirport", "QLabel", {461, 84, 173, 13}, "", "Arrival airport");
        row("GMToffsetT", "QLineEdit", {418, 88, 38, 11});
        // The tab widget spans 160–680 by 99–209. Every page control further down lies inside that
        // area, yet controls() requires them to be direct children of the central widget, not of a
        // tab page.
        row("TabPanel1", "QTabWidget", {160, 99, 520, 110});
        // Controls of different pages overlap, for example Departure Time at 195,128 and Class at
        // 176,130; only one page's set shows at a time.
        row("StaticText17", "QLabel", {195, 128, 98, 18}, "Departure Time");
        row("StaticText18", "QLabel", {382, 128, 80, 18}, "Arrival Time");
        row("StaticText20", "QLabel", {542, 128, 80, 18}, "Arrival Date");
        row("StaticText19", "QLabel", {570, 115, 80, 18}, "Flight Time");
        row("StaticText5", "QLabel", {170, 150, 60, 18}, "Scheduled");
        row("fromScheduled", "TimeField", {237, 148, 85, 25}, "", "Scheduled departure time");
        row("StaticText8", "QLabel", {351, 150, 57, 18}, "Scheduled");
        row("toScheduled", "TimeField", {413, 148, 85, 25}, "", "Scheduled arrival time");
        row("toDate", "QLineEdit", {525, 149, 114, 20}, "", "Date flight ended");
        row("schDTime", "QLineEdit", {570, 148, 80, 20}, "", "Airline Code. Ctrl-click to lookup.");
        row("StaticText6", "QLabel", {172, 180, 60, 18}, "Actual");
        row("fromActual", "TimeField", {237, 178, 85, 25}, "", "Actual departure time");
        row("StaticText9", "QLabel", {351, 180, 57, 18}, "Actual");
        row("toActual", "TimeField", {413, 178, 85, 25}, "", "Actual arrival time");
        row("actualDTime", "QLineEdit", {570, 178, 80, 20}, "", "Airline Code. Ctrl-click to lookup.");
        row("StaticText14", "QLabel", {176, 130, 50, 18}, "Class");
        row("fltClass", "QComboBox", {232, 130, 50, 20}, "", "Class of service or fare basis. Contextual click to lookup.");
        row("StaticText15", "QLabel", {176, 166, 50, 18}, "Seat");
        row("fltSeat", "QLineEdit", {232, 166, 45, 20}, "", "Seat number");
        row("StaticText13", "QLabel", {302, 130, 60, 16}, "Remarks");
        row("Remarks", "QPlainTextEdit", {370, 130, 291, 70}, "",
            "Your comments about the flight. Not used in the find command.");
        row("StaticText10", "QLabel", {178, 140, 82, 20}, "Aircraft Type");
        row("AircraftType", "QLineEdit", {268, 140, 102, 20}, "",
            "IATA aircraft code for the type of aircraft used on the segment. Contextual click to look up aircraft codes.");
        row("aircraftTypeDescrip", "QLabel", {382, 140, 204, 20}, "", "Aircraft type used on the segment");
        row("StaticText11", "QLabel", {178, 173, 82, 18}, "Registration");
        row("aircraftRegNum", "QLineEdit", {268, 173, 102, 20}, "", "Aircraft Registration Number");
        // A frame one pixel high at y 218 divides the form from the two lists below.
        row("Line1", "QFrame", {20, 218, 660, 1});
        row("CatList", "ListBox", {20, 226, 80, 132}, "", "Category to view");
        row("queryListing", "ListBox", {110, 226, 570, 227}, "",
            "List of all flights or those meeting search criteria and category");
        // The status line is 10 pixels high and sits at y 468, just above the bottom of the
        // 480-high content area.
        row("statusMsg", "QLineEdit", {0, 468, 680, 10});
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        QFETCH(QString, helpTag);
        // Opens the window only when w is null, so later data rows can reuse the window that is
        // already open.
        if (!w)
            openWindow();
        QWidget *widget = control(qPrintable(name));
        QVERIFY(widget);
        // inherits() goes by meta-object class names, so subclasses pass. On failure the message
        // shows the actual class.
        QVERIFY2(widget->inherits(qPrintable(className)), widget->metaObject()->className());
        // Every control, page controls included, must have the central widget as its direct
        // parent.
        QCOMPARE(widget->parentWidget(), content());
        QCOMPARE(widget->geometry(), rect);
        // Name labels carry no caption; the loaded flight fills them.
        if (auto *label = qobject_cast<QLabel *>(widget); label && !caption.isEmpty())
            QCOMPARE(label->text(), caption);
        // Buttons are compared even when the expected caption is empty.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), caption);
        // The tooltip must match exactly, and must be empty where the row gives no tag.
        QCOMPARE(widget->toolTip(), helpTag);
    }

    // The controls show the form's font, 11 pixels, but for the smaller name labels and hidden
    // fields and the bold captions of the first page; the parts inside each control (a list's
    // heading, a combo box's popup, the tab bar) show the control's own.
    void fonts()
    {
        openWindow();
        const QSet<QString> tenPixels = {"fltairlineLong", "fromCityLong", "fromAirport", "toCityLong", "toAirport", "fltKm"};
        const QSet<QString> ninePixels = {"statusMsg", "GMToffsetF", "GMToffsetT"};
        const QSet<QString> bold = {"StaticText17", "StaticText18", "StaticText19", "StaticText20"};
        const QFont base = QApplication::font();
        int checked = 0;
        // Only direct children of the central widget are walked; parts inside a control are
        // checked separately below.
        for (QWidget *widget : content()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString name = widget->objectName();
            // The font size is chosen by name: 10 pixels for the name labels and fltKm, 9 for the
            // status line and the offset fields, 11 for everything else.
            const int pixels = tenPixels.contains(name) ? 10 : ninePixels.contains(name) ? 9 : 11;
            // Builds the font as one "family size bold" string, so a failing compare shows all
            // three values together.
            const auto fontOf = [&](const QWidget *shown) {
                return QStringLiteral("%1 %2 %3")
                    .arg(shown->font().family())
                    .arg(shown->font().pixelSize())
                    .arg(shown->font().bold());
            };
            // The line shows no text; a time field fits its own parts' text to them.
            if (name == "Line1" || qobject_cast<TimeField *>(widget))
                continue;
            // The expected family is the application font's family; bold is expected only for the
            // four time captions.
            const QString expected = QStringLiteral("%1 %2 %3").arg(base.family()).arg(pixels).arg(bold.contains(name));
            QCOMPARE(name + ": " + fontOf(widget), name + ": " + expected);
            ++checked;
            // Inner parts must show the same font. Top-level parts such as popup containers are
            // skipped here, and a combo box's popup view is checked on its own below.
            for (QWidget *part : widget->findChildren<QWidget *>())
                if (!part->isWindow())
                    QCOMPARE(name + "/" + part->metaObject()->className() + ": " + fontOf(part),
                             name + "/" + part->metaObject()->className() + ": " + expected);
            if (auto *box = qobject_cast<QComboBox *>(widget))
                QCOMPARE(name + " popup: " + fontOf(box->view()), name + " popup: " + expected);
        }
        // The count fixes how many direct children pass the check, so adding or losing a checked
        // control fails the test.
        QCOMPARE(checked, 57);
    }

    void statesAfterOpening()
    {
        openWindow();
        // Both hidden buttons are checked before anything else; doFind still holds the default
        // role while it is hidden.
        QVERIFY(!control("doFind")->isVisible());
        QVERIFY(!control("Cancel")->isVisible());
        QVERIFY(control<QPushButton>("findRecs")->isVisible());
        QVERIFY(control<QPushButton>("doFind")->isDefault());
        // The first flight is shown, ready to be changed and saved.
        QVERIFY(control("SaveRec")->isEnabled());
        QVERIFY(control("AddRec")->isEnabled());
        QVERIFY(control("FindAll")->isEnabled());
        QCOMPARE(control<QTabWidget>("TabPanel1")->currentIndex(), 0);
        QCOMPARE(control<QTabWidget>("TabPanel1")->tabText(1), QString("Cabin"));
        QVERIFY(control<QLineEdit>("statusMsg")->isReadOnly());
        QVERIFY(!control<QLineEdit>("statusMsg")->hasFrame());
        QVERIFY(control<QLineEdit>("fltMiles")->isReadOnly());
        QVERIFY(!control<QLineEdit>("ffMiles")->isReadOnly());
        QCOMPARE(control<QLineEdit>("ffMiles")->alignment() & Qt::AlignRight, Qt::AlignRight);
        QVERIFY(control<QComboBox>("fltClass")->isEditable());
        QVERIFY(!control<QComboBox>("Category")->isEditable());
        // The timer named t must exist; later tests show that it clears the status line.
        QVERIFY(control<QTimer>("t"));

        auto *list = control<ListBox>("queryListing");
        QCOMPARE(list->columnCount(), 10);
        // Gives eight fixed widths, 135* for Reg. Number, and 0 for the tenth column. In resizing,
        // the extra width all goes to column 8.
        QCOMPARE(list->columnWidths(), QString("78,43,48,38,38,80,80,65,135*,0"));
        const QStringList headings = {"Date",          "Airline",        "Flight",   "From",        "To",
                                      "Actual Depart", "Actual Arrival", "Aircraft", "Reg. Number", ""};
        for (int c = 0; c < 10; ++c)
            QCOMPARE(list->heading(c), headings[c]);
        // The tenth column counts as hidden whether it is marked hidden or just has zero width.
        QVERIFY(list->isColumnHidden(9) || list->columnWidth(9) == 0);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(list->columnWidth(c), QString("78,43,48,38,38,80,80,65").split(',')[c].toInt());
        QCOMPARE(control<ListBox>("CatList")->heading(0), QString("Categories"));
    }

    // Each tab page shows its own controls, and the five hidden controls never show.
    void tabPages_data()
    {
        // Each row gives a page index and, in pageControls order, the controls that should be
        // visible on that page.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("shown");
        // clang-format off
        QTest::newRow("Flight Times") << 0
                                      << QStringList{"StaticText17", "StaticText18", "StaticText20", "StaticText5",
                                                     "fromScheduled", "StaticText8", "toScheduled", "toDate",
                                                     "StaticText6", "fromActual", "StaticText9", "toActual"};
        // The Cabin page is index 1, and statesAfterOpening expects its tab text to be Cabin.
        QTest::newRow("Cabin") << 1
                               << QStringList{"StaticText14", "fltClass", "StaticText15", "fltSeat", "StaticText13", "Remarks"};
        QTest::newRow("Aircraft") << 2
                                  << QStringList{"StaticText10", "AircraftType", "aircraftTypeDescrip", "StaticText11",
                                                 "aircraftRegNum"};
        // clang-format on
    }

    void tabPages()
    {
        QFETCH(int, page);
        QFETCH(QStringList, shown);
        openWindow();
        auto *tabs = control<QTabWidget>("TabPanel1");
        // Go through another page first, so that coming back is tested too.
        tabs->setCurrentIndex((page + 1) % 3);
        tabs->setCurrentIndex(page);
        // Lists all three pages' controls plus the five that never show: StaticText19, schDTime,
        // actualDTime and the two offset fields. The order matters because the visible names are
        // compared as an ordered list.
        const QStringList pageControls = {
            "StaticText17", "StaticText18", "StaticText20",        "StaticText5",  "fromScheduled",  "StaticText8",
            "toScheduled",  "toDate",       "StaticText6",         "fromActual",   "StaticText9",    "toActual",
            "StaticText14", "fltClass",     "StaticText15",        "fltSeat",      "StaticText13",   "Remarks",
            "StaticText10", "AircraftType", "aircraftTypeDescrip", "StaticText11", "aircraftRegNum", "StaticText19",
            "schDTime",     "actualDTime",  "GMToffsetF",          "GMToffsetT"};
        QStringList visible;
        for (const QString &name : pageControls)
            if (control(qPrintable(name))->isVisible())
                visible << name;
        // A hidden control that shows, or a page control that stays hidden, makes the two lists
        // differ.
        QCOMPARE(visible, shown);
    }

    void resizing()
    {
        openWindow();
        auto *list = control<ListBox>("queryListing");
        // Records the Reg. Number column's width at the opening size, so its growth can be
        // measured later.
        const int regWidth = list->columnWidth(8);

        // At the 600x400 minimum the content shrinks by 100 wide and 80 high. The list follows
        // both the right and bottom edges (570x227 becomes 470x147), and the status line moves up
        // 80 and narrows by 100.
        resizeContent(600, 400);
        QCOMPARE(list->geometry(), QRect(110, 226, 470, 147));
        QCOMPARE(control("statusMsg")->geometry(), QRect(0, 388, 580, 10));
        // fltKm and CatList keep their place and size, even though fltKm now reaches to 680, past
        // the 600-wide edge.
        QCOMPARE(control("fltKm")->geometry(), QRect(610, 9, 70, 20));
        QCOMPARE(control("CatList")->geometry(), QRect(20, 226, 80, 132));

        // At 900 wide the list is 200 wider than at opening. All of that goes to column 8, and
        // column 0 stays at 78.
        resizeContent(900, 480);
        QCOMPARE(list->geometry(), QRect(110, 226, 770, 227));
        QCOMPARE(list->columnWidth(8), regWidth + 200);
        QVERIFY(list->isColumnHidden(9) || list->columnWidth(9) == 0);
        QCOMPARE(list->columnWidth(0), 78);

        // Beyond the limits the window stops at them.
        resizeContent(1200, 300);
        QCOMPARE(content()->size(), QSize(900, 400));
        QCOMPARE(w->width(), 900);
        QCOMPARE(w->maximumWidth(), 900);
        // A request for 300 wide stops at the 600 minimum.
        resizeContent(300, 480);
        QCOMPARE(content()->width(), 600);
    }

    void openingFillsTheSelectionLists()
    {
        openWindow();
        auto *category = control<QComboBox>("Category");
        // The Category combo lists the four categories, then an empty row, then Edit....
        QCOMPARE(comboRows(category), (QStringList{"Business", "Personal", "O'Hare Trips", "Border", "", "Edit..."}));
        auto *catList = control<ListBox>("CatList");
        // The category list adds All before the same four categories and starts with no row
        // selected, shown by index -1.
        QCOMPARE(listColumn(catList, 0), (QStringList{"All", "Business", "Personal", "O'Hare Trips", "Border"}));
        QCOMPARE(catList->listIndex(), -1);
        auto *classes = control<QComboBox>("fltClass");
        QCOMPARE(comboRows(classes), (QStringList{"J", "Y"}));
    }

    void openingListsEveryFlightNewestFirst()
    {
        openWindow();
        auto *list = control<ListBox>("queryListing");
        // Six flights, listed by date with the newest first. The first row is selected, and its
        // flight, 903, fills the form.
        QCOMPARE(listColumn(list, 0),
                 (QStringList{"2023-05-01", "2023-04-01", "2023-03-05", "2023-02-20", "2023-01-16", "2022-12-24"}));
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(w->listOrder(), FlightListing::newestFirst());
        // The first flight is in the form; Add, Find..., Save and Delete on.
        QCOMPARE(control<QLineEdit>("fltNum")->text(), QString("903"));
        QVERIFY(control("AddRec")->isEnabled());
        QVERIFY(control("findRecs")->isEnabled());
        QVERIFY(control("SaveRec")->isEnabled());
        QVERIFY(control("DeleteRec")->isEnabled());

        // "N records found", cleared by the 6-second timer.
        auto *status = control<QLineEdit>("statusMsg");
        // The count in the status message matches the six listed rows.
        QCOMPARE(status->text(), QString("6 records found"));
        auto *timer = control<QTimer>("t");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 6000);
        // Calling the timer's action directly clears the message without waiting the 6 seconds.
        w->t_Action();
        QCOMPARE(status->text(), QString());
        // A new message starts the count again, for the full 6 seconds.
        timer->stop();
        status->setText("Saved");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 6000);
    }

    // The status line is cleared by its timer's timeout, whenever that comes.
    void statusLineClearsOnTheTimersTimeout()
    {
        openWindow();
        auto *status = control<QLineEdit>("statusMsg");
        auto *timer = control<QTimer>("t");
        QCOMPARE(status->text(), QString("6 records found"));
        QCOMPARE(timer->interval(), 6000);
        // Emits timeout through the meta-object, so the clearing is tested through the signal
        // itself rather than a direct call to t_Action. invokeMethod returns false if no such
        // signal exists.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(status->text(), QString());
    }

    void emptyLogOpensEmpty()
    {
        // Opened with the 24-hour format. The assertions below show an empty log: nothing is
        // listed and nothing is selected.
        openWindow("24", false);
        auto *list = control<ListBox>("queryListing");
        QCOMPARE(list->listCount(), 0);
        QCOMPARE(list->listIndex(), -1);
        QCOMPARE(control<QLineEdit>("statusMsg")->text(), QString("0 records found"));
        // With no flight loaded, Save and Delete are off, the date is blank, and the shown rowid
        // is 0.
        QVERIFY(!control("SaveRec")->isEnabled());
        QVERIFY(!control("DeleteRec")->isEnabled());
        QCOMPARE(control<QLineEdit>("fltDate")->text(), QString());
        QCOMPARE(shownFlightRowid(w), qint64(0));
    }

    // The start-up shows the window and hands the stored time format to the four time controls.
    void startUpHandsOverTheTimeFormat_data()
    {
        QTest::addColumn<QString>("format");
        // clang-format off
        QTest::newRow("12") << "12";
        QTest::newRow("24") << "24";
        // clang-format on
    }

    void startUpHandsOverTheTimeFormat()
    {
        QFETCH(QString, format);
        openWindow(format);
        QVERIFY(w->isVisible());
        // All four time fields must receive the same format string that the window was opened
        // with.
        for (const char *name : {"fromScheduled", "fromActual", "toScheduled", "toActual"})
            QCOMPARE(control<TimeField>(name)->tFormat(), format);
        // The first flight's departure, 12:00, shows on that clock.
        auto *amPm = control<TimeField>("fromScheduled")->findChild<QLineEdit *>("AmPm");
        QCOMPARE(amPm->text(), format == "12" ? QString("PM") : QString());
    }

    // Return in a single-line field pushes the default button while it is visible and enabled;
    // a loaded flight takes the default from Find....
    void returnPushesTheDefaultButton()
    {
        openWindow("24", false);
        // Key events only reach a default button in an active window, so the test waits until the
        // window is active.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *findRecs = control<QPushButton>("findRecs");
        QSignalSpy pushed(findRecs, &QPushButton::clicked);
        QVERIFY(findRecs->isDefault());
        auto *flight = control<QLineEdit>("fltNum");
        flight->setFocus();
        // With findRecs visible, enabled and default, Return in a single-line field clicks it
        // once.
        QTest::keyClick(flight, Qt::Key_Return);
        QCOMPARE(pushed.count(), 1);

        // Inserts a flight straight into the database, then reloads the list, so that a flight
        // gets loaded into the form.
        QVERIFY(t->db().execute("insert into flightlog (fltDate, fltNum) values ('2024-01-01', '1')"));
        w->FindAll_Action();
        QVERIFY(!findRecs->isDefault());
        // Once findRecs has lost the default role, Enter in the same field leaves its click count
        // at 1.
        QTest::keyClick(flight, Qt::Key_Enter);
        QCOMPARE(pushed.count(), 1);
    }

    void reopeningStartsAfresh()
    {
        openWindow();
        // Changes the list order with a header press on column 1 before closing, so the test can
        // check that the order is not carried over.
        w->queryListing_HeaderPressed(1, false);
        w->close();
        // Waits until the registry no longer holds the closed window, since its removal may happen
        // after close() returns.
        QTRY_VERIFY(!WindowRegistry::existing<VexaWindow>());
        t->app->FileOpenVexaWindow_Action();
        // Points w at the new window, so that control() looks up widgets in it rather than in the
        // closed one.
        w = WindowRegistry::existing<VexaWindow>();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->listOrder(), FlightListing::newestFirst());
        // The order is back to newest first, and the top row shows the newest date again.
        QCOMPARE(control<ListBox>("queryListing")->cell(0, 0), QString("2023-05-01"));
    }
};

QTEST_MAIN(TestVexaWindow)
#include "tst_vexawindow.moc"
