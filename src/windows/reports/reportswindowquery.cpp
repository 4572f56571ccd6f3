// The user-defined query page: the table list at each visit, the statement run on a read-only
// connection, its history, the keyword menu and the table and column names put into the query.

#include "windows/reports/reportswindow.h"

#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/waitcursor.h"
#include "data/common/messagequote.h"
#include "data/reports/schemanames.h"
#include "data/reports/userquery.h"
#include "windows/general/appservices.h"
#include "windows/reports/querystopper.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

namespace {

const QString kClearQueries = QStringLiteral("Clear Queries...");

const QStringList kKeywords = {QStringLiteral("select "),    QStringLiteral(" from "),     QStringLiteral(" where "),
                               QStringLiteral(" group by "), QStringLiteral(" order by "), QStringLiteral(" desc "),
                               QStringLiteral(" having "),   QStringLiteral("-"),          QStringLiteral(" = "),
                               QStringLiteral(" <> "),       QStringLiteral(" like "),     QStringLiteral(" and "),
                               QStringLiteral(" or "),       QStringLiteral(" not "),      QStringLiteral(" in ( "),
                               QStringLiteral(" between "),  QStringLiteral("-"),          QStringLiteral(" || "),
                               QStringLiteral("-"),          QStringLiteral(" * "),        QStringLiteral(" count(*)")};

// The history's two fixed rows: a separator and "Clear Queries...".
void resetHistory(QComboBox *popup)
{
    popup->clear();
    popup->insertSeparator(0);
    popup->addItem(kClearQueries);
    popup->setCurrentIndex(0);
}

} // namespace

void reportsWindow::connectPages()
{
    connect(reportsPopup, &QComboBox::currentIndexChanged, this, &reportsWindow::reportsPopup_Change);
    connect(runUserQuery, &QPushButton::clicked, this, &reportsWindow::runUserQuery_Action);
    // Only a row the user chooses acts: filling or selecting rows in code chooses nothing.
    connect(queryPopup, &QComboBox::activated, this, &reportsWindow::queryPopup_Change);
    connect(tablePopup, &QComboBox::activated, this, &reportsWindow::tablePopup_Change);
    connect(tableList, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { tableList_CellClick(index.row()); });
    connect(tableList, &ListBox::rowDoubleClicked, this, &reportsWindow::tableList_DoubleClick);
    connect(userdefList, &ListBox::headerPressed, this, [this](int column, bool) { userdefList_HeaderPressed(column); });
    userQueryFld->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(userQueryFld, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { userQueryFld_MouseDown(userQueryFld->mapToGlobal(pos)); });
    TableListLabel->installEventFilter(this);
    resetHistory(queryPopup);
}

// Page change: each visit to the query page lists the tables in name order and the first one's columns.
void reportsWindow::TabPanel1_Change()
{
    if (TabPanel1->currentIndex() != 2)
        return;
    const std::optional<QStringList> tables = SchemaNames::tableNames(App()->database());
    if (!tables) {
        App()->prompts().msgBox(QStringLiteral("Table list could not be loaded."));
        return;
    }
    if (!tables->isEmpty()) {
        tablePopup->clear();
        tablePopup->addItems(*tables);
    }
    if (tablePopup->count() > 0) {
        tablePopup->setCurrentIndex(0);
        tablePopup_Change();
    }
}

void reportsWindow::tablePopup_Change()
{
    tableList->deleteAllRows();
    const std::optional<QVector<QStringList>> columns = SchemaNames::tableColumns(App()->database(), tablePopup->currentText());
    if (!columns) {
        tableList->addRow({QStringLiteral("Table not found")});
        return;
    }
    tableList->setRows(*columns);
}

void reportsWindow::tableList_CellClick(int row)
{
    clickedRow = row;
}

// The name of the row double-clicked goes in at the insertion point: after a comma unless the
// character before it is a blank or a comma, or nothing stands before it.
void reportsWindow::tableList_DoubleClick(int row)
{
    if (row < 0 || row >= tableList->listCount())
        return;
    clickedRow = row;
    const QString name = tableList->cell(row, 0);
    const QString text = userQueryFld->text();
    const int position = userQueryFld->textPosition(userQueryFld->textCursor().selectionStart());
    const QChar before = position > 0 ? text.at(position - 1) : QChar(u' ');
    userQueryFld->setFocus();
    insertIntoQuery(before == u' ' || before == u',' ? name : QLatin1Char(',') + name);
}

