#pragma once

#include <QDate>
#include <QMainWindow>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class ListBox;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
struct ImportColumnMap;
struct ImportOutcome;
struct ImportSettings;

// "Database Utilities": the tables' backups and reloads, their re-creation, the compaction of the
// database, and the import of a flight log kept elsewhere as tab-separated text. One instance at a
// time, opened from the Utility menu.
class DBUtilsWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DBUtilsWindow(QWidget *parent = nullptr);
    ~DBUtilsWindow() override;

    // The import file chosen with Select Datafile; "" when none (also after a cancelled choice).
    QString UserFlightlogFile;

    // The import's date reader: the locale's date forms, else an SQL date with year 1 to 2999,
    // month 1 to 12 and a day that exists. std::nullopt when the text is neither.
    static std::optional<QDate> cvtDate(const QString &text);

    // The column map as userColumns shows it now: row i's field position and check box for target i.
    ImportColumnMap columnMap() const;
    bool importRunning() const { return m_importing; }

    // The controls, named as their objectName.
    QTabWidget *TabPanel1 = nullptr;
    // Backup Tables
    QPushButton *PushButton5 = nullptr;
    QPushButton *PushButton6 = nullptr;
    QPushButton *PushButton7 = nullptr;
    QPushButton *PushButton8 = nullptr;
    QPlainTextEdit *EditField2 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *PushButton9 = nullptr;
    // Load Tables
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;
    QPushButton *PushButton3 = nullptr;
    QPushButton *PushButton4 = nullptr;
    QPlainTextEdit *EditField1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *PushButton10 = nullptr;
    QPlainTextEdit *EditField3 = nullptr;
    QPushButton *PushButton12 = nullptr;
    // Import Flightlog
    ListBox *userColumns = nullptr;
    ListBox *flightLogColumns = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QPushButton *selectDatafile = nullptr;
    QPushButton *ImportFlightlog = nullptr;
    QCheckBox *ignoreHeaderRow = nullptr;
    QPlainTextEdit *EditField4 = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QCheckBox *deleteCurContents = nullptr;
    QLabel *checkMsg = nullptr;
    QLabel *StaticText5 = nullptr;
    QLabel *StaticText6 = nullptr;
    // Maintenance
    QPushButton *PushButton13 = nullptr;
    QPlainTextEdit *EditField5 = nullptr;
    QLabel *StaticText7 = nullptr;
    QPushButton *PushButton14 = nullptr;
    QLabel *Canvas1 = nullptr;

public slots:
    // The table buttons: each starts its one method of the application.
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton4_Action();
    void PushButton5_Action();
    void PushButton6_Action();
    void PushButton7_Action();
    void PushButton8_Action();
    void PushButton9_Action();
    void PushButton10_Action();
    void PushButton13_Action();
    // Compress Database.
    void PushButton14_Action();
    // Update GMT offsets (its button never shows).
    void PushButton12_Action();

    // The import page.
    void selectDatafile_Action();
    void userColumns_CellAction(int row, int column);
    void userColumns_Change();
    void flightLogColumns_Change();
    void ScrollBar1_Open();
    void ScrollBar1_ValueChanged(int value);
    void ImportFlightlog_Action();

private:
    void buildLayout();
    void connectHandlers();
    void showTabPage(int page);
    // Whether checkMsg shows while its page is shown.
    void setCheckMsgShown(bool shown);
    // "No file ready" (false) or "file ready" (true).
    void setFileReady(bool ready);
    // The two fills of the column map; each calls stillOpen after every row it adds and stops,
    // returning false, once that returns false.
    bool fillUserColumns(const QStringList &fields, const std::function<bool()> &stillOpen);
    bool evenOutLists(const std::function<bool()> &stillOpen);
    void updateScrollRange();
    // One import run, the Import button busy meanwhile.
    ImportOutcome runImport(const ImportSettings &settings);

    QVector<QVector<QWidget *>> m_tabPages;
    bool m_checkMsgShown = false;
    bool m_importing = false;
};
