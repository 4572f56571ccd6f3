// The category window: its look-up, the editor of one category (a category that flights use is
// never deleted) and the pick-back into the flight window's category popup.

#include "windows/codes/categorywindow.h"

#include "controls/anchoredplacement.h"
#include "controls/listbox.h"
#include "controls/uifonts.h"
#include "data/codes/codefinds.h"
#include "windows/codes/codelistrequests.h"
#include "windows/general/appservices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Everything the frame builds its shared parts from; sortItems copies lookupItems, so both popups
// offer the same two columns.
CodeWindowDescription categoryWindow::describe()
{
    CodeWindowDescription d;
    d.name = QStringLiteral("categoryWindow");
    d.title = QStringLiteral("Flight Categories");
    d.table = CodeTable::Categories;
    d.size = QSize(640, 320);
    d.minimumSize = QSize(640, 320);
    d.maximumSize = QSize(640, 32000);
    d.lookupItemRect = QRect(20, 14, 135, 20);
    d.lookupConditionRect = QRect(164, 14, 115, 20);
    d.lookupValueRect = QRect(288, 14, 130, 22);
    d.lookupButtonName = QStringLiteral("doLookup");
    d.lookupButtonRect = QRect(430, 15, 74, 20);
    d.sortLabelRect = QRect(32, 46, 79, 20);
    d.sortFieldRect = QRect(123, 48, 135, 20);
    d.lookupItemTag = QStringLiteral("Lookup this item");
    d.sortFieldTag = QStringLiteral("Sort the list by this item");
    d.lookup.lookupItems = {{QStringLiteral("Category"), QStringLiteral("category")},
                            {QStringLiteral("Category Name"), QStringLiteral("categoryName")}};
    d.lookup.sortItems = d.lookup.lookupItems;
    d.listName = QStringLiteral("catListbox");
    d.listRect = QRect(20, 100, 365, 206);
    d.headings = {QStringLiteral("Category"), QStringLiteral("Category Name")};
    d.fields = {QStringLiteral("category"), QStringLiteral("categoryName")};
    // Three widths for two headings: the 0% one covers a column past the headings, such as the
    // rowID column the frame appends when the table's key position is above zero.
    d.widths = QStringLiteral("40%,60%,0%");
    d.buttonNames = {QStringLiteral("AddRec"), QStringLiteral("SaveRec"), QStringLiteral("DeleteRec")};
    d.buttonRects = {QRect(438, 139, 55, 20), QRect(503, 139, 55, 20), QRect(568, 139, 55, 20)};
    d.buttonTags = {QStringLiteral("Add a new category"), QStringLiteral("Save the category"),
                    QStringLiteral("Delete the category")};
    d.recordWord = QStringLiteral("category");
    d.nameWords = QStringLiteral("category code");
    // resultDoubleClick delivers a code only when the caller's pick key is Category; any other
    // caller's double-click does nothing.
    d.servedKeys = {PickKey::Category};
    return d;
}

categoryWindow::categoryWindow() : CodeWindow(describe())
{
    // Tied to top and bottom, the separator stretches with the window's height, the only size that
    // can change, since the width is held at 640.
    Separator1 = addSeparator("Separator1", QRect(399, 67, 11, 239), true, AnchoredPlacement::Top | AnchoredPlacement::Bottom);
    categoryFld = addField("categoryFld", QRect(509, 74, 93, 22), QStringLiteral("Category"));
    addLabel("StaticText2", QRect(435, 75, 65, 20), QStringLiteral("Category"));
    categoryNameFld = addField("categoryNameFld", QRect(509, 106, 110, 22), QStringLiteral("Category description"));
    addLabel("StaticText3", QRect(411, 107, 89, 20), QStringLiteral("Category Name"));
    StaticText4 = new QLabel(QStringLiteral("Categories in this program are used so you can classify your flights in "
                                            "a way meaningful to you. For instance, business and personal. You can "
                                            "define categories that are useful to you.\r"),
                             content());
    StaticText4->setObjectName(QStringLiteral("StaticText4"));
    StaticText4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText4->setWordWrap(true);
    StaticText4->setFont(UiFonts::smallSystem(9));
    placement()->place(StaticText4, QRect(438, 184, 182, 122));

    // Save shows this message when the column is required and the field is empty; categoryNameFld
    // is bound without one.
    bindField(categoryFld, QStringLiteral("category"), QStringLiteral("Category must have a value in order to save the record."));
    bindField(categoryNameFld, QStringLiteral("categoryName"));

    connect(AddRec, &QPushButton::clicked, this, &categoryWindow::AddRec_Action);
    connect(SaveRec, &QPushButton::clicked, this, &categoryWindow::SaveRec_Action);
    connect(DeleteRec, &QPushButton::clicked, this, &categoryWindow::DeleteRec_Action);
    setTabOrder(doLookup, categoryFld);
    setTabOrder(categoryFld, categoryNameFld);
    // Runs last, once the fields are bound and the buttons connected: it may run the first look-up
    // and set Save and Delete before showing the window.
    open();
}

