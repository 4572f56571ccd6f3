/*
 * Declares the aircraft window, a CodeWindow whose look-up row, result list and three buttons come
 * from describe(), while its constructor adds the four editor fields. The reference members give
 * the base's look-up button, list and buttons the names the slots use, and the two overrides send
 * selection changes and editor clears to aircraftListbox_Change and clearFields.
 */
#pragma once

#include "controls/multilinefield.h"
#include "windows/codes/codewindow.h"

class QFrame;

// The aircraft types: look-up with its heading re-sort, and the editor of one type.
class aircraftWindow : public CodeWindow
{
    Q_OBJECT

public:
    aircraftWindow();

    static CodeWindowDescription describe();

    // Each reference is bound to a base pointer after the base is built, so it always reads
    // whatever pointer the base holds.
    QPushButton *&doLookupAircraft = lookupButton;
    ListBox *&aircraftListbox = resultList;
    QPushButton *&addRec = addButton;
    QPushButton *&saveRec = saveButton;
    QPushButton *&deleteRec = deleteButton;
    QLineEdit *aircraftTypeFld = nullptr;
    QLineEdit *iataAircraftCodeFld = nullptr;
    QLineEdit *icaoAircraftCodeFld = nullptr;
    MultiLineField *aircraftRemarksFld = nullptr;
    QFrame *Line1 = nullptr;

    void clearFields();

public slots:
    void addRec_Action();
    void saveRec_Action() { saveRecord(); }
    void deleteRec_Action();
    void aircraftListbox_Change();

protected:
    void selectionChanged() override { aircraftListbox_Change(); }
    void clearEditor() override { clearFields(); }
    QPair<QString, QString> saveQuestion(bool adding) const override;
    void saved(bool adding) override;
};
