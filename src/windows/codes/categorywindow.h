#pragma once

#include "windows/codes/codewindow.h"

class QFrame;

// The flight categories: look-up, the editor of one category, and the pick-back into the flight
// window's category popup.
class categoryWindow : public CodeWindow
{
    Q_OBJECT

public:
    categoryWindow();

    static CodeWindowDescription describe();

    QPushButton *&doLookup = lookupButton;
    ListBox *&catListbox = resultList;
    QPushButton *&AddRec = addButton;
    QPushButton *&SaveRec = saveButton;
    QPushButton *&DeleteRec = deleteButton;
    QFrame *Separator1 = nullptr;
    QLineEdit *categoryFld = nullptr;
    QLineEdit *categoryNameFld = nullptr;
    QLabel *StaticText4 = nullptr;

    void clearFields();
    // Refills the flight window's category popup and category filter, and has a form with no
    // category chosen take the default one.
    void FillCatPoplist();

public slots:
    void AddRec_Action();
    // A stored category keeps its code: only its name changes. The write refills the flight
    // window's category lists (through the change notice), and the default category is chosen.
    void SaveRec_Action() { saveRecord(); }
    void DeleteRec_Action();
    void catListbox_Change();

protected:
    void afterLookup() override;
    void selectionChanged() override { catListbox_Change(); }
    void clearEditor() override { clearFields(); }
    void saved(bool adding) override;

private:
    void setButtonsByCode();
    // After a committed write, whose notice has refilled the lists: the default category for a
    // form that has none chosen.
    static void chooseDefaultCategory();
};
