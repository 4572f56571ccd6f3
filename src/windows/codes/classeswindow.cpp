// The classes window: its look-up and the editor of one class. A class listed and loaded is kept
// as a loaded record; a code typed is found among the stored classes whatever its case.

#include "windows/codes/classeswindow.h"

#include "controls/anchoredplacement.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "data/codes/codefinds.h"
#include "windows/general/appservices.h"

#include <QLineEdit>
#include <QPushButton>

CodeWindowDescription classesWindow::describe()
{
    CodeWindowDescription d;
    d.name = QStringLiteral("classesWindow");
    d.title = QStringLiteral("Classes of Service");
    d.table = CodeTable::Classes;
    d.size = QSize(640, 320);
    d.minimumSize = QSize(640, 320);
    d.maximumSize = QSize(640, 32000);
    d.lookupItemRect = QRect(20, 14, 135, 20);
    d.lookupConditionRect = QRect(164, 14, 115, 20);
    d.lookupValueRect = QRect(288, 14, 130, 22);
    d.lookupButtonName = QStringLiteral("doLookup");
    d.lookupButtonRect = QRect(430, 15, 74, 20);
    d.lookupButtonTag = QStringLiteral("Perform the search you specified");
    d.sortLabelRect = QRect(32, 46, 79, 20);
    d.sortFieldRect = QRect(123, 48, 135, 20);
    d.sortFieldTag = QStringLiteral("Sort list by this item");
    d.lookup.lookupItems = {{QStringLiteral("Class Code"), QStringLiteral("class")},
                            {QStringLiteral("Class Name"), QStringLiteral("className")},
                            {QStringLiteral("Remarks"), QStringLiteral("classRemarks")}};
    d.lookup.sortItems = d.lookup.lookupItems.mid(0, 2);
    d.listName = QStringLiteral("classListbox");
    d.listRect = QRect(20, 100, 398, 206);
    d.headings = {QStringLiteral("Class Code"), QStringLiteral("Class Name"), QStringLiteral("Remarks")};
    d.fields = {QStringLiteral("class"), QStringLiteral("className"), QStringLiteral("classRemarks")};
    d.widths = QStringLiteral("18%,45%,*,0%");
    d.listTag = QStringLiteral("Classes in the classes table or those matching the search you specified");
    d.buttonNames = {QStringLiteral("AddRec"), QStringLiteral("SaveRec"), QStringLiteral("DeleteRec")};
    d.buttonRects = {QRect(445, 254, 51, 20), QRect(505, 254, 55, 20), QRect(569, 254, 51, 20)};
    d.buttonTags = {QStringLiteral("Add a new class to the database"), QStringLiteral("Save the record"),
                    QStringLiteral("Delete the record")};
    d.recordWord = QStringLiteral("class");
    d.nameWords = QStringLiteral("class code");
    d.servedKeys = {PickKey::FltClass, PickKey::ClassesQ};
    return d;
}

classesWindow::classesWindow() : CodeWindow(describe())
{
    Separator1 = addSeparator("Separator1", QRect(421, 67, 11, 239), true, AnchoredPlacement::All);
    classCodeFld = addField("classCodeFld", QRect(502, 70, 32, 22), QStringLiteral("Class code or fare basis"));
    addLabel("StaticText2", QRect(435, 71, 62, 20), QStringLiteral("Class Code"));
    classNameFld = addTextBox("classNameFld", QRect(502, 101, 118, 42),
                              QStringLiteral("Name or description of the class or fare basis"), false);
    addLabel("StaticText3", QRect(435, 101, 62, 20), QStringLiteral("Class Name"));
    classRemarksfld = addTextBox("classRemarksfld", QRect(502, 153, 118, 84), QStringLiteral("Your comments"), false);
    addLabel("StaticText4", QRect(435, 153, 62, 20), QStringLiteral("Remarks"));

    bindField(classCodeFld, QStringLiteral("class"),
              QStringLiteral("Class code (fare basis code) must have a value in order to save the record."));
    bindField(classNameFld, QStringLiteral("className"),
              QStringLiteral("Class Name must have a value in order to save the record."));
    bindField(classRemarksfld, QStringLiteral("classRemarks"));
    connect(AddRec, &QPushButton::clicked, this, &classesWindow::AddRec_Action);
    connect(SaveRec, &QPushButton::clicked, this, &classesWindow::SaveRec_Action);
    connect(DeleteRec, &QPushButton::clicked, this, &classesWindow::DeleteRec_Action);
    setTabOrder(doLookup, classCodeFld);
    setTabOrder(classCodeFld, classNameFld);
    setTabOrder(classNameFld, classRemarksfld);
    open();
}

void classesWindow::FillClassPoplist()
{
    refillCodeLists();
}

