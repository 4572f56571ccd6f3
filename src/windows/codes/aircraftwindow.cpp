// The aircraft window: its look-up and the editor of one aircraft type.

#include "windows/codes/aircraftwindow.h"

#include "controls/anchoredplacement.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "windows/general/appservices.h"

#include <QLineEdit>
#include <QPushButton>

// Builds the description the constructor hands to CodeWindow: the window sizes, where the look-up
// controls, picture, list and buttons sit, the look-up items and the list's columns.
CodeWindowDescription aircraftWindow::describe()
{
    CodeWindowDescription d;
    d.name = QStringLiteral("aircraftWindow");
    d.title = QStringLiteral("Aircraft");
    d.table = CodeTable::Aircraft;
    d.size = QSize(640, 400);
    d.minimumSize = QSize(640, 400);
    // Minimum and maximum share the width 640, so the window can only grow in height, up to 32000.
    d.maximumSize = QSize(640, 32000);
    d.lookupItemRect = QRect(20, 15, 135, 20);
    d.lookupConditionRect = QRect(164, 15, 115, 20);
    d.lookupValueRect = QRect(20, 46, 170, 20);
    d.lookupButtonName = QStringLiteral("doLookupAircraft");
    d.lookupButtonRect = QRect(202, 46, 74, 20);
    d.sortLabelRect = QRect(20, 90, 79, 20);
    d.sortFieldRect = QRect(111, 90, 135, 20);
    d.lookupItemTag = QStringLiteral("Item to look up");
    d.lookupConditionTag = QStringLiteral("lookup condition");
    d.sortFieldTag = QStringLiteral("Sort list by this item");
    // Each pair joins the text shown in the look-up pop-ups with a column name; the sort pop-up
    // reuses all three.
    d.lookup.lookupItems = {{QStringLiteral("IATA Code"), QStringLiteral("iataAircraftCode")},
                            {QStringLiteral("ICAO Code"), QStringLiteral("icaoAircraftCode")},
                            {QStringLiteral("Aircraft Type"), QStringLiteral("aircraftType")}};
    d.lookup.sortItems = d.lookup.lookupItems;
    d.picture = QStringLiteral(":/pictures/aircraft.png");
    d.canvasRect = QRect(20, 130, 100, 80);
    d.listName = QStringLiteral("aircraftListbox");
    d.listRect = QRect(20, 216, 597, 164);
    // Headings and fields are parallel, three each, so heading 0 shows iataAircraftCode and so on.
    d.headings = {QStringLiteral("IATA Code"), QStringLiteral("ICAO Code"), QStringLiteral("Aircraft Type")};
    d.fields = {QStringLiteral("iataAircraftCode"), QStringLiteral("icaoAircraftCode"), QStringLiteral("aircraftType")};
    d.widths = QStringLiteral("15%,15%,70%,0%");
    d.listTag = QStringLiteral("Aircraft in the aircraft table or those matching your search criteria.");
    d.horizontalScrollBar = true;
    // Clicking a heading sorts by the column in the same place in fields.
    d.headingSortColumns = d.fields;
    d.buttonNames = {QStringLiteral("addRec"), QStringLiteral("saveRec"), QStringLiteral("deleteRec")};
    // Parallel to buttonNames: addRec at x 316, saveRec at 377 and deleteRec at 438, each 55 wide,
    // so 316 + 55 = 371 leaves a 6 px gap to 377.
    d.buttonRects = {QRect(316, 171, 55, 20), QRect(377, 171, 55, 20), QRect(438, 171, 55, 20)};
    d.lookupAtOpen = CodeWindowDescription::Run::WhenCallerEmpty;
    d.nameWords = QStringLiteral("aircraft IATA code");
    d.servedKeys = {PickKey::AircraftType, PickKey::AircraftQ};
    return d;
}

