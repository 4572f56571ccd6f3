// The selection lists of the form and the filter: the category popup, the category filter and
// the class list, filled from their code tables when the window opens and again after each change
// made in the category and class windows.
//
// A refill runs none of the lists' change handlers (the popup's would open the category window,
// the filter's would list the flights again), and it leaves the flight on display as it is: the
// class field keeps its text, the popup its category while that is still listed (a stored flight's
// category that was not listed is chosen once it is), the filter its row while that is still listed.
// A form with no category chosen takes the default "Business" only from the category window's
// refill; the other refills (Compress, re-creation, the import) keep it without one.

#include "windows/flights/vexawindow.h"

#include "controls/listbox.h"
#include "data/flights/flightlookups.h"
#include "windows/general/appservices.h"

#include <QComboBox>
#include <QSignalBlocker>

void VexaWindow::FillCatPoplist(bool chooseDefault)
{
    const QStringList names = FlightLookups::categoryNames(App()->database());

    // The category chosen before: a row before the separator and "Edit...". A stored flight
    // whose category was not listed keeps its stored category, chosen when it is listed now.
    const int chosenRow = Category->currentIndex();
    const bool chosen = chosenRow >= 0 && chosenRow < Category->count() - 2;
    const bool storedUnlisted = !chosen && !m_shown.isEmpty();
    const QString chosenName = chosen           ? Category->itemText(chosenRow)
                               : storedUnlisted ? m_shown.value(QStringLiteral("fltCategory")).toString()
                                                : QString();
    const QString filter = CatList->text();

    {
        const QSignalBlocker blockPopup(Category);
        Category->clear();
        int select = -1;
        for (const QString &name : std::as_const(names)) {
            Category->addItem(name);
            const bool match =
                chosen ? name == chosenName
                       : chooseDefault && !storedUnlisted && name.compare(QLatin1String("Business"), Qt::CaseInsensitive) == 0;
            if (match && select < 0)
                select = Category->count() - 1;
        }
        Category->insertSeparator(Category->count());
        Category->addItem(QStringLiteral("Edit..."));
        // The stored category is found as loading the flight finds it (letter case aside).
        Category->setCurrentIndex(storedUnlisted ? setCategory(chosenName) : select);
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
