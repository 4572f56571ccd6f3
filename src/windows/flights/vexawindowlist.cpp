// The flight list and the category filter: filling the list, sorting by a heading, choosing a
// category and stepping through the flights.

#include "windows/flights/vexawindow.h"

#include "base/database.h"
#include "base/valstr.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "data/common/databasefieldextensions.h"
#include "data/common/sqltextfunctions.h"
#include "data/flights/flightcolumns.h"
#include "data/flights/flightfcns.h"
#include "windows/general/appservices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// The columns of the list statements, up to and including the table (the category choice and
// Find All spell rowid differently; both name the same column).
// A press on a shown heading sorts by its column.
const QString kListColumns = FlightColumns::names(FlightColumns::kListOrder).join(u',');
const QString kFindAllSelect = QStringLiteral("select ") + kListColumns + QStringLiteral(",rowid,fltCategory from flightlog");
const QString kCategorySelect = QStringLiteral("select ") + kListColumns + QStringLiteral(",rowID,fltCategory from flightlog ");
const QString kHeadingSelect = kFindAllSelect + QLatin1Char(' ');

// The count statement for a list statement: the same WHERE text without the closing ORDER BY.
QString countStatement(const QString &sql)
{
    const qsizetype where = sql.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    if (where < 0)
        return QStringLiteral("select count(*) from flightLog");
    QString condition = sql.mid(where + 6);
    const qsizetype order = condition.lastIndexOf(QLatin1String(" order by "), -1, Qt::CaseInsensitive);
    if (order >= 0)
        condition.truncate(order);
    return QStringLiteral("select count(*) from flightLog where ") + condition;
}

// The list's cells for every row of the statement, taken straight from it: column positions
// found once, each cell set by itself, times cut to hours and minutes, the rowid kept as the row
// key and in the hidden last column. Text goes over as the statement's own bytes; other values
// are written as a record set reads them.
ListRows listRows(Query &q)
{
    std::array<int, FlightColumns::kListOrder.size()> columns{};
    for (size_t c = 0; c < columns.size(); ++c)
        columns[c] = q.columnIndex(FlightColumns::name(FlightColumns::kListOrder[c]));
    const int rowidColumn = q.columnIndex(QStringLiteral("rowid"));
    ListRows rows;
    while (q.next()) {
        const qint64 rowid = rowidColumn < 0            ? 0
                             : q.isInteger(rowidColumn) ? q.integer(rowidColumn)
                                                        : q.value(rowidColumn).toLongLong();
        rows.addRow(rowid);
        for (size_t c = 0; c < columns.size(); ++c) {
            const int column = columns[c];
            const Query::Type type = column < 0 ? Query::Null : q.type(column);
            if (type == Query::Null) {
                rows.addCell(QByteArrayView());
                continue;
            }
            const bool time = FlightColumns::kListOrder[c] == FlightColumns::fromActual
                              || FlightColumns::kListOrder[c] == FlightColumns::toActual;
            if (type != Query::Text && type != Query::Blob) {
                const QVariant value = q.value(column);
                rows.addCell(time ? databaseFieldExtensions::timeFormatted(DatabaseField(value)) : value.toString());
                continue;
            }
            QByteArrayView text = q.utf8(column);
            if (time) {
                // The first five characters: the first five bytes while they are plain ASCII.
                const QByteArrayView head = text.first(std::min<qsizetype>(5, text.size()));
                if (std::any_of(head.begin(), head.end(), [](char b) { return b & 0x80; })) {
                    rows.addCell(QString::fromUtf8(text).left(5));
                    continue;
                }
                text = head;
            }
            rows.addCell(text);
        }
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, rowid);
        rows.addCell(QByteArrayView(digits, written.ptr - digits));
    }
    return rows;
}

// Empties the list and fills it with the statement's rows, with no change signal; false when the
// statement failed part-way, leaving the list empty. The old rows go first, so that the list's
// rows are never held twice.
bool fillQuietly(ListBox &list, Query &q)
{
    {
        const QSignalBlocker quiet(&list);
        list.deleteAllRows();
    }
    ListRows rows = listRows(q);
    if (!q.ok())
        return false;
    list.setRows(std::move(rows));
    return true;
}

} // namespace

void VexaWindow::getFlights(const QString &sql, const QVariantList &values)
{
    Database &db = App()->database();
    Query q = db.query(sql, values);
    if (q.isValid()) {
        const int selected = queryListing->listIndex();
        const int scrolled = queryListing->scrollPosition();
        if (fillQuietly(*queryListing, q)) {
            m_listedSql = sql;
            m_listedValues = values;
            // The listing holds every matching flight, so its size is their count: no second query.
            const int count = queryListing->listCount();
            statusMsg->setText(QString::number(count) + QStringLiteral(" records found"));
            if (count > 0)
                queryListing->setListIndex(0);
            else if (selected >= 0)
                emit queryListing->change(); // the selected row went with the old rows
            return;
        }
        restoreListing(selected, scrolled);
    }
    if (auto counted = db.select(countStatement(sql), values)) {
        // A refused listing keeps its rows; the count of the matching flights still shows.
        statusMsg->setText(counted->idxField(1).stringValue() + QStringLiteral(" records found"));
        if (queryListing->listCount() > 0)
            queryListing->setListIndex(0);
    }
    // Both refused: the list, its selection and the status line stay as they were.
}

