/*
 * Declares the airline window, a CodeWindow set up by describe() whose constructor adds eight
 * editor controls, one of them a FormattedEdit for the ticket code. A saved airline is named by
 * the typed airline name and leaves the editor empty, and setButtonsByRecord ties the buttons to
 * whether a record is loaded.
 */
#pragma once

#include "controls/multilinefield.h"
#include "windows/codes/codewindow.h"

class FormattedEdit;
class QFrame;

// The airline codes: look-up and the editor of one airline.
class airlineWindow : public CodeWindow
{
    Q_OBJECT

public:
    airlineWindow();

    static CodeWindowDescription describe();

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
    MultiLineField *airlineRemarksFld = nullptr;
    QFrame *Line1 = nullptr;

    // Also deselects the list, unlike the aircraft window's clearFields.
    void clearFields();

public slots:
    void addRec_Action();
    void saveRec_Action() { saveRecord(); }
    void deleteRec_Action();
    void ticketCodeFld_LostFocus();
    void AirlineListbox_Change();

protected:
    void selectionChanged() override { AirlineListbox_Change(); }
    void clearEditor() override { clearFields(); }
    QPair<QString, QString> saveQuestion(bool adding) const override;
    // An airline is named by its name.
    QString savedName(bool adding) const override;
    // A saved airline leaves the editor empty.
    void saved(bool) override { clearFields(); }

private:
    // Shared by the list handler and the delete's afterwards step.
    void setButtonsByRecord();
};
