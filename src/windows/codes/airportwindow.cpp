// The airport window: its look-up with the record count, and the editor of one airport.

#include "windows/codes/airportwindow.h"

#include "base/valstr.h"
#include "controls/anchoredplacement.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "windows/general/appservices.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the description for CodeWindow: the look-up with its error texts, the list of code, city
// and airport name, the buttons, and when the look-up runs.
CodeWindowDescription airportWindow::describe()
{
    CodeWindowDescription d;
    d.name = QStringLiteral("airportWindow");
    d.title = QStringLiteral("Airports");
    d.table = CodeTable::Airports;
    d.size = QSize(640, 400);
    d.minimumSize = QSize(640, 400);
    d.maximumSize = QSize(32000, 32000);
    d.lookupItemRect = QRect(20, 15, 133, 20);
    d.lookupConditionRect = QRect(162, 15, 115, 20);
    d.lookupValueRect = QRect(20, 46, 170, 22);
    d.lookupButtonName = QStringLiteral("doLookup");
    d.lookupButtonRect = QRect(203, 46, 74, 20);
    d.sortLabelRect = QRect(20, 90, 79, 20);
    d.sortFieldRect = QRect(111, 90, 135, 20);
    d.lookupConditionTag = QStringLiteral("lookup condition");
    d.lookupButtonTag = QStringLiteral("Perform search you specified. Blank search field yields all records");
    d.sortFieldTag = QStringLiteral("Sort the list by this item");
    d.lookup.lookupItems = {{QStringLiteral("Airport Code"), QStringLiteral("AirportCode")},
                            {QStringLiteral("City Name"), QStringLiteral("CityName")},
                            {QStringLiteral("Airport Name"), QStringLiteral("AirportName")}};
    d.lookup.sortItems = d.lookup.lookupItems;
    d.lookup.sortError = QStringLiteral("Sort field popup undefined. Programming error value: ");
    d.lookup.conditionError = QStringLiteral("Lookup condition popup value unhandled. Programming error value: ");
    d.picture = QStringLiteral(":/pictures/airport.png");
    d.canvasRect = QRect(20, 130, 100, 80);
    d.listName = QStringLiteral("cityLookupResults");
    d.listRect = QRect(20, 225, 600, 155);
    d.headings = {QStringLiteral("Code"), QStringLiteral("City Name"), QStringLiteral("Airport Name")};
    d.fields = {QStringLiteral("airportCode"), QStringLiteral("cityName"), QStringLiteral("airportName")};
    // Four width entries for three headings: a fixed 80 for the code, then starred shares.
    d.widths = QStringLiteral("80,4*,6*,0");
    d.rowHeight = 0;
    d.listTag = QStringLiteral("Airports in the airports table or those matching your search criteria");
    d.codeColumn = 0;
    d.headingSortColumns = {QStringLiteral("airportCode"), QStringLiteral("cityName"), QStringLiteral("airportName")};
    d.buttonNames = {QStringLiteral("addRec"), QStringLiteral("saveRec"), QStringLiteral("deleteRec")};
    // Add, Save and Delete at x 309, 370 and 432, each 55 wide, leaving gaps of 6 and 7 px.
    d.buttonRects = {QRect(309, 190, 55, 20), QRect(370, 190, 55, 20), QRect(432, 190, 55, 20)};
    d.buttonTags = {QStringLiteral("Erase fields to add a new record"), QStringLiteral("Save the record"),
                    QStringLiteral("Delete the record")};
    // The list is run at every activation while no code is asked for; Save and Delete start
    // disabled, and later activations leave the editor alone.
    d.lookupAtOpen = CodeWindowDescription::Run::Never;
    d.lookupAtActivation = CodeWindowDescription::Run::WhenCallerEmpty;
    d.disableSaveDeleteAtOpen = true;
    d.focusAfterLookup = false;
    d.recordWord = QStringLiteral("airport");
    d.nameWords = QStringLiteral("airport code");
    // Six pick keys: the from and to city keys, their map forms, and the two ...CitiesQ keys.
    d.servedKeys = {PickKey::FromCity,  PickKey::MapFromCity, PickKey::ToCity,
                    PickKey::MapToCity, PickKey::FromCitiesQ, PickKey::ToCitiesQ};
    return d;
}

