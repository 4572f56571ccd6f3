// The flight list and the category filter: filling the list, sorting by a heading, choosing a
// category and stepping through the flights.

#include "flightlog/vexawindow.h"

#include "core/vexa.h"
#include "platform/formattededit.h"
#include "helpers/databasefieldextensions.h"
#include "helpers/flightfcns.h"
#include "helpers/sqltextfunctions.h"
#include "platform/listbox.h"
#include "platform/valstr.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

// The columns of the list statements, up to and including the table (the category choice and
// Find All spell rowid differently; both name the same column).
const QString kFindAllSelect = QStringLiteral(
    "select fltDate,fltAirline,fltNum,fromCity,toCity,fromActual,toActual,aircraftCode,aircraftRegNum,rowid,fltCategory "
    "from flightlog");
const QString kCategorySelect = QStringLiteral(
    "select fltDate,fltAirline,fltNum,fromCity,toCity,fromActual,toActual,aircraftCode,aircraftRegNum,rowID,fltCategory "
    "from flightlog ");
const QString kHeadingSelect = kFindAllSelect + QLatin1Char(' ');

// The flightlog column that a press on each shown heading sorts by.
const std::array<const char *, 9> kSortColumns = {"fltDate",    "fltAirline", "fltNum",       "fromCity",      "toCity",
                                                  "fromActual", "toActual",   "aircraftCode", "aircraftRegNum"};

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

// The list's cells for every record: column positions found once, each cell set by itself, the
// rowid kept as the row key and in the hidden last column.
QVector<QStringList> listRows(const RecordSet &rs, QVector<qint64> &keys)
{
    const QStringList names = {QStringLiteral("fltDate"),    QStringLiteral("fltAirline"),
                               QStringLiteral("fltNum"),     QStringLiteral("fromCity"),
                               QStringLiteral("toCity"),     QStringLiteral("fromActual"),
                               QStringLiteral("toActual"),   QStringLiteral("aircraftCode"),
                               QStringLiteral("aircraftRegNum")};
    std::array<int, 9> columns{};
    for (int c = 0; c < 9; ++c)
        columns[c] = rs.columnIndex(names[c]);
    const int rowidColumn = rs.columnIndex(QStringLiteral("rowid"));
    const int count = rs.recordCount();
    QVector<QStringList> rows;
    rows.reserve(count);
    keys.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        cells.reserve(10);
        for (int c = 0; c < 9; ++c) {
            if (columns[c] < 0) {
                cells.append(QString());
                continue;
            }
            const QVariant &value = rs.value(r, columns[c]);
            if (c == 5 || c == 6)
                cells.append(databaseFieldExtensions::timeFormatted(DatabaseField(value)));
            else
                cells.append(value.isNull() ? QString() : value.toString());
        }
        const qint64 rowid = rowidColumn >= 0 ? rs.value(r, rowidColumn).toLongLong() : 0;
        cells.append(QString::number(rowid));
        rows.append(std::move(cells));
        keys.append(rowid);
    }
    return rows;
}

} // namespace

void VexaWindow::getFlights(const QString &sql, const QVariantList &values)
{
    Database &db = *App()->VexaDB;
    if (auto rs = db.select(sql, values)) {
        // Emptying the list first (which removes the selection) lets the new rows reuse the old
        // rows' memory.
        queryListing->deleteAllRows();
        QVector<qint64> keys;
        QVector<QStringList> rows = listRows(*rs, keys);
        queryListing->setRows(std::move(rows), std::move(keys));
        // The listing holds every matching flight, so its size is their count: no second query.
        statusMsg->setText(QString::number(rs->recordCount()) + QStringLiteral(" records found"));
    } else if (auto counted = db.select(countStatement(sql), values)) {
        // A refused listing keeps its rows; the count of the matching flights still shows.
        statusMsg->setText(counted->idxField(1).stringValue() + QStringLiteral(" records found"));
    } else {
        // Both refused: the list, its selection and the status line stay as they were.
        return;
    }
    if (queryListing->listCount() > 0)
        queryListing->setListIndex(0);
}

void VexaWindow::FindAll_Action()
{
    const int noted = qMax(0, queryListing->listIndex());
    if (sortClause.isEmpty())
        sortClause = QStringLiteral(" order by fltDate desc");
    getFlights(kFindAllSelect + sortClause);
    if (noted > 0 && noted < queryListing->listCount())
        queryListing->setListIndex(noted);
    AddRec->setEnabled(true);
    SaveRec->setEnabled(false);
    findRecs->setEnabled(true);
    queryListing->setEnabled(true);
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
    CatList->setListIndex(0);
}

void VexaWindow::CatList_LostFocus()
{
    showDistance();
}

void VexaWindow::queryListing_HeaderPressed(int column, bool shift)
{
    // The hidden rowid column has no sort column.
    if (column < 0 || column >= int(kSortColumns.size()))
        return;
    mainquery = kHeadingSelect;
    sortClause = QStringLiteral(" order by ") + QLatin1String(kSortColumns[column]) +
                 (shift ? QStringLiteral(" desc") : QString());
    getFlights(mainquery + categoryCondition() + sortClause);
}

void VexaWindow::queryListing_Change()
{
    getSelectedFlight();
    AddRec->setEnabled(true);
    SaveRec->setEnabled(true);
    // Delete needs a stored flight in the form (none after emptying the list).
    DeleteRec->setEnabled(rowidvalue != 0);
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