void VexaWindow::restoreListing(int selected, int scrolled)
{
    bool restored = false;
    if (!m_listedSql.isEmpty()) {
        Query again = App()->database().query(m_listedSql, m_listedValues);
        restored = again.isValid() && fillQuietly(*queryListing, again);
    }
    if (restored) {
        const QSignalBlocker quiet(queryListing);
        queryListing->setListIndex(selected);
        queryListing->setScrollPosition(scrolled);
    } else if (selected >= 0) {
        emit queryListing->change(); // the selected row went with the old rows
    }
}

void VexaWindow::FindAll_Action()
{
    findAllAt(queryListing->listIndex());
}

QString VexaWindow::findAllStatement()
{
    if (sortClause.isEmpty())
        sortClause = QStringLiteral(" order by fltDate desc");
    return kFindAllSelect + sortClause;
}

void VexaWindow::findAllAt(int position)
{
    const int noted = qMax(0, position);
    getFlights(findAllStatement());
    if (noted > 0 && noted < queryListing->listCount())
        queryListing->setListIndex(noted);
    AddRec->setEnabled(true);
    // A shown flight can be changed and saved at once.
    SaveRec->setEnabled(!m_shown.isEmpty() && !fltDate->text().isEmpty());
    findRecs->setEnabled(true);
    queryListing->setEnabled(true);
}

void VexaWindow::relistQuietly()
{
    // The list's change handler would load a flight into the form: it does not run here.
    const QSignalBlocker quiet(queryListing);
    getFlights(findAllStatement());
    queryListing->setListIndex(-1);
}

void VexaWindow::listAllShowing(qint64 rowid)
{
    relistQuietly();
    clearFields();
    int row = -1;
    for (int r = 0; rowid != 0 && r < queryListing->listCount(); ++r) {
        if (queryListing->rowKey(r) == rowid) {
            row = r;
            break;
        }
    }
    // Selecting the row loads the flight into the form.
    if (row >= 0)
        queryListing->setListIndex(row);
    showBrowsingButtons();
}

int VexaWindow::setCategory(const QString &name) const
{
    for (int i = 0; i <= Category->count() - 3; ++i)
        if (!name.isEmpty() && Category->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString VexaWindow::categoryCondition() const
{
    const QString category = CatList->text();
    if (category.isEmpty() || category.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
        return QString();
    return QStringLiteral("where fltCategory = '") + SQLTextFunctions::reQuote(category) + QStringLiteral("' ");
}

void VexaWindow::CatList_Change()
{
    const QString sql = kCategorySelect + categoryCondition() + sortClause;
    Category->setCurrentIndex(-1);
    getFlights(sql);
}

void VexaWindow::CatList_HeaderPressed(int)
{
    // "All" lists every flight, also when it is selected already (no change of row then).
    if (CatList->listIndex() == 0)
        CatList_Change();
    else
        CatList->setListIndex(0);
}

void VexaWindow::CatList_LostFocus()
{
    showDistance();
}

void VexaWindow::queryListing_HeaderPressed(int column, bool shift)
{
    // The hidden rowid column has no sort column.
    if (column < 0 || column >= int(FlightColumns::kListOrder.size()))
        return;
    mainquery = kHeadingSelect;
    sortClause = QStringLiteral(" order by ") + FlightColumns::name(FlightColumns::kListOrder[column])
                 + (shift ? QStringLiteral(" desc") : QString());
    getFlights(mainquery + categoryCondition() + sortClause);
}

void VexaWindow::queryListing_Change()
{
    getSelectedFlight();
    AddRec->setEnabled(true);
    SaveRec->setEnabled(true);
    // Delete needs a stored flight in the form (none after emptying the list).
    DeleteRec->setEnabled(!m_shown.isEmpty());
    findRecs->setEnabled(true);
}

bool VexaWindow::queryListing_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier))
        return false;
    if (key == Qt::Key_BracketRight)
        FlightNextFlight_Action();
    else if (key == Qt::Key_BracketLeft)
        FlightPreviousFlight_Action();
    else
        return false;
    return true;
}

void VexaWindow::FlightNextFlight_Action()
{
    const int count = queryListing->listCount();
    if (count == 0 || adding())
        return;
    const int index = queryListing->listIndex();
    queryListing->setListIndex(index < count - 1 ? index + 1 : 0);
}

void VexaWindow::FlightPreviousFlight_Action()
{
    const int count = queryListing->listCount();
    if (count == 0 || adding())
        return;
    const int index = queryListing->listIndex();
    queryListing->setListIndex(index - 1 < 0 ? count - 1 : index - 1);
}