// The longitude label is made first and kept as StaticText2. The coordinate fields are built by
// the lambda and copy the airport name field's font, so they come after it. The GMT offset label
// and field are made hidden and disabled, but the field is still bound to its column. The record
// count label follows, then the bindings, wiring, tab order and open().
airportWindow::airportWindow() : CodeWindow(describe())
{
    StaticText2 = addLabel("StaticText2", QRect(298, 131, 74, 20), QStringLiteral("Longitude"));
    airportCodeFld = addField("airportCodeFld", QRect(378, 16, 40, 20), QStringLiteral("IATA Airport Code"));
    airportNameFld = addField("airportNameFld", QRect(378, 44, 242, 20), QStringLiteral("Name of the airport"));
    cityNameFld = addField("cityNameFld", QRect(378, 73, 242, 20),
                           QStringLiteral("Name of the city where the airport is located, or where the airport serves."));
    // Both coordinate fields are made alike: right-aligned FormattedEdits with the same display
    // format, 120 wide at x 378, differing only in name, row and tip.
    auto coordinate = [this](const char *name, int top, const QString &tag) {
        auto *field = new FormattedEdit(content());
        field->setObjectName(QString::fromLatin1(name));
        field->setToolTip(tag);
        field->setFont(airportNameFld->font());
        field->setAlignment(Qt::AlignRight);
        field->setDisplayFormat(QStringLiteral("-##0.0#######"));
        placement()->place(field, QRect(378, top, 120, 20));
        return field;
    };
    latitudeFld = coordinate("latitudeFld", 102, QStringLiteral("Latitude of the airport (decimal degrees)"));
    longitudeFld = coordinate("longitudeFld", 131, QStringLiteral("Longitude of the airport (decimal degrees)"));
    Line1 = addSeparator("Line1", QRect(291, 17, 1, 194), false);
    addLabel("StaticText3", QRect(298, 73, 74, 20), QStringLiteral("City Name"));
    addLabel("StaticText4", QRect(298, 16, 74, 20), QStringLiteral("Airport Code"));
    addLabel("StaticText5", QRect(298, 44, 74, 20), QStringLiteral("Airport Name"));
    addLabel("StaticText6", QRect(298, 102, 74, 20), QStringLiteral("Latitude"));
    QLabel *offsetLabel = addLabel("StaticText7", QRect(298, 160, 74, 20), QStringLiteral("GMT offset"));
    offsetLabel->hide();
    offsetLabel->setEnabled(false);
    GMToffsetFld = addField("GMToffsetFld", QRect(378, 160, 47, 20), QStringLiteral("GMT offset of the airport"));
    GMToffsetFld->setAlignment(Qt::AlignRight);
    GMToffsetFld->hide();
    GMToffsetFld->setEnabled(false);

    // Starts empty and is filled by afterLookup; it is placed a second time with the Right and
    // Bottom anchors and uses a 9 px font to fit its 11 px height.
    recCount = addLabel("recCount", QRect(478, 384, 142, 11), QString());
    QFont small = recCount->font();
    small.setPixelSize(9);
    recCount->setFont(small);
    placement()->place(recCount, QRect(478, 384, 142, 11), AnchoredPlacement::Right | AnchoredPlacement::Bottom);

    bindField(airportCodeFld, QStringLiteral("airportCode"),
              QStringLiteral("Airport Code must have a value in order to save the record."));
    bindField(airportNameFld, QStringLiteral("airportName"),
              QStringLiteral("Airport name must have a value in order to save the record."));
    bindField(cityNameFld, QStringLiteral("cityName"),
              QStringLiteral("City name must have a value in order to save the record."));
    bindField(latitudeFld, QStringLiteral("latitude"));
    bindField(longitudeFld, QStringLiteral("longitude"));
    bindField(GMToffsetFld, QStringLiteral("GMToffset"));

    connect(addRec, &QPushButton::clicked, this, &airportWindow::addRec_Action);
    connect(saveRec, &QPushButton::clicked, this, &airportWindow::saveRec_Action);
    connect(deleteRec, &QPushButton::clicked, this, &airportWindow::deleteRec_Action);

    // The editor comes after the look-up row in the tab order, the list last.
    setTabOrder(doLookup, airportCodeFld);
    setTabOrder(airportCodeFld, airportNameFld);
    setTabOrder(airportNameFld, cityNameFld);
    setTabOrder(cityNameFld, latitudeFld);
    setTabOrder(latitudeFld, longitudeFld);
    open();
}

// Writes the list's row count through the pattern #,###,##0, followed by " records found".
void airportWindow::afterLookup()
{
    recCount->setText(Format(cityLookupResults->listCount(), QStringLiteral("#,###,##0")) + QStringLiteral(" records found"));
}

// Unlike the other code windows, this leaves the edit state alone; each caller sets the buttons
// itself.
void airportWindow::clearFields()
{
    clearFieldTexts();
    forgetRecord();
}

