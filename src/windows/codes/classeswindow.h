#pragma once

#include "controls/multilinefield.h"
#include "windows/codes/codewindow.h"

class QFrame;

// The classes of service (or fare bases): look-up and the editor of one class. A change or a
// deletion acts on every row stored with the class's code.
class classesWindow : public CodeWindow
{
    Q_OBJECT

public:
    classesWindow();

    static CodeWindowDescription describe();

    // The list row selected at the last selection change; -1 when it removed the selection.
    int clickedRow = 0;

    QPushButton *&doLookup = lookupButton;
    ListBox *&classListbox = resultList;
    QPushButton *&AddRec = addButton;
    QPushButton *&SaveRec = saveButton;
    QPushButton *&DeleteRec = deleteButton;
    QFrame *Separator1 = nullptr;
    QLineEdit *classCodeFld = nullptr;
    MultiLineField *classNameFld = nullptr;
    MultiLineField *classRemarksfld = nullptr;

    void clearFields();
    // Save goes by the code typed: a class stored with it is changed (every row with that code,
    // the loaded one first, so that a class changed or removed elsewhere stops the write), else the
    // class is added. The write refills the flight window's class list.
    void AddOrUpdateRec() { saveRecord(); }
    QString typedRecordGoneMessage() const override;
    // Refills the flight window's class list.
    void FillClassPoplist();

public slots:
    void AddRec_Action();
    void SaveRec_Action() { AddOrUpdateRec(); }
    void DeleteRec_Action();
    void classListbox_Change();

protected:
    void clearEditor() override;
    void afterLookup() override;
    void selectionChanged() override { classListbox_Change(); }
    bool checkEditor() override;
    SaveTarget saveTarget() override;
    QString savedName(bool adding) const override;
    void saved(bool adding) override;

private:
    void setButtonsByCode();
    // The stored code of the class that a code names: the loaded class's when the code is its code
    // in any case (loaded then true), else that of a class stored with the code, in that case if
    // one is, otherwise in any case; none when no class has it.
    std::optional<QString> storedClass(const QString &code, bool *loaded) const;
};
