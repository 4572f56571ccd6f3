// The selection lists of the form and the filter: the category popup, the category filter and
// the class list, filled from their code tables when the window opens, again whenever the change
// notice says their table changed, and when the category or class window asks for it (its Add, a
// deletion it cancelled).
//
// A refill runs none of the lists' change handlers (the popup's would open the category window,
// the filter's would list the flights again), and it leaves the flight on display as it is: the
// class field keeps its text, the popup its category while that is still listed, the filter its row
// while that is still listed (no row otherwise; the list stays as it is).
// When the popup's category is no longer listed, a stored flight goes back to its stored category
// (no row while that is not listed either, and Save then keeps it), and a new flight or search
// takes the default "Business": a category the user chose never turns into none. A form with no
// category chosen takes "Business" only when the category window asks for the default (after its
// Add, its writes and a deletion it cancelled); a refill alone (Compress, re-creation, the import, a
// reload) keeps it without one.

#include "windows/flights/vexawindow.h"

#include "controls/listbox.h"
#include "data/flights/flightlookups.h"
#include "windows/general/appservices.h"

#include <QComboBox>
#include <QSignalBlocker>

void VexaWindow::FillCatPoplist(bool chooseDefault)
{
    const QStringList names = FlightLookups::categoryNames(App()->database());

    // The category chosen before: a row before the separator and "Edit...".
    const int chosenRow = Category->currentIndex();
    const bool chosen = chosenRow >= 0 && chosenRow < Category->count() - 2;
    const QString chosenName = chosen ? Category->itemText(chosenRow) : QString();
    const QString filter = CatList->text();

    {
        const QSignalBlocker blockPopup(Category);
        Category->clear();
        int kept = -1;
        for (const QString &name : std::as_const(names)) {
            Category->addItem(name);
            if (kept < 0 && chosen && name == chosenName)
                kept = Category->count() - 1;
        }
        Category->insertSeparator(Category->count());
        Category->addItem(QStringLiteral("Edit..."));
        if (kept < 0 && !m_shown.isEmpty())
            // The stored category is found as loading the flight finds it (letter case aside).
            kept = setCategory(m_shown.value(QStringLiteral("fltCategory")).toString());
        else if (kept < 0 && chosen)
            kept = defaultCategoryRow();
        Category->setCurrentIndex(kept);
    }

    {
        const QSignalBlocker blockFilter(CatList);
        QVector<QStringList> rows{{QStringLiteral("All")}};
        for (const QString &name : std::as_const(names))
            rows.append({name});
        CatList->setRows(rows);
        if (!filter.isEmpty()) {
            for (int row = 0; row < rows.size(); ++row) {
                if (rows[row].first() == filter) {
                    CatList->setListIndex(row);
                    break;
                }
            }
        }
    }

    if (chooseDefault)
        chooseDefaultCategory();
}

int VexaWindow::defaultCategoryRow() const
{
    return setCategory(QStringLiteral("Business"));
}

void VexaWindow::chooseDefaultCategory()
{
    // A stored flight keeps its own category, listed or not, and a chosen category stays.
    const int row = Category->currentIndex();
    if (!m_shown.isEmpty() || (row >= 0 && row < Category->count() - 2))
        return;
    const QSignalBlocker quiet(Category);
    Category->setCurrentIndex(defaultCategoryRow());
}

void VexaWindow::refillCodeLists(CodeTable table)
{
    if (table == CodeTable::Categories)
        FillCatPoplist();
    else if (table == CodeTable::Classes)
        FillClassPoplist();
}

void VexaWindow::FillClassPoplist()
{
    const QStringList classes = FlightLookups::classCodes(App()->database());

    const QSignalBlocker blockClass(fltClass);
    const QString shown = fltClass->currentText();
    fltClass->clear();
    int economy = -1;
    for (const QString &code : classes) {
        fltClass->addItem(code);
        if (code.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            economy = fltClass->count() - 1;
    }
    // The "Y" row is the list's chosen row; the field still shows the flight's class.
    fltClass->setCurrentIndex(economy);
    fltClass->setEditText(shown);
}
