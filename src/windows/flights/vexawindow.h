#pragma once

#include "controls/multilinefield.h"
#include "data/common/changenotice.h"
#include "data/common/flightfcns.h"
#include "data/common/loadedrecord.h"
#include "data/flights/flightlisting.h"
#include "data/flights/flightstatements.h"

#include <QMainWindow>
#include <QString>

#include <optional>

class AnchoredPlacement;
class FormattedEdit;
class ListBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TimeField;
class QDate;

// The main window: the flight list with its category filter, and the form of one flight.
// Its members are spread over several files by concern: the layout, the list, the form,
// saving and finding.
class VexaWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit VexaWindow(QWidget *parent = nullptr);
    ~VexaWindow() override;
    // Registers the fields that take a code picked in a code window (airline, airports, aircraft,
    // class, category).
    static void registerPickTargets();
    // Opens the flight window, or brings the open one to the front.
    static void bringForward();

    // The flight shown in the form as it was loaded; empty when the form holds no stored flight.
    const LoadedRecord &shownFlight() const { return m_shown; }
    // The order of every listing: newest first until a heading is pressed, then that heading's.
    const FlightListing::Order &listOrder() const { return m_order; }

    void getSelectedFlight();
    void clearFields();
    // Row of the category among the rows of Category before its separator and "Edit...", or -1.
    int setCategory(const QString &name) const;
    // Refill the category popup ("Edit..." last) and the category filter ("All" first), and the
    // class list, from their tables; no change handler runs and the flight shown stays as it is.
    // A form with no category chosen keeps having none, unless chooseDefault (then as
    // chooseDefaultCategory).
    void FillCatPoplist(bool chooseDefault = false);
    void FillClassPoplist();

    // The controls, named as their objectName; other windows read and write some of them.
    QTabWidget *TabPanel1 = nullptr;
    ListBox *CatList = nullptr;
    QFrame *Line1 = nullptr;
    ListBox *queryListing = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLabel *StaticText5 = nullptr;
    QLabel *StaticText6 = nullptr;
    QLabel *StaticText7 = nullptr;
    QLabel *StaticText8 = nullptr;
    QLabel *StaticText9 = nullptr;
    QLabel *StaticText10 = nullptr;
    QLabel *StaticText11 = nullptr;
    QLineEdit *fltDate = nullptr;
    QLineEdit *fltAirline = nullptr;
    QLineEdit *fltNum = nullptr;
    QLineEdit *FromCity = nullptr;
    QLineEdit *ToCity = nullptr;
    QLineEdit *AircraftType = nullptr;
    QLineEdit *aircraftRegNum = nullptr;
    QComboBox *fltClass = nullptr;
    QLineEdit *fltSeat = nullptr;
    MultiLineField *Remarks = nullptr;
    FormattedEdit *ffMiles = nullptr;
    QPushButton *AddRec = nullptr;
    QPushButton *DeleteRec = nullptr;
    QPushButton *doFind = nullptr;
    QLabel *StaticText13 = nullptr;
    QLabel *StaticText15 = nullptr;
    QComboBox *Category = nullptr;
    QLabel *StaticText16 = nullptr;
    FormattedEdit *fltMiles = nullptr;
    QPushButton *FindAll = nullptr;
    QLineEdit *statusMsg = nullptr;
    QPushButton *SaveRec = nullptr;
    QLabel *fromCityLong = nullptr;
    QLabel *toCityLong = nullptr;
    QLabel *fltKm = nullptr;
    QLabel *StaticText14 = nullptr;
    QLabel *StaticText17 = nullptr;
    QLabel *StaticText18 = nullptr;
    QLabel *fromAirport = nullptr;
    QLabel *toAirport = nullptr;
    QLabel *aircraftTypeDescrip = nullptr;
    QPushButton *findRecs = nullptr;
    TimeField *fromScheduled = nullptr;
    TimeField *fromActual = nullptr;
    TimeField *toScheduled = nullptr;
    TimeField *toActual = nullptr;
    QTimer *t = nullptr;
    QLabel *ffMilesLabel = nullptr;
    QLineEdit *schDTime = nullptr;
    QLabel *StaticText19 = nullptr;
    QLineEdit *actualDTime = nullptr;
    QLineEdit *GMToffsetF = nullptr;
    QLineEdit *GMToffsetT = nullptr;
    QLabel *fltairlineLong = nullptr;
    QLineEdit *toDate = nullptr;
    QLabel *StaticText20 = nullptr;
    QPushButton *showRoute = nullptr;
    QPushButton *Cancel = nullptr;

