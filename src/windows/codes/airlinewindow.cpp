// The airline window: its look-up and the editor of one airline.

#include "windows/codes/airlinewindow.h"

#include "controls/anchoredplacement.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "windows/general/appservices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the description for CodeWindow: sizes, positions of the look-up controls and list, nine
// look-up items, eight list columns and the three buttons.
CodeWindowDescription airlineWindow::describe()
{
    CodeWindowDescription d;
    d.name = QStringLiteral("airlineWindow");
    d.title = QStringLiteral("Airlines");
    d.table = CodeTable::Airlines;
    d.size = QSize(640, 400);
    d.minimumSize = QSize(640, 400);
    // The window can grow both ways, from 640 by 400 up to 32000 by 32000.
    d.maximumSize = QSize(32000, 32000);
    d.lookupItemRect = QRect(20, 14, 135, 20);
    d.lookupConditionRect = QRect(161, 14, 115, 20);
    d.lookupValueRect = QRect(20, 46, 170, 22);
    d.lookupButtonName = QStringLiteral("doLookupAirline");
    d.lookupButtonRect = QRect(202, 46, 74, 20);
    d.sortLabelRect = QRect(20, 90, 79, 20);
    d.sortFieldRect = QRect(111, 90, 135, 20);
    d.sortFieldTag = QStringLiteral("Sort the results by this item");
    d.lookup.lookupItems = {{QStringLiteral("Airline Name"), QStringLiteral("airlineName")},
                            {QStringLiteral("IATA Code"), QStringLiteral("iataCode")},
                            {QStringLiteral("ICAO Code"), QStringLiteral("icaoCode")},
                            {QStringLiteral("Call Sign"), QStringLiteral("callSign")},
                            {QStringLiteral("Boeing Code"), QStringLiteral("boeingCode")},
                            {QStringLiteral("Former IATA Code"), QStringLiteral("formerIataCode")},
                            {QStringLiteral("Call Sign"), QStringLiteral("callSign")},
                            {QStringLiteral("Ticket Code"), QStringLiteral("ticketCode")},
                            {QStringLiteral("Remarks"), QStringLiteral("airlineRemarks")}};
    // mid(0, 8) keeps the first eight look-up items, so Remarks can be looked up but is not
    // offered for sorting.
    d.lookup.sortItems = d.lookup.lookupItems.mid(0, 8);
    d.lookup.conditionError = QStringLiteral("Lookup condition popup value unhandled. Programming error lookUpCondition = ");
    d.picture = QStringLiteral(":/pictures/airlines.png");
    d.canvasRect = QRect(20, 130, 100, 80);
    d.listName = QStringLiteral("AirlineListbox");
    d.listRect = QRect(20, 216, 600, 164);
    // Headings and fields are parallel, eight each, in an order different from the look-up items.
    d.headings = {QStringLiteral("Airline Name"), QStringLiteral("IATA Code"),   QStringLiteral("ICAO Code"),
                  QStringLiteral("Former IATA"),  QStringLiteral("Boeing Code"), QStringLiteral("Call Sign"),
                  QStringLiteral("Ticket Code"),  QStringLiteral("Remarks")};
    d.fields = {QStringLiteral("airlineName"),    QStringLiteral("iataCode"),      QStringLiteral("icaoCode"),
                QStringLiteral("formerIataCode"), QStringLiteral("boeingCode"),    QStringLiteral("callSign"),
                QStringLiteral("ticketCode"),     QStringLiteral("airlineRemarks")};
    d.widths = QStringLiteral("22%,65,65,75,75,13%,12%,8*,0");
    d.rowHeight = 16;
    d.horizontalScrollBar = true;
    // Index 1 of the headings, counting from 0, is IATA Code.
    d.codeColumn = 1;
    d.headingSortColumns = d.fields;
    d.buttonNames = {QStringLiteral("addRec"), QStringLiteral("saveRec"), QStringLiteral("deleteRec")};
    d.buttonRects = {QRect(317, 183, 55, 20), QRect(378, 183, 55, 20), QRect(440, 183, 55, 20)};
    // The tool tips follow the order of buttonNames.
    d.buttonTags = {QStringLiteral("Erase fields to add a new record"), QStringLiteral("Save the record"),
                    QStringLiteral("Delete the record")};
    d.lookupAtOpen = CodeWindowDescription::Run::WhenCallerEmpty;
    d.recordWord = QStringLiteral("airline");
    d.nameColumn = QStringLiteral("airlineName");
    d.nameWords = QStringLiteral("airline name");
    d.servedKeys = {PickKey::FltAirline, PickKey::AirlinesQ};
    return d;
}

