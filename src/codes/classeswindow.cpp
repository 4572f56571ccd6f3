// The classes window: its look-up and the editor of one class. A class listed and loaded is kept
// as a loaded record; a code typed is found among the stored classes whatever its case.

#include "codes/classeswindow.h"

#include "helpers/appservices.h"
#include "platform/anchoredplacement.h"
#include "platform/listbox.h"
#include "platform/multilinefield.h"
#include "platform/typinglimit.h"

#include <QLineEdit>
#include <QPushButton>

CodeWindowDescription classesWindow::describe()
{
    CodeWindowDescription d;
    d.name = QStringLiteral("classesWindow");
    d.title = QStringLiteral("Classes of Service");
    d.table = QStringLiteral("classes");
    d.recordColumns = {QStringLiteral("class"), QStringLiteral("className"), QStringLiteral("classRemarks")};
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
    // The select's columns follow d.fields with rowid fourth; keyPosition 4 names that column, and
    // the fourth width, 0%, gives it no room in the list.
    d.lookup.selectPrefix = QStringLiteral("select class,className,classRemarks,rowid from classes where ");
    d.lookup.lookupItems = {{QStringLiteral("Class Code"), QStringLiteral("class")},
                            {QStringLiteral("Class Name"), QStringLiteral("className")},
                            {QStringLiteral("Remarks"), QStringLiteral("classRemarks")}};
    // Sorting offers only the first two look-up items, code and name; remarks can be searched but
    // not sorted.
    d.lookup.sortItems = d.lookup.lookupItems.mid(0, 2);
    d.listName = QStringLiteral("classListbox");
    d.listRect = QRect(20, 100, 398, 206);
    d.headings = {QStringLiteral("Class Code"), QStringLiteral("Class Name"), QStringLiteral("Remarks")};
    d.fields = {QStringLiteral("class"), QStringLiteral("className"), QStringLiteral("classRemarks")};
    d.widths = QStringLiteral("18%,45%,*,0%");
    d.keyPosition = 4;
    d.listTag = QStringLiteral("Classes in the classes table or those matching the search you specified");
    d.buttonNames = {QStringLiteral("AddRec"), QStringLiteral("SaveRec"), QStringLiteral("DeleteRec")};
    d.buttonRects = {QRect(445, 254, 51, 20), QRect(505, 254, 55, 20), QRect(569, 254, 51, 20)};
    d.buttonTags = {QStringLiteral("Add a new class to the database"), QStringLiteral("Save the record"),
                    QStringLiteral("Delete the record")};
    d.servedKeys = {PickKey::FltClass, PickKey::ClassesQ};
    return d;
}

classesWindow::classesWindow() : CodeWindow(describe())
{
    Separator1 = addSeparator("Separator1", QRect(421, 67, 11, 239), true, AnchoredPlacement::All);
    classCodeFld = addField("classCodeFld", QRect(502, 70, 32, 22), QStringLiteral("Class code or fare basis"));
    limitTyping(classCodeFld, 2);
    addLabel("StaticText2", QRect(435, 71, 62, 20), QStringLiteral("Class Code"));
    classNameFld = addTextBox("classNameFld", QRect(502, 101, 118, 42),
                              QStringLiteral("Name or description of the class or fare basis"), false);
    addLabel("StaticText3", QRect(435, 101, 62, 20), QStringLiteral("Class Name"));
    classRemarksfld = addTextBox("classRemarksfld", QRect(502, 153, 118, 84), QStringLiteral("Your comments"), false);
    addLabel("StaticText4", QRect(435, 153, 62, 20), QStringLiteral("Remarks"));

    capitalsWhenLeft(classCodeFld, true, QStringLiteral("class"));
    connect(AddRec, &QPushButton::clicked, this, &classesWindow::AddRec_Action);
    connect(SaveRec, &QPushButton::clicked, this, &classesWindow::SaveRec_Action);
    connect(DeleteRec, &QPushButton::clicked, this, &classesWindow::DeleteRec_Action);
    // Tab order runs from the look-up button through code, name and remarks.
    setTabOrder(doLookup, classCodeFld);
    setTabOrder(classCodeFld, classNameFld);
    setTabOrder(classNameFld, classRemarksfld);
    open();
}

