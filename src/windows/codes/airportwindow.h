/*
 * Declares the airport code window on the shared CodeWindow frame. The frame's look-up button,
 * result list and Add/Save/Delete buttons are reached under this window's own names, the editor
 * fields are its own, and the frame's hooks for selection change, clearing, checking, save
 * messages and after-save are overridden to drive them.
 */
#pragma once

#include "windows/codes/codewindow.h"

class FormattedEdit;
class QFrame;

// The airport codes: look-up, record count and the editor of one airport.
class airportWindow : public CodeWindow
{
    Q_OBJECT

public:
    airportWindow();

    static CodeWindowDescription describe();

    // These are references to the frame's pointer members, not separate widgets, so they read
    // whatever the CodeWindow constructor stored there.
    QPushButton *&doLookup = lookupButton;
    ListBox *&cityLookupResults = resultList;
    QPushButton *&addRec = addButton;
    QPushButton *&saveRec = saveButton;
    QPushButton *&deleteRec = deleteButton;
    QLabel *recCount = nullptr;
    QLabel *StaticText2 = nullptr;
    QLineEdit *airportCodeFld = nullptr;
    QLineEdit *airportNameFld = nullptr;
    QLineEdit *cityNameFld = nullptr;
    FormattedEdit *latitudeFld = nullptr;
    FormattedEdit *longitudeFld = nullptr;
    QLineEdit *GMToffsetFld = nullptr;
    QFrame *Line1 = nullptr;

    void clearFields();

public slots:
    void addRec_Action();
    void saveRec_Action() { saveRecord(); }
    void deleteRec_Action();
    void airportCodeFld_LostFocus();
    void cityLookupResults_Change();

protected:
    void afterLookup() override;
    void selectionChanged() override { cityLookupResults_Change(); }
    void clearEditor() override { clearFields(); }
    bool checkEditor() override;
    QString saveFailureMessage(bool adding, const QString &error, bool commitFailed) const override;
    void saved(bool adding) override;

private:
    bool checkCoordinate(FormattedEdit *field, const QString &name);
};