void categoryWindow::FillCatPoplist()
{
    // The refill request goes out before the default-category one, and each reaches only the forms
    // listening on the shared channel.
    refillCodeLists();
    chooseDefaultCategory();
}

void categoryWindow::chooseDefaultCategory()
{
    CodeListRequests::instance().chooseDefaultCategory();
}

// Save follows the code field; Delete also needs a stored category in the editor.
void categoryWindow::setButtonsByCode()
{
    // With nothing typed both are off; a code typed after Add, with no stored record held, enables
    // Save only.
    const bool code = !categoryFld->text().isEmpty();
    SaveRec->setEnabled(code);
    DeleteRec->setEnabled(code && hasRecord());
}

void categoryWindow::afterLookup()
{
    // Called after each fill, which leaves no row selected but keeps the editor, so the buttons
    // follow the code field as it stands.
    setButtonsByCode();
}

void categoryWindow::clearFields()
{
    clearFieldTexts();
    forgetRecord();
    lookupValue->setFocus();
}

void categoryWindow::catListbox_Change()
{
    const int row = catListbox->listIndex();
    // Index -1, with no row selected, empties the editor and forgets the record.
    if (row < 0) {
        clearFields();
        return;
    }
    // A row no longer readable leaves the fields' text but no held record, so the buttons below
    // turn Delete off.
    if (loadRecord(catListbox->rowKey(row)))
        showRecord();
    setButtonsByCode();
}

void categoryWindow::AddRec_Action()
{
    clearFields();
    // NewRecord turns Add and Delete off and Save on; the refill is asked for because an Add
    // stores nothing.
    setEditState(EditState::NewRecord);
    FillCatPoplist();
    categoryFld->setFocus();
}

// Runs after a completed write, before saveRecord refills the list; an added row is already loaded
// by then when its rowid was nonzero, so hasRecord holds.
void categoryWindow::saved(bool)
{
    chooseDefaultCategory();
    AddRec->setEnabled(true);
    // A category added is held as a stored one.
    if (hasRecord())
        DeleteRec->setEnabled(true);
}

void categoryWindow::DeleteRec_Action()
{
    Deletion d;
    // With an empty code deleteRecord only shows the message; with no stored record it returns
    // without asking or running afterwards.
    d.keyEmpty = categoryFld->text().isEmpty();
    d.emptyMessage = QStringLiteral("Category must have a value in order to delete the record.");
    d.stored = hasRecord();
    // The row about to be deleted is named by its stored code, whatever was typed over it.
    const QString code = d.stored ? record()->value(tableInfo().codeColumn).toString() : QString();
    d.question = QStringLiteral("Are you sure you want to delete category '") + code
                 + QStringLiteral("' from the database? This action is permanent.");
    d.explanation.clear();
    // Checked after the user confirms: a category still used by flights yields a message and no
    // write, and an empty result lets the deletion go on.
    d.refusal = [code] {
        if (categoryInUse(App()->database(), code))
            return QStringLiteral("You cannot delete category '") + code
                   + QStringLiteral("' from the categories table. It is being used in flightLog table.");
        return QString();
    };
    d.failureMessage = [](const QString &) { return QStringLiteral("Category could not be deleted from the database."); };
    // Any outcome but Done, whether refused, failed or gone, returns before afterwards runs and
    // before the focus moves to the look-up value.
    d.failureEnds = true;
    d.deleted = [this] { clearFieldTexts(); };
    d.afterwards = [this](bool deleted) {
        pushLookup();
        setButtonsByCode();
        // The deletion's notice has refilled the flight window's category lists already; a
        // cancelled one stored nothing, and asks for the refill itself.
        if (deleted)
            chooseDefaultCategory();
        else
            FillCatPoplist();
    };
    // With no write set, deleteRecord removes the held record itself through CodeWrite::remove.
    deleteRecord(d);
}
