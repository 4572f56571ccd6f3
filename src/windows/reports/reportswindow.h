#pragma once

#include "controls/multilinefield.h"
#include "data/reports/reportcaptions.h"
#include "data/reports/userquery.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

class AnchoredPlacement;
class ListBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QueryStopper;

// The reports window: a user-selectable report over the flight log (columns chosen by heading,
// period, code filters, sort keys or a count), the statistical reports, and free queries with a
// browser of the tables; each page exports what it shows as tab-separated text. It only reads.
class reportsWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit reportsWindow(QWidget *parent = nullptr);
    ~reportsWindow() override;

    // The statement of the last user-selectable report that ran without a database error.
    QString myQuery;
    // The reportList column whose heading was pressed last.
    int colNo = 0;
    ReportCaptions::Dictionary flightLogDictionary;
    // The tableList row last clicked.
    int clickedRow = -1;
    // The most the text of a free query's rows may take before the query is stopped.
    qint64 userQueryMostBytes = UserQuery::kMostRowsBytes;

    static const QString kReportStopped;

    // The code-list fields a code window serves by their names (airlinesQ ...), case ignored.
    QLineEdit *codeField(const QString &name) const;
    // Registers those fields as targets of the code windows' pick-back.
    static void registerPickTargets();

    // Page 1, "User Selectable Reports".
    QTabWidget *TabPanel1 = nullptr;
    QGroupBox *periodBox = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLineEdit *startDate = nullptr;
    QLineEdit *endDate = nullptr;
    QCheckBox *specificPeriod = nullptr;
    QLabel *StaticText3 = nullptr;
    QLineEdit *airlinesQ = nullptr;
    QLabel *StaticText4 = nullptr;
    QLineEdit *fromCitiesQ = nullptr;
    QLabel *StaticText5 = nullptr;
    QLineEdit *toCitiesQ = nullptr;
    QLabel *StaticText6 = nullptr;
    QLineEdit *classesQ = nullptr;
    QPushButton *viewReport = nullptr;
    ListBox *reportList = nullptr;
    QGroupBox *sortBox = nullptr;
    QComboBox *sortBy1 = nullptr;
    QComboBox *sortBy2 = nullptr;
    QComboBox *sortDir1 = nullptr;
    QComboBox *sortDir2 = nullptr;
    QLabel *StaticText7 = nullptr;
    QLabel *StaticText8 = nullptr;
    QLabel *StaticText11 = nullptr;
    QLineEdit *aircraftQ = nullptr;
    QLabel *StaticText12 = nullptr;
    QPushButton *exportUserSelecRpt = nullptr;
    QCheckBox *countIt = nullptr;
    QLabel *StaticText13 = nullptr;
    QLineEdit *reportTitle = nullptr;

    // Page 2, "Statistical Reports".
    ListBox *statList = nullptr;
    QComboBox *reportsPopup = nullptr;
    QPushButton *exportStatRpt = nullptr;

    // Page 3, "User Defined Query".
    ListBox *userdefList = nullptr;
    QPushButton *runUserQuery = nullptr;
    MultiLineField *userQueryFld = nullptr;
    ListBox *tableList = nullptr;
    QComboBox *tablePopup = nullptr;
    QLabel *TableListLabel = nullptr;
    QComboBox *queryPopup = nullptr;
    QPushButton *exportUserDefRpt = nullptr;

public slots:
    void TabPanel1_Change();
    void Event_Activate();
    void Event_Close();

    // Page 1: filters.
    void startDate_GotFocus();
    void startDate_KeyDown(int key);
    void startDate_LostFocus();
    void endDate_GotFocus();
    void endDate_KeyDown(int key);
    void endDate_LostFocus();
    void specificPeriod_Action();
    // The contextual menus of the code fields and the title: true when the item was chosen.
    bool airlinesQ_MouseDown(const QPoint &globalPos);
    bool fromCitiesQ_MouseDown(const QPoint &globalPos);
    bool toCitiesQ_MouseDown(const QPoint &globalPos);
    bool classesQ_MouseDown(const QPoint &globalPos);
    bool aircraftQ_MouseDown(const QPoint &globalPos);
    bool reportTitle_MouseDown(const QPoint &globalPos);

    // Page 1: columns and the report.
    bool reportList_HeaderPressed(int column);
    void colHeader_Action(const QString &item);
    void countIt_Action();
    void viewReport_Action();

    // Page 2: the statistical reports.
    void reportsPopup_Open();
    void reportsPopup_Change();

    // Page 3: the query, its history, the keyword menu and the table browser.
    void runUserQuery_Action();
    void queryPopup_Change(int row);
    bool userQueryFld_MouseDown(const QPoint &globalPos);
    void tablePopup_Change();
    void tableList_CellClick(int row);
    void tableList_DoubleClick(int row);
    void TableListLabel_MouseDown();
    void userdefList_HeaderPressed(int column);

    // Exports.
    void exportUserSelecRpt_Action();
    void exportStatRpt_Action();
    void exportUserDefRpt_Action();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void connectHandlers();
    void showTabPage(int page);
    // Asks the contextual menu of a field; true when its one item was chosen.
    bool fieldMenu(const QPoint &globalPos, const QString &item);

    void connectPages();
    void fitReportColumns();
    // Puts text in place of the query field's selection.
    void insertIntoQuery(const QString &text);

    AnchoredPlacement *m_placement = nullptr;
    // The width that a total's label needs in column 0, when it has that column to itself.
    int m_totalLabelNeed = 0;
    // The popup row of the statistical report shown.
    int m_statRow = 0;
    // The stopper of the query or statistical report running, nullptr when none runs.
    QueryStopper *m_stopper = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<QList<QWidget *>> m_tabPages;
};