void classesWindow::FillClassPoplist()
{
    // All it does is announceChange(); it runs after Add is pressed and after a deletion that did
    // not go through.
    announceChange();
}

void classesWindow::setButtonsByCode()
{
    // Add is only ever switched on here, never off; Save and Delete follow whether the code field
    // holds text, whatever record is loaded.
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
    // The buttons then follow whatever code the editor still holds.
    setButtonsByCode();
}

void classesWindow::clearEditor()
{
    classCodeFld->clear();
    classNameFld->clear();
    classRemarksfld->clear();
}

void classesWindow::clearFields()
{
    // The editor, the loaded record and the list's selection all go, and focus returns to the
    // look-up value for the next search.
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
        if (auto rs = loadRecord(classListbox->rowKey(clickedRow))) {
            classCodeFld->setText(rs->field(QStringLiteral("class")).stringValue());
            classNameFld->setText(rs->field(QStringLiteral("className")).stringValue());
            classRemarksfld->setText(rs->field(QStringLiteral("classRemarks")).stringValue());
        }
    }
    setButtonsByCode();
    // Add ends up enabled after any change of selection, even when the row could not be loaded.
    AddRec->setEnabled(true);
}

// Finds the stored spelling of code and fills *loaded, which must not be null: true only when the
// loaded record itself matches. A loaded record whose class equals code in any case answers
// without a query; e.g. "y" typed over a loaded "Y" gives "Y" with *loaded true.
std::optional<QString> classesWindow::storedClass(const QString &code, bool *loaded) const
{
    *loaded = false;
    if (hasRecord()) {
        const QString stored = record()->value(QStringLiteral("class")).toString();
        if (!stored.isEmpty() && stored.compare(code, Qt::CaseInsensitive) == 0) {
            *loaded = true;
            return stored;
        }
    }
    // The code as typed first, else in any other case.
    auto rs = App()->VexaDB->select(
        QStringLiteral("select class from classes where class = ? collate nocase order by class = ? desc limit 1"), {code, code});
    // No row, or a failed select, gives nullopt.
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->idxField(1).stringValue();
}

QList<CodeWindow::SqlStep> classesWindow::onClass(const QString &code, bool loaded, const SqlStep &onRecord,
                                                  const QString &statement, const QVariantList &values) const
{
    // The loaded row first, so that a class changed or removed elsewhere stops the write; then
    // every row stored with its code.
    QList<SqlStep> steps;
    if (loaded)
        steps << onRecord;
    // code goes after values because the added where placeholder comes last: "update classes set
    // className = ?, classRemarks = ? where class = ?" takes name, remarks, code.
    steps << SqlStep{statement + QStringLiteral(" where class = ?"), QVariantList(values) << code};
    return steps;
}

void classesWindow::AddRec_Action()
{
    // clearFields runs first, so the new record starts from empty fields with nothing loaded
    // before the state becomes NewRecord.
    clearFields();
    setEditState(EditState::NewRecord);
    FillClassPoplist();
    classCodeFld->setFocus();
}