void reportsWindow::TableListLabel_MouseDown()
{
    insertIntoQuery(tablePopup->currentText());
}

void reportsWindow::insertIntoQuery(const QString &text)
{
    QTextCursor cursor = userQueryFld->textCursor();
    cursor.insertText(text);
    userQueryFld->setTextCursor(cursor);
}

bool reportsWindow::userQueryFld_MouseDown(const QPoint &globalPos)
{
    const int chosen = App()->prompts().popupMenu(kKeywords, globalPos);
    if (chosen >= 0 && chosen < kKeywords.size() && kKeywords.at(chosen) != QLatin1String("-"))
        insertIntoQuery(kKeywords.at(chosen));
    return true;
}

// While a query runs the button stops it, as Escape does. The query runs on a thread of its own,
// from the opening of its connection to its last row, while the windows keep painting here.
void reportsWindow::runUserQuery_Action()
{
    if (m_stopper) {
        m_stopper->stop();
        return;
    }
    const QString text = userQueryFld->text();
    if (!UserQuery::accepted(text)) {
        App()->prompts().msgBox(UserQuery::kRefused);
        return;
    }
    UserQueryResult result;
    {
        WaitCursor wait;
        UserQuery::Stop stop;
        QueryStopper stopper(this, runUserQuery, [&stop] { stop.request(); });
        m_stopper = &stopper;
        const QString caption = runUserQuery->text();
        runUserQuery->setText(QStringLiteral("Stop"));
        result = UserQuery::run(
            App()->database(), text, &stop, [&stopper] { stopper.turn(); }, userQueryMostBytes);
        runUserQuery->setText(caption);
        m_stopper = nullptr;
    }
    // A stopped or refused query leaves the page as it was, as a text refused before it ran does; one
    // that failed empties the list. One cut short lists the rows it read, then says so.
    if (result.outcome != UserQueryResult::Ran && result.outcome != UserQueryResult::Cut) {
        if (result.outcome == UserQueryResult::Failed)
            userdefList->deleteAllRows();
        App()->prompts().msgBox(result.message);
        return;
    }
    // Headings only from a result with a row; otherwise the previous ones stay.
    if (!result.headings.isEmpty()) {
        userdefList->setColumnCount(int(result.headings.size()));
        userdefList->setHeadings(result.headings);
    }
    m_sortColumn = -1;
    // The history shows the start of a long query, which it would otherwise measure and paint whole
    // at every paint; the row keeps the whole query.
    queryPopup->insertItem(0, MessageQuote::quoted(text), text);
    queryPopup->setCurrentIndex(0);
    userdefList->setRows(std::move(result.rows));
    exportUserDefRpt->setEnabled(true);
    if (result.outcome == UserQueryResult::Cut)
        App()->prompts().msgBox(result.message);
}

void reportsWindow::queryPopup_Change(int row)
{
    const QString chosen = queryPopup->itemText(row);
    if (chosen.compare(kClearQueries, Qt::CaseInsensitive) == 0) {
        if (App()->prompts().confirmDestructive(
                QStringLiteral("Erase all the queries?"),
                QStringLiteral("You will have to retype any queries stored here if you do this.")))
            resetHistory(queryPopup);
        else
            queryPopup->setCurrentIndex(0);
        return;
    }
    // The separator row writes nothing.
    if (queryPopup->itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
        return;
    const QVariant query = queryPopup->itemData(row);
    userQueryFld->setText(query.isValid() ? query.toString() : chosen);
}

// A heading press sorts the rows by that column, descending at the next press of the same heading.
void reportsWindow::userdefList_HeaderPressed(int column)
{
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    // A long result is sorted on a thread of its own: the windows keep painting, under the wait
    // cursor, and take no input meanwhile.
    const WaitCursor wait;
    userdefList->sortByColumn(column, m_sortOrder, ListBox::Apart);
}