QString classesWindow::typedRecordGoneMessage() const
{
    return QStringLiteral("The class you were changing was changed or removed elsewhere (by a reload or another "
                          "window).\n\nThe editor keeps what you typed: click Save to store it under its code (a class "
                          "stored with that code is changed, otherwise it is added), or Add to drop it.");
}

void classesWindow::setButtonsByCode()
{
    const bool code = !classCodeFld->text().isEmpty();
    if (code)
        AddRec->setEnabled(true);
    SaveRec->setEnabled(code);
    DeleteRec->setEnabled(code);
}

void classesWindow::afterLookup()
{
    // A refill leaves no row selected.
    clickedRow = -1;
    setButtonsByCode();
}

void classesWindow::clearEditor()
{
    clearFieldTexts();
}

void classesWindow::clearFields()
{
    clearEditor();
    forgetRecord();
    classListbox->setListIndex(-1);
    lookupValue->setFocus();
}

void classesWindow::classListbox_Change()
{
    clickedRow = classListbox->listIndex();
    // A row no longer stored leaves the fields as they are.
    if (clickedRow >= 0) {
        if (loadRecord(classListbox->rowKey(clickedRow)))
            showRecord();
    }
    setButtonsByCode();
    AddRec->setEnabled(true);
}

std::optional<QString> classesWindow::storedClass(const QString &code, bool *loaded) const
{
    *loaded = false;
    if (hasRecord()) {
        const QString stored = record()->value(tableInfo().codeColumn).toString();
        if (!stored.isEmpty() && stored.compare(code, Qt::CaseInsensitive) == 0) {
            *loaded = true;
            return stored;
        }
    }
    return storedClassCode(App()->database(), code);
}

void classesWindow::AddRec_Action()
{
    clearFields();
    setEditState(EditState::NewRecord);
    FillClassPoplist();
    classCodeFld->setFocus();
}

bool classesWindow::checkEditor()
{
    // The loaded class's code typed in other letters respells it, unless another class is stored
    // under that code in yet other letters: codes that differ only in case name one class.
    if (renaming() != Renaming::Respelt)
        return true;
    const QString code = classCodeFld->text();
    const QString held = heldName();
    const std::optional<QString> other = otherClassSpelling(App()->database(), code, held);
    if (!other)
        return true;
    message(codeTakenMessage(QStringLiteral("class code"), held, code, *other)
            + QStringLiteral(" Codes that differ only in case name the same class."));
    classCodeFld->setFocus();
    return false;
}

CodeWindow::SaveTarget classesWindow::saveTarget()
{
    // The loaded class, as it is or respelt.
    if (hasRecord() && renaming() != Renaming::Other)
        return CodeWindow::saveTarget();
    // Another code: the class stored with it is changed, shown with its code as stored; without
    // one the class is added. A loaded class keeps its code.
    const std::optional<QString> stored = storedClassCode(App()->database(), classCodeFld->text());
    if (stored)
        classCodeFld->setText(*stored);
    return {!stored, false};
}

QString classesWindow::savedName(bool adding) const
{
    // A class changed is named with its name.
    const QString code = classCodeFld->text();
    return adding ? code : code + QStringLiteral("' - '") + classNameFld->text();
}

void classesWindow::saved(bool adding)
{
    // Another class changed under its own code: the editor shows that class, and no longer the
    // loaded one, so the next Save goes by the code again.
    if (!adding && renaming() == Renaming::Other)
        forgetRecord();
    // A class added is held as a stored one.
    if (hasRecord()) {
        DeleteRec->setEnabled(true);
        AddRec->setEnabled(true);
    }
}

void classesWindow::DeleteRec_Action()
{
    Deletion d;
    d.keyEmpty = classCodeFld->text().isEmpty();
    d.emptyMessage = QStringLiteral("Class must have a value in order to delete the record.");
    bool loaded = false;
    const std::optional<QString> stored = d.keyEmpty ? std::nullopt : storedClass(classCodeFld->text(), &loaded);
    // Nothing is deleted while the code names no stored class.
    d.stored = stored.has_value();
    const QString code = stored.value_or(QString());
    d.question = QStringLiteral("Are you sure you want to delete class '") + code
                 + QStringLiteral("' from the database? This action is permanent.");
    d.explanation.clear();
    d.write = [this, code, loaded] {
        return CodeWrite::removeEvery(App()->database(), App()->changes(), table(), code, loaded ? record() : std::nullopt, this);
    };
    d.failureEnds = true;
    d.deleted = [this] {
        clearEditor();
        forgetRecord();
        lookupValue->clear();
        pushLookup();
    };
    d.afterwards = [this](bool deleted) {
        const bool hasCode = !classCodeFld->text().isEmpty();
        DeleteRec->setEnabled(hasCode);
        SaveRec->setEnabled(hasCode);
        // A deletion's notice has refilled the flight window's class list already; a cancelled
        // one stored nothing, and asks for the refill itself.
        if (!deleted)
            FillClassPoplist();
    };
    deleteRecord(d);
}