// CodeWindow is built from describe() before the body runs, so addRec, saveRec, deleteRec and
// doLookupAircraft already refer to the base's buttons here. The body adds the editor controls,
// binds each to a column, wires the buttons and sets the tab order; open() comes last, once every
// field exists and is bound.
aircraftWindow::aircraftWindow() : CodeWindow(describe())
{
    // A vertical rule 1 px wide and 145 tall at x 296, between the look-up controls and the
    // editor.
    Line1 = addSeparator("Line1", QRect(296, 15, 1, 145), false);
    addLabel("StaticText2", QRect(305, 15, 76, 20), QStringLiteral("Aircraft Type"));
    aircraftTypeFld =
        addField("aircraftTypeFld", QRect(390, 15, 217, 20), QStringLiteral("Type of aircraft (manufacturer and model(s))"));
    addLabel("StaticText4", QRect(316, 43, 65, 20), QStringLiteral("IATA Code"));
    iataAircraftCodeFld = addField("iataAircraftCodeFld", QRect(390, 43, 45, 20), QStringLiteral("IATA code for the aircraft"));
    addLabel("StaticText3", QRect(316, 71, 65, 20), QStringLiteral("ICAO Code"));
    icaoAircraftCodeFld = addField("icaoAircraftCodeFld", QRect(390, 71, 45, 20), QStringLiteral("ICAO code for the aircraft"));
    addLabel("StaticText5", QRect(316, 99, 65, 20), QStringLiteral("Remarks"));
    aircraftRemarksFld = addTextBox("aircraftRemarksFld", QRect(390, 99, 217, 60), QStringLiteral("Your comments"), true);

    // Only the type and IATA code get a message, so they are the two fields a save requires; the
    // ICAO code and remarks are bound without one.
    bindField(aircraftTypeFld, QStringLiteral("aircraftType"),
              QStringLiteral("Aircraft Type must have a value in order to save the record."));
    bindField(iataAircraftCodeFld, QStringLiteral("iataAircraftCode"),
              QStringLiteral("IATA aircraft code must have a value in order to save the record."));
    bindField(icaoAircraftCodeFld, QStringLiteral("icaoAircraftCode"));
    bindField(aircraftRemarksFld, QStringLiteral("aircraftRemarks"));

    connect(addRec, &QPushButton::clicked, this, &aircraftWindow::addRec_Action);
    connect(saveRec, &QPushButton::clicked, this, &aircraftWindow::saveRec_Action);
    connect(deleteRec, &QPushButton::clicked, this, &aircraftWindow::deleteRec_Action);
    // The tab chain runs from the look-up button down the editor, top to bottom.
    setTabOrder(doLookupAircraft, aircraftTypeFld);
    setTabOrder(aircraftTypeFld, iataAircraftCodeFld);
    setTabOrder(iataAircraftCodeFld, icaoAircraftCodeFld);
    setTabOrder(icaoAircraftCodeFld, aircraftRemarksFld);
    open();
}

// Empties every bound field, drops the loaded record and leaves the buttons in the no-record
// state.
void aircraftWindow::clearFields()
{
    clearFieldTexts();
    forgetRecord();
    setEditState(EditState::NoRecord);
}

// A negative index means nothing is selected, and the editor is then left as it was. A failed load
// clears the editor, so the state set at the end follows hasRecord and ends as NoRecord.
void aircraftWindow::aircraftListbox_Change()
{
    const int row = aircraftListbox->listIndex();
    if (row < 0)
        return;
    if (loadRecord(aircraftListbox->rowKey(row)))
        showRecord();
    else
        clearFields();
    setEditState(hasRecord() ? EditState::Record : EditState::NoRecord);
}

// clearFields leaves the NoRecord state, so NewRecord has to be set after it, not before.
void aircraftWindow::addRec_Action()
{
    clearFields();
    setEditState(EditState::NewRecord);
    aircraftTypeFld->setFocus();
}

// Returns the question and its explanation; both name the IATA code as typed in the field, not as
// stored.
QPair<QString, QString> aircraftWindow::saveQuestion(bool adding) const
{
    const QString code = iataAircraftCodeFld->text();
    if (adding)
        return {QStringLiteral("Do you wish to add the aircraft with IATA code\n\n'") + code
                    + QStringLiteral("' to the database? "),
                QStringLiteral("Cancel this action if you are not trying to add a new aircraft to the database.")};
    return {QStringLiteral("Change existing aircraft entry\n\nAircraft with IATA code '") + code
                + QStringLiteral("' is already in the database. Do you want to change its entry?"),
            QStringLiteral("Cancel if you are NOT trying to update an already existing aircraft entry.")};
}

// Add and Delete are enabled again only while a record is held; otherwise the buttons stay as they
// were.
void aircraftWindow::saved(bool)
{
    if (hasRecord()) {
        addRec->setEnabled(true);
        deleteRec->setEnabled(true);
    }
}

// Fills a Deletion and hands it to deleteRecord; an empty IATA code field is what counts as no
// key.
void aircraftWindow::deleteRec_Action()
{
    Deletion d;
    d.keyEmpty = iataAircraftCodeFld->text().isEmpty();
    d.emptyMessage = QStringLiteral("The Aircraft IATA code field must have a value in order to delete the record. "
                                    "This value is unique for each aircraft.");
    d.stored = hasRecord();
    // The question names the record deleted as stored, whatever was typed over it.
    d.question = QStringLiteral("Are you sure you want to delete the aircraft with IATA code '") + recordText("iataAircraftCode")
                 + QStringLiteral("' from the database? ");
    // After a delete the editor is emptied and the look-up pushed again, so the list drops the
    // deleted row.
    d.deleted = [this] {
        clearFields();
        pushLookup();
    };
    // Delete and Save stay enabled only while the type field holds text and a record is loaded;
    // the flag passed in is not used.
    d.afterwards = [this](bool) {
        const bool editable = !aircraftTypeFld->text().isEmpty() && hasRecord();
        deleteRec->setEnabled(editable);
        saveRec->setEnabled(editable);
    };
    deleteRecord(d);
}