// The ticket code is built by hand as a FormattedEdit and takes the airline name field's font, so
// it must be made after that field. The labels come after the fields, then the bindings, the
// button wiring, the tab order, and open() last.
airlineWindow::airlineWindow() : CodeWindow(describe())
{
    // The editor's controls in the order the form creates them.
    airlineNameFld = addField("airlineNameFld", QRect(377, 14, 243, 20), QStringLiteral("Airline name"));
    iataCodeFld = addField("iataCodeFld", QRect(377, 42, 32, 20), QStringLiteral("Current IATA Airline Code"));
    icaoCodeFld = addField("icaoCodeFld", QRect(377, 70, 32, 20), QStringLiteral("Current ICAO Airline Code"));
    boeingCodeFld = addField("boeingCodeFld", QRect(377, 98, 32, 20), QStringLiteral("Boeing customer code"));
    callSignFld = addField("callSignFld", QRect(501, 42, 119, 20), QStringLiteral("Call sign for the airline"));
    ticketCodeFld = new FormattedEdit(content());
    ticketCodeFld->setObjectName(QStringLiteral("ticketCodeFld"));
    ticketCodeFld->setToolTip(QStringLiteral("3-digit ticketing code"));
    ticketCodeFld->setFont(airlineNameFld->font());
    // The tool tip asks for a 3-digit code; the length is checked again when the field loses
    // focus.
    ticketCodeFld->setDisplayFormat(QStringLiteral("000;000;"));
    placement()->place(ticketCodeFld, QRect(501, 70, 32, 20));
    formerIataCodeFld = addField("formerIataCodeFld", QRect(563, 98, 32, 20),
                                 QStringLiteral("IATA Code for airlines no longer in business. Only use for this purpose."));
    airlineRemarksFld = addTextBox("airlineRemarksFld", QRect(377, 125, 243, 51), QStringLiteral("Your comments"), true);
    Line1 = addSeparator("Line1", QRect(292, 15, 1, 190), false);
    addLabel("StaticText2", QRect(303, 42, 65, 20), QStringLiteral("IATA Code"));
    addLabel("StaticText3", QRect(303, 14, 65, 20), QStringLiteral("Airline"));
    addLabel("StaticText4", QRect(300, 125, 65, 20), QStringLiteral("Remarks"));
    addLabel("StaticText5", QRect(303, 70, 65, 20), QStringLiteral("ICAO Code"));
    addLabel("StaticText6", QRect(440, 98, 111, 20), QStringLiteral("Former IATA Code"));
    addLabel("StaticText7", QRect(297, 98, 71, 20), QStringLiteral("Boeing Code"));
    addLabel("StaticText8", QRect(421, 70, 71, 20), QStringLiteral("Ticket Code"));
    addLabel("StaticText9", QRect(445, 42, 47, 20), QStringLiteral("Call Sign"));

    // Only the airline name carries a message, so it is the one field a save requires.
    bindField(airlineNameFld, QStringLiteral("airlineName"),
              QStringLiteral("Airline name must have a value in order to save the record."));
    bindField(iataCodeFld, QStringLiteral("iataCode"));
    bindField(icaoCodeFld, QStringLiteral("icaoCode"));
    bindField(formerIataCodeFld, QStringLiteral("formerIataCode"));
    bindField(ticketCodeFld, QStringLiteral("ticketCode"));
    bindField(boeingCodeFld, QStringLiteral("boeingCode"));
    bindField(callSignFld, QStringLiteral("callSign"));
    bindField(airlineRemarksFld, QStringLiteral("airlineRemarks"));
    // Runs the ticket code length check each time the field loses focus.
    onLostFocus(ticketCodeFld, [this] { ticketCodeFld_LostFocus(); });

    connect(addRec, &QPushButton::clicked, this, &airlineWindow::addRec_Action);
    connect(saveRec, &QPushButton::clicked, this, &airlineWindow::saveRec_Action);
    connect(deleteRec, &QPushButton::clicked, this, &airlineWindow::deleteRec_Action);

    // The tab order follows the form row by row, left then right: name; IATA code then call sign
    // at y 42; ICAO code then ticket code at y 70; Boeing code then former IATA code at y 98;
    // remarks.
    setTabOrder(doLookupAirline, airlineNameFld);
    setTabOrder(airlineNameFld, iataCodeFld);
    setTabOrder(iataCodeFld, callSignFld);
    setTabOrder(callSignFld, icaoCodeFld);
    setTabOrder(icaoCodeFld, ticketCodeFld);
    setTabOrder(ticketCodeFld, boeingCodeFld);
    setTabOrder(boeingCodeFld, formerIataCodeFld);
    setTabOrder(formerIataCodeFld, airlineRemarksFld);
    open();
}