public slots:
    void Event_Open();
    // The change notice: flights replaced or renumbered elsewhere are listed again.
    void listFlightsAgain();
    // The lists that offer the table's codes (the category popup and filter, or the class list)
    // are filled again: on the change notice, and when the code window asks.
    void refillCodeLists(CodeTable table);
    // The change notice for a code table: its lists are filled again, and the names and distance
    // shown beside the form's codes are looked up again, since a code window may have added,
    // renamed, moved or deleted them.
    void codesChanged(CodeTable table);
    // The category window's default: a form that shows no stored flight and has no category
    // chosen takes "Business" (letter case aside; none while no such category is listed).
    void chooseDefaultCategory();
    // Each time field takes the clock format and shows its time again on it, so that a time shown
    // on one clock is never read back on the other.
    void showTimesIn(const QString &format);
    void Event_EnableMenuItems();
    // What the user is told when the flight typed over was changed or removed elsewhere.
    static QString typedFlightGoneMessage();

    // Window-level handlers of the menu items the window serves.
    void FileNewFlight_Action();
    void EditDeleteFlight_Action();
    void FlightNextFlight_Action();
    void FlightPreviousFlight_Action();

    // Buttons.
    void FindAll_Action();
    void AddRec_Action();
    void SaveRec_Action();
    void DeleteRec_Action();
    void Cancel_Action();
    void findRecs_Action();
    void doFind_Action();
    void showRoute_Action();

    // The flight list and the category filter.
    void CatList_Change();
    void CatList_HeaderPressed(int column);
    void CatList_LostFocus();
    void queryListing_HeaderPressed(int column, bool shift);
    void queryListing_Change();
    // Ctrl+] and Ctrl+[ step through the flights; true when the key was one of them.
    bool queryListing_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The form.
    void Category_Change();
    void fltMiles_TextChange();
    void fltDate_GotFocus();
    void fltDate_KeyDown(int key);
    void fltDate_LostFocus();
    void toDate_GotFocus();
    void toDate_KeyDown(int key);
    void toDate_LostFocus();
    void fltAirline_TextChange();
    void FromCity_TextChange();
    void ToCity_TextChange();
    void AircraftType_TextChange();
    void fltClass_MouseEnter();

    // Contextual look-ups in the code windows: a contextual press offers a one-item menu; the
    // result tells whether the press was handled (false passes it on to the field).
    bool fltAirline_MouseDown(const QPoint &globalPos, bool contextual);
    bool FromCity_MouseDown(const QPoint &globalPos, bool contextual);
    bool ToCity_MouseDown(const QPoint &globalPos, bool contextual);
    bool AircraftType_MouseDown(const QPoint &globalPos, bool contextual);
    bool fltClass_MouseDown(const QPoint &globalPos, bool contextual);

    // The status line: each change starts the 6-second timer, whose tick empties the line.
    void statusMsg_TextChange();
    void t_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A closed window hears no notice nor request any more: it lists nothing again while its
    // deletion waits (for long work under way, say).
    void closeEvent(QCloseEvent *event) override;

