/*
 * Declares the airline code window on top of CodeWindow. Its reference members give the base's
 * look-up button, result list and record buttons this window's own names, and selectionChanged
 * sends the base's list selection to AirlineListbox_Change.
 */
#pragma once

#include "codes/codewindow.h"

class FormattedEdit;
class QFrame;
class QPlainTextEdit;

// The airline codes: look-up and the editor of one airline.
class airlineWindow : public CodeWindow
{
    Q_OBJECT

public:
    airlineWindow();

    static CodeWindowDescription describe();

    // rowid of the airline in the editor; "-1" when none is loaded.
    QString selectedRowID = QStringLiteral("-1");

    // Each alias is a reference to the base's pointer member, so it sees whatever the base stores
    // there, also when that pointer is set after this member is bound.
    QPushButton *&doLookupAirline = lookupButton;
    ListBox *&AirlineListbox = resultList;
    QPushButton *&addRec = addButton;
    QPushButton *&saveRec = saveButton;
    QPushButton *&deleteRec = deleteButton;
    QLineEdit *airlineNameFld = nullptr;
    QLineEdit *iataCodeFld = nullptr;
    QLineEdit *icaoCodeFld = nullptr;
    QLineEdit *boeingCodeFld = nullptr;
    QLineEdit *callSignFld = nullptr;
    FormattedEdit *ticketCodeFld = nullptr;
    QLineEdit *formerIataCodeFld = nullptr;
    QPlainTextEdit *airlineRemarksFld = nullptr;
    QFrame *Line1 = nullptr;

    void clearFields();

public slots:
    void addRec_Action();
    void saveRec_Action();
    void deleteRec_Action();
    void ticketCodeFld_LostFocus();
    void AirlineListbox_Change();

protected:
    void selectionChanged() override { AirlineListbox_Change(); }

private:
    bool hasRecord() const { return selectedRowID != QLatin1String("-1"); }
    void setButtonsByRecord();
    bool write(bool adding);
};