// Deselects the list before dropping the record; if that fires the change handler, it returns at
// once because the index is -1.
void airlineWindow::clearFields()
{
    clearFieldTexts();
    AirlineListbox->setListIndex(-1);
    forgetRecord();
    setEditState(EditState::NoRecord);
}

// Add, Save and Delete follow whether a record is loaded.
void airlineWindow::setButtonsByRecord()
{
    setEditState(hasRecord() ? EditState::Record : EditState::NoRecord);
}

// A negative index means no selection and changes nothing. A failed load clears the editor, and
// the buttons are then set from hasRecord.
void airlineWindow::AirlineListbox_Change()
{
    const int row = AirlineListbox->listIndex();
    if (row < 0)
        return;
    if (loadRecord(AirlineListbox->rowKey(row)))
        showRecord();
    else
        clearFields();
    setButtonsByRecord();
}

// clearFields leaves NoRecord, so NewRecord is set after it.
void airlineWindow::addRec_Action()
{
    clearFields();
    setEditState(EditState::NewRecord);
    airlineNameFld->setFocus();
}

// The typed airline name is used whether the record is added or changed.
QString airlineWindow::savedName(bool) const
{
    return airlineNameFld->text();
}

// A change keeps the base's question; an addition names the airline as typed in the name field.
QPair<QString, QString> airlineWindow::saveQuestion(bool adding) const
{
    if (!adding)
        return CodeWindow::saveQuestion(adding);
    return {QStringLiteral("Do you wish to add \n\n'") + airlineNameFld->text() + QStringLiteral("' in the database? "),
            QStringLiteral("Cancel this action if you are not trying to add a new airline.")};
}

// An empty airline name field counts as no key, and the message asks for an airline to be
// selected.
void airlineWindow::deleteRec_Action()
{
    Deletion d;
    d.keyEmpty = airlineNameFld->text().isEmpty();
    d.emptyMessage = QStringLiteral("You must select an airline in order to delete the record.");
    d.stored = hasRecord();
    // The question names the record deleted as stored, whatever was typed over it.
    d.question =
        QStringLiteral("Are you sure you want to delete '") + recordText("airlineName") + QStringLiteral("' from the database? ");
    d.deleted = [this] {
        clearFields();
        pushLookup();
    };
    // The flag passed in is not used; the buttons follow hasRecord.
    d.afterwards = [this](bool) { setButtonsByRecord(); };
    deleteRecord(d);
}

// Accepts an empty field or one of exactly three characters; "12" gives length 2 and the message.
// It only warns: the text and the focus are left as they are.
void airlineWindow::ticketCodeFld_LostFocus()
{
    const qsizetype length = ticketCodeFld->text().size();
    if (length != 0 && length != 3)
        message(QStringLiteral("Ticketing codes are three characters long."));
}