private:
    // The row of the default category "Business" in the category popup, or -1.
    int defaultCategoryRow() const;
    // Find All, selecting again the row position given (when it is not the first and still exists).
    void findAllAt(int position);
    // Lists every flight again in the current order and shows the flight with that rowid,
    // selected; with none (0, or no longer listed) no row is selected and the form is emptied.
    // Either way the window is out of adding and finding, with the buttons of what it shows.
    void listAllShowing(qint64 rowid);
    // Lists every flight again with no row selected, running no change handler: the form stays
    // as it is (a new flight or search values being typed keep their values).
    void relistQuietly();
    // Fills the flight list with the flights asked for, shows the number of matching flights in
    // the status line and selects the first row.
    void listFlights(const FlightListing::Request &request);
    // The shown flight's rowid now, found by what it held when loaded (it may have been
    // renumbered); 0 when no stored flight holds that any more.
    qint64 findShownAgain() const;
    // True when the form no longer shows the stored flight as it was loaded: the user typed over it.
    bool shownFlightEdited() const;
    // Flights replaced while the user was typing over the shown flight: the typing stays, and the
    // flight is found again so that Save writes to it; when it is gone the user is told and the
    // typed values become a new flight being added.
    void keepTypedFlight();
    // Adding: the list and every button but Save and Cancel disabled, Save the default button.
    void enterAdding();
    // After an UPDATE or DELETE that found the shown flight changed or removed elsewhere: says so
    // and shows the flights as they are stored.
    void shownFlightGone();
    // The buttons once the form shows a stored flight or nothing, outside adding and finding.
    void showBrowsingButtons();
    // The names and the distance of the loaded flight's codes: a code of another length than the
    // look-ups take shows no names.
    void showLoadedNames();
    void buildLayout();
    void connectHandlers();
    void connectLookups();
    void airportLookup(QLineEdit *field);
    void showTabPage(int page);
    void airportChanged(QLineEdit *field, QLineEdit *other, QLabel *cityLabel, QLabel *airportLabel);
    // The names stored for the codes the fields hold, into the labels beside them.
    void showAirlineName();
    void showAirportNames(QLineEdit *field, QLabel *cityLabel, QLabel *airportLabel);
    void showAircraftType();
    // Upper-cases a code field in place; true when it did, which has run the field's handler again.
    static bool upperCaseInPlace(QLineEdit *field);
    // The great-circle miles between the two airports of the form, into fltMiles.
    void showDistance();
    // Statute miles between two airports, from positions kept until the airports change.
    double airMiles(const QString &from, const QString &to);
    // The form's values as Save and Do Find read them.
    FlightStatements::FlightForm readForm() const;
    // The form's control that shows a column of the flight.
    QWidget *formControl(FlightColumns::Column column) const;
    // Shows why the form cannot be saved or searched and focuses that field.
    void refuse(const FlightStatements::Refusal &refusal);
    // A time control holding hours without minutes or minutes without hours, which would store
    // or search for no time: which one, named as the form labels it.
    std::optional<FlightStatements::Refusal> checkTimes() const;
    void saveNewFlight(const FlightStatements::FlightForm &form, const QDate &today);
    void saveChangedFlight(FlightStatements::FlightForm form, const QDate &today);
    // True while a new flight is being typed: the flight list is disabled then.
    bool adding() const;
    // True between Find... and a Do Find that ran: the form holds search values.
    bool finding() const;
    // Fills an empty arrival date with the departure date, outside finding.
    void copyDepartureToArrival();

    // After a listing that failed part-way: lists again what the list held, with that row
    // selected and the list scrolled there.
    void restoreListing(int selected, int scrolled);

    FlightListing::Order m_order = FlightListing::newestFirst();
    // The last listing that filled the list, run again when a later one fails part-way.
    std::optional<FlightListing::Request> m_listed;
    // The listings started: a listing that lets the windows paint stops once a later one started.
    int m_listings = 0;
    // Every flight in the list's order, read while the window is built, until the first listing.
    std::optional<FlightListing::ReadAhead> m_readAhead;
    // The stored flight shown in the form, as loaded; Save and Delete change it only while the
    // row still holds it.
    LoadedRecord m_shown;
    // The form as it showed that flight when loaded (empty with none shown).
    FlightStatements::FlightForm m_loadedForm;
    std::optional<FlightFcns::AirportPositions> m_airports; // read at the first distance
    AnchoredPlacement *m_placement = nullptr;
    QList<QList<QWidget *>> m_tabPages;
    // The category the popup held before "Edit..." was chosen.
    QString m_categoryBeforeEdit;
};
