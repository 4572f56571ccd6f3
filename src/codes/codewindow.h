#pragma once

#include "codes/codelookup.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class AnchoredPlacement;
class ListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Everything that tells one code window from another: its form, its look-up and what its
// list's double-click serves.
struct CodeWindowDescription
{
    QString name;   // the window's objectName
    QString title;
    QSize size;     // the content area as designed; the rectangles below are given in it
    QSize minimumSize;
    QSize maximumSize;

    // The look-up row.
    QRect lookupItemRect;
    QRect lookupConditionRect;
    QRect lookupValueRect;
    QString lookupButtonName;  // doLookup, doLookupAirline, doLookupAircraft
    QRect lookupButtonRect;
    QRect sortLabelRect;
    QRect sortFieldRect;
    QString lookupItemTag = QStringLiteral("Item to lookup");
    QString lookupConditionTag = QStringLiteral("Lookup condition");
    QString lookupValueTag = QStringLiteral("What to lookup");
    QString lookupButtonTag;
    QString sortFieldTag;
    CodeLookup::Texts lookup;

    // The decoration picture (a Qt resource path; "" for none) and its place.
    QString picture;
    QRect canvasRect;

    // The result list: one shown column per heading and field; keyPosition is the 1-based place
    // of the rowid in the SELECT (0 when the list keeps none), stored as each row's key.
    QString listName;
    QRect listRect;
    QStringList headings;
    QStringList fields;
    QString widths;
    int keyPosition = 0;
    int rowHeight = 16;
    QString listTag;
    bool horizontalScrollBar = false;
    bool listTiedToAllEdges = true;   // else to the left, top and bottom edges only
    int codeColumn = 0;               // the column the pick-back delivers
    QStringList headingSortColumns;   // the columns a heading press re-sorts by; empty: no re-sort

    // The editor's three buttons: names (add, save, delete), rectangles and help tags.
    QStringList buttonNames;
    QList<QRect> buttonRects;
    QStringList buttonTags;

    // What the window does by itself.
    enum class Run { Never, WhenCallerEmpty, Always };
    Run lookupAtOpen = Run::Always;
    Run lookupAtActivation = Run::Never;
    bool disableSaveDeleteAtOpen = true;
    bool disableSaveDeleteAtActivation = false;
    bool focusAfterLookup = true;

    // The caller values the double-click serves, in the order they are tested.
    QStringList servedCallers;
};

// What a delivered code went into: the field to focus afterwards (none for the category popup).
struct PickTarget
{
    bool delivered = false;
    QWidget *focus = nullptr;
};

// Writes a picked code into the field that servedCaller names (one of a window's served values),
// opening that field's window when it is closed. The one place that knows every target.
PickTarget deliverPickedCode(const QString &servedCaller, const QString &code);
// The targets in the route map and in the reports window (their windows add their branches).
PickTarget pickIntoMap(const QString &servedCaller, const QString &code);
PickTarget pickIntoReports(const QString &servedCaller, const QString &code);

// The frame shared by the five code windows: the single window with its menu bar, the look-up
// row, the result list, its heading re-sort and shading, the pick-back, the confirmation dialog
// and the editor's button states. Each window gives its description and adds its editor.
class CodeWindow : public QMainWindow
{
    Q_OBJECT

public:
    ~CodeWindow() override;

    const CodeWindowDescription &description() const { return m_d; }

    // The field of another window that asked for a code; "" when none.
    QString caller;
    // The last look-up's statement without its order clause (its value bound).
    QString mainQuery;
    QVariantList mainQueryValues;

    QComboBox *lookupItem = nullptr;
    QComboBox *lookupCondition = nullptr;
    QLineEdit *lookupValue = nullptr;
    QPushButton *lookupButton = nullptr;
    QLabel *StaticText1 = nullptr;
    QComboBox *sortField = nullptr;
    QLabel *Canvas1 = nullptr;
    ListBox *resultList = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *deleteButton = nullptr;

    // Makes the window visible and brings it to the front.
    void Show();
    // The Code References menu commands: the column the next look-up searches, then Show.
    void showWithLookupItem(int row);

    // Runs the look-up (the Lookup button's Action), whatever the button's state.
    void pushLookup();
    // A heading press: the last look-up's rows again, ordered by the column.
    void resultHeaderPressed(int column, bool shift);
    // The double-click on a row: delivers its code to the field named by caller.
    void resultDoubleClick(int row);
    // The window became the active window (not on coming back from its own dialogs).
    void activated();

    enum class EditState { NoRecord, Record, NewRecord };
    void setEditState(EditState state);

    // The confirmation before a write: "Cancel" is the default button, the action the alternate
    // one; only the action answers true (Return and Escape mean "Cancel").
    bool confirm(const QString &message, const QString &explanation, const QString &action);
    void message(const QString &text);

    // One statement with its bound values.
    struct SqlStep
    {
        QString sql;
        QVariantList values;
    };
    // Runs the statements in order and commits. Returns "" when all of it went through; else the
    // change is rolled back and the database's text is returned (commitFailed tells whether the
    // statements went through and the commit failed).
    static QString writeAll(const QList<SqlStep> &steps, bool *commitFailed = nullptr);
    // One UPDATE per column of the row with that rowid, in the columns' order.
    static QList<SqlStep> columnUpdates(const QString &table, const QList<QPair<QString, QVariant>> &columns,
                                        qint64 rowid);

protected:
    explicit CodeWindow(const CodeWindowDescription &description);

    // Runs the window's opening and shows it; each window calls it at the end of its constructor.
    void open();
    // Steps of the window after the frame's: its own opening, after each look-up, and the list's
    // selection change.
    virtual void openEditor() {}
    virtual void afterLookup() {}
    virtual void selectionChanged() {}

    // Controls placed in the content area at their rectangles.
    QWidget *content() const { return m_content; }
    AnchoredPlacement *placement() const { return m_placement; }
    QLineEdit *addField(const char *name, const QRect &rect, const QString &tag);
    QLabel *addLabel(const char *name, const QRect &rect, const QString &text);
    // Takes every "'" out of the field's text (code fields, when they are left).
    static void removeApostrophes(QLineEdit *field);
    // Calls the handler when the field loses the focus.
    void onLostFocus(QWidget *field, std::function<void()> handler);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildFrame();
    void fill(const QString &sql, const QVariantList &values);
    void selectLookupText();

    CodeWindowDescription m_d;
    QWidget *m_content = nullptr;
    AnchoredPlacement *m_placement = nullptr;
    QHash<QObject *, std::function<void()>> m_lostFocus;
    int m_promptDepth = 0;
    bool m_backFromPrompt = false;
};
