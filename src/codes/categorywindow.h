#pragma once

#include "codes/codewindow.h"

class QFrame;

// The flight categories: look-up, the editor of one category, and the pick-back into the flight
// window's category popup.
class categoryWindow : public CodeWindow
{
    Q_OBJECT

public:
    categoryWindow();

    static CodeWindowDescription describe();

    // rowid of the category in the editor; "-1" when none is loaded.
    QString selectedRowID = QStringLiteral("-1");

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
    // Refills the flight window's category popup and category filter.
    static void FillCatPoplist();

public slots:
    void AddRec_Action();
    void SaveRec_Action();
    void DeleteRec_Action();
    void catListbox_Change();

protected:
    void afterLookup() override;
    void selectionChanged() override { catListbox_Change(); }

private:
    bool hasRecord() const { return selectedRowID != QLatin1String("-1"); }
    void setButtonsByCode();
};