// A row whose key no longer loads is reported with its RowID and clears the editor. Either way,
// Save and Delete are enabled only while a record is held.
void airportWindow::cityLookupResults_Change()
{
    const int row = cityLookupResults->listIndex();
    if (row < 0)
        return;
    const qint64 key = cityLookupResults->rowKey(row);
    if (loadRecord(key)) {
        showRecord();
    } else {
        message(QStringLiteral("The selected airport is not in the database. Please report this error to the developer.")
                + QStringLiteral("\nRowID = ") + QString::number(key));
        clearFields();
    }
    saveRec->setEnabled(hasRecord());
    deleteRec->setEnabled(hasRecord());
}

// The buttons are set directly: only Save is left enabled, for the new airport.
void airportWindow::addRec_Action()
{
    clearFields();
    addRec->setEnabled(false);
    saveRec->setEnabled(true);
    deleteRec->setEnabled(false);
    airportCodeFld->setFocus();
}

// Accepts an empty field, or text that storedValue turns into a Double for the field's bound
// column; otherwise it warns and puts the focus back. columnOf is dereferenced, so the field must
// be bound first, as both coordinate fields are.
bool airportWindow::checkCoordinate(FormattedEdit *field, const QString &name)
{
    if (field->text().isEmpty() || storedValue(*columnOf(field), field->text()).typeId() == QMetaType::Double)
        return true;
    message(name + QStringLiteral(" must be a number."));
    field->setFocus();
    return false;
}

// Latitude is checked before longitude, so a bad latitude stops the check there. A missing
// coordinate only brings a recommendation and the focus on latitude; the result stays true and the
// save goes on.
bool airportWindow::checkEditor()
{
    if (!checkCoordinate(latitudeFld, QStringLiteral("Latitude")) || !checkCoordinate(longitudeFld, QStringLiteral("Longitude")))
        return false;
    if (latitudeFld->text().isEmpty() || longitudeFld->text().isEmpty()) {
        message(QStringLiteral("It is highly recommendable that you add the decimal values for latitude and longitude. "
                               "If you don't, distances cannot be calculated for this airport. Please consult an "
                               "almanac or the internet."));
        latitudeFld->setFocus();
    }
    return true;
}

QString airportWindow::saveFailureMessage(bool adding, const QString &error, bool commitFailed) const
{
    // A new airport's failure names its code.
    if (!adding)
        return error;
    // For an added code XYZ whose commit failed this gives "Error. 'XYZ' commit failed." and the
    // database error on the next line.
    return QStringLiteral("Error. '") + airportCodeFld->text()
           + (commitFailed ? QStringLiteral("' commit failed.\n") : QStringLiteral("' not added to the airports database.\n"))
           + error;
}

// Add and Save are enabled after every save, new or changed.
void airportWindow::saved(bool adding)
{
    Q_UNUSED(adding)
    addRec->setEnabled(true);
    saveRec->setEnabled(true);
    // A row added is held as a stored one.
    deleteRec->setEnabled(hasRecord() && !airportCodeFld->text().isEmpty());
}

// An empty airport code field counts as no key.
void airportWindow::deleteRec_Action()
{
    Deletion d;
    d.keyEmpty = airportCodeFld->text().isEmpty();
    d.emptyMessage = QStringLiteral("The Airport Code field must have a value in order to delete the record.");
    d.stored = hasRecord();
    // The question names the record deleted as stored, whatever was typed over it.
    d.question = QStringLiteral("Are you sure you want to delete airport '") + recordText("airportName")
                 + QStringLiteral("' with code '") + recordText("airportCode") + QStringLiteral("' from the database? ");
    // A failed write leaves the loaded record as it was: the message names its row.
    d.failureMessage = [this](const QString &error) {
        // With no record held, the RowID shown is 0.
        return error + QStringLiteral("\nRowID = ") + QString::number(record() ? record()->rowid() : 0);
    };
    // The look-up value is cleared before the look-up is pushed, so the list is rebuilt without
    // the search text.
    d.deleted = [this] {
        clearFields();
        lookupValue->clear();
        pushLookup();
    };
    // Delete and Save stay enabled only while the code field holds text and a record is loaded.
    d.afterwards = [this](bool) {
        const bool hasCode = !airportCodeFld->text().isEmpty() && hasRecord();
        deleteRec->setEnabled(hasCode);
        saveRec->setEnabled(hasCode);
    };
    deleteRecord(d);
}

// Hands the airport code field to codeFieldLeft.
void airportWindow::airportCodeFld_LostFocus()
{
    codeFieldLeft(airportCodeFld);
}