void classesWindow::AddOrUpdateRec()
{
    // Both checks come before any look-up, so a missing code or name writes nothing and puts focus
    // on the empty field.
    if (classCodeFld->text().isEmpty()) {
        message(QStringLiteral("Class code (fare basis code) must have a value in order to save the record."));
        classCodeFld->setFocus();
        return;
    }
    if (classNameFld->text().isEmpty()) {
        message(QStringLiteral("Class Name must have a value in order to save the record."));
        classNameFld->setFocus();
        return;
    }
    toCapitals(classCodeFld, QStringLiteral("class"));
    const QString name = classNameFld->text();
    const QString remarks = classRemarksfld->text();
    bool loaded = false;
    // Whether a class is stored with this code, in any case, decides between insert and update:
    // typing "y" while "Y" is stored updates "Y".
    const std::optional<QString> stored = storedClass(classCodeFld->text(), &loaded);
    const bool existing = stored.has_value();
    // A stored class shows its code as stored.
    if (existing)
        classCodeFld->setText(*stored);
    const QString code = classCodeFld->text();
    QList<SqlStep> steps;
    if (!existing) {
        // Declining keeps what was typed.
        if (!confirm(QStringLiteral("Do you wish to add class \n\n'") + code + QStringLiteral("' to the database? "),
                     QStringLiteral("Cancel this action if you are not trying to add a new class."), QStringLiteral("Add it")))
            return;
        steps.append(
            {QStringLiteral("insert into classes (class,className,classRemarks) values (?,?,?)"), {code, name, remarks}});
    } else {
        if (!confirm(QStringLiteral("Change an existing class\n\n'") + code + QStringLiteral("' - '") + name
                         + QStringLiteral("' is already in the database. Do you want to change its entry?"),
                     QStringLiteral("Cancel if you are NOT trying to update an already existing class."),
                     QStringLiteral("Change it")))
            return;
        // Every row with that code changes; the code itself is never rewritten.
        steps =
            onClass(code, loaded, recordUpdate({{QStringLiteral("className"), name}, {QStringLiteral("classRemarks"), remarks}}),
                    QStringLiteral("update classes set className = ?, classRemarks = ?"), {name, remarks});
    }
    // The write refills the flight window's class list.
    QString error;
    const Outcome outcome = write(steps, &error);
    // A failure shows its message; any outcome other than Done then returns, leaving the buttons
    // and the list as they were.
    if (outcome == Outcome::Failed)
        message(error);
    if (outcome != Outcome::Done)
        return;
    // After an update Delete and Add are enabled; after an insert the buttons are left as they
    // were.
    if (existing) {
        DeleteRec->setEnabled(true);
        AddRec->setEnabled(true);
    }
    pushLookup();
}

void classesWindow::DeleteRec_Action()
{
    Deletion d;
    d.keyEmpty = classCodeFld->text().isEmpty();
    d.emptyMessage = QStringLiteral("Class must have a value in order to delete the record.");
    bool loaded = false;
    // An empty code field skips storedClass entirely, so loaded stays false and nothing is looked
    // up.
    const std::optional<QString> stored = d.keyEmpty ? std::nullopt : storedClass(classCodeFld->text(), &loaded);
    // Nothing is deleted while the code names no stored class.
    d.stored = stored.has_value();
    // With no stored class the question names an empty code and no steps are set.
    const QString code = stored.value_or(QString());
    d.question = QStringLiteral("Are you sure you want to delete class '") + code
                 + QStringLiteral("' from the database? This action is permanent.");
    d.explanation.clear();
    if (stored)
        d.steps = onClass(code, loaded, recordDeletion(), QStringLiteral("delete from classes"), {});
    d.failureEnds = true;
    d.deleted = [this] {
        // After a deletion the editor, the loaded record and the look-up value are cleared before
        // pushLookup runs.
        clearEditor();
        forgetRecord();
        lookupValue->clear();
        pushLookup();
    };
    d.afterwards = [this](bool deleted) {
        // Runs whether or not anything was deleted; Delete and Save follow whatever the code field
        // holds at that moment.
        const bool hasCode = !classCodeFld->text().isEmpty();
        DeleteRec->setEnabled(hasCode);
        SaveRec->setEnabled(hasCode);
        // A deletion has refilled the flight window's class list already.
        if (!deleted)
            FillClassPoplist();
    };
    deleteRecord(d);
}
