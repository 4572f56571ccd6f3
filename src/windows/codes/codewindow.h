#pragma once

#include "controls/anchoredplacement.h"
#include "data/codes/codelookup.h"
#include "data/codes/codetables.h"
#include "data/codes/codewrite.h"
#include "data/common/changenotice.h"
#include "data/common/loadedrecord.h"
#include "windows/codes/pickkey.h"

#include <QHash>
#include <QMainWindow>
#include <QPair>

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ListBox;
class MultiLineField;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Everything that tells one code window from another: its form, its look-up and what its
// list's double-click serves.
struct CodeWindowDescription
{
    QString name; // the window's objectName
    QString title;
    // The table the window keeps; its look-up's SELECT and the record its editor loads are the
    // table's (codeTableInfo).
    CodeTable table = CodeTable::Airports;
    QSize size; // the content area as designed; the rectangles below are given in it
    QSize minimumSize;
    QSize maximumSize;

    // The look-up row.
    QRect lookupItemRect;
    QRect lookupConditionRect;
    QRect lookupValueRect;
    QString lookupButtonName; // doLookup, doLookupAirline, doLookupAircraft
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

    // The result list: one shown column per heading and field, and the rowid (when the table's
    // look-up selects it) as each row's key.
    QString listName;
    QRect listRect;
    QStringList headings;
    QStringList fields;
    QString widths;
    int rowHeight = 16;
    QString listTag;
    bool horizontalScrollBar = false;
    bool listTiedToAllEdges = true; // else to the left, top and bottom edges only
    int codeColumn = 0;             // the column the pick-back delivers
    QStringList headingSortColumns; // the columns a heading press re-sorts by; empty: no re-sort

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

    // What Save's questions call a record ("airport").
    QString recordWord;
    // The column by which Save's questions name a stored record (the table's code column when
    // empty), and how they call it ("airport code"). Whether a stored record's value of it can be
    // changed is the column's (CodeColumn::changed).
    QString nameColumn;
    QString nameWords;

    // The fields whose requests the double-click serves.
    QList<PickKey> servedKeys;
};

// The frame shared by the five code windows: the single window with its menu bar, the look-up
// row, the result list, its heading re-sort and shading, the pick-back, the confirmation dialog
// and the editor's button states. Each window gives its description and adds its editor.
class CodeWindow : public QMainWindow
{
    Q_OBJECT

public:
    ~CodeWindow() override;

    const CodeWindowDescription &description() const { return m_d; }

    // The field of another window that asked for a code (pickKeyCaller of its key); "" when none.
    QString caller;
    // The field with that key asks for a code: the double-click delivers into it.
    void askFor(PickKey key) { caller = pickKeyCaller(key); }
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

    // The stored record the editor shows; none while it shows none (empty, or a new record).
    const std::optional<LoadedRecord> &record() const { return m_record; }
    bool hasRecord() const { return m_record.has_value(); }
    // What the user is told when a record whose fields were typed over was changed or removed
    // elsewhere; the editor keeps the typing as a new record.
    virtual QString typedRecordGoneMessage() const;

    CodeTable table() const { return m_d.table; }
    // The description of the window's table.
    const CodeTableInfo &tableInfo() const { return m_table; }
    // The editor field tied to the column (bindField); none when no field is.
    QWidget *fieldFor(const QString &column) const;

    using Outcome = CodeWrite::Outcome;
    // What follows a write of the window's table (CodeWrite, which announces a committed change).
    // Done: the loaded record read again when the write was on it (none when it was deleted).
    // Gone: the user has been told and the window lists its rows again. Failed: error holds the
    // database's text and commitFailed whether only the commit failed.
    Outcome afterWrite(const CodeWrite::Result &result, QString *error = nullptr, bool *commitFailed = nullptr);
    // Asks the forms that offer this window's codes in lists to fill them again, whether or not
    // anything was stored; the other code windows are not told, as nothing changed for them.
    void refillCodeLists();

    // The Delete button's flow, as each window words it: the field that names the record must
    // hold a value and the editor a stored record; the No/Yes question; a refusal checked after
    // the Yes; the guarded write and its outcome; then the buttons, and the look-up field takes
    // the focus.
    struct Deletion
    {
        bool keyEmpty = false; // the field that names the record is empty: emptyMessage is shown
        QString emptyMessage;
        bool stored = false; // the editor holds a stored record; nothing happens without one
        QString question;
        QString explanation = QStringLiteral("Deleting from the database is permanent.");
        // The write; none: CodeWrite::remove of the loaded record.
        std::function<CodeWrite::Result()> write;
        // After the Yes: a text that refuses the deletion (shown), or "" to go ahead.
        std::function<QString()> refusal;
        // The message for a failed write, from the database's text; none: that text itself.
        std::function<QString(const QString &error)> failureMessage;
        // A refusal, a failed write or a record gone meanwhile ends the flow there.
        bool failureEnds = false;
        std::function<void()> deleted; // after the deletion is committed
        // The buttons (and lists) afterwards, whether the record was deleted or not.
        std::function<void(bool deleted)> afterwards;
    };
    void deleteRecord(const Deletion &deletion);

    // The Save button's flow: the codes in capitals; each required column's field must hold a
    // value (its message is shown and it takes the focus); the window's own checks; the question,
    // Add or Change; the guarded write of the editor's fields (a new record's added columns, or a
    // stored record's changed ones) and its outcome; then the window's steps and a new look-up.
    void saveRecord();

protected:
    explicit CodeWindow(const CodeWindowDescription &description);

    // Runs the window's opening and shows it; each window calls it at the end of its constructor.
    void open();

    // Reads the stored row with that rowid (its record columns) and makes it the editor's
    // record; false when the row is gone (no record then).
    bool loadRecord(qint64 rowid);
    // The loaded record's stored value of a column as text ("" for NULL or without a record).
    QString recordText(const char *column) const;
    QString recordText(const QString &column) const;
    // The editor shows no stored record any more.
    void forgetRecord() { setRecord(std::nullopt); }
    // Empties the editor's fields; the frame calls it when the loaded record is gone.
    virtual void clearEditor() {}
    // Steps of the window after the frame's: its own opening, after each look-up, and the list's
    // selection change.
    virtual void openEditor() {}
    virtual void afterLookup() {}
    virtual void selectionChanged() {}

    // Ties an editor field (a QLineEdit or a MultiLineField) to a column of the table: it takes the
    // column's typing limit and letter rule, shows the loaded record's value (showRecord), is
    // emptied by clearFieldTexts and gives Save the column's value. emptyMessage is what Save says
    // while the field of a required column is empty.
    void bindField(QWidget *field, const QString &column, const QString &emptyMessage = QString());
    // The column a field is tied to; none for another field.
    const CodeColumn *columnOf(const QWidget *field) const;
    // Each tied field shows its column's value of the loaded record.
    void showRecord();
    // Empties every tied field, leaving nothing in it to undo.
    void clearFieldTexts();
    // What a code field does when it is left (its column's letter rule).
    void codeFieldLeft(QLineEdit *field);

    // How the name typed (the description's nameColumn) stands to the one the held record stores:
    // the same (also without a record), the same code in other letters (a code column's value
    // respelt under the code rule), or another one.
    enum class Renaming { None, Respelt, Other };
    Renaming renaming() const;
    // The held record's stored name ("" without a record).
    QString heldName() const;
    // The refusal of a code typed over a stored record's that another row holds: "The airport code
    // 'FRA' cannot be changed to 'LHR': the airport code 'LHR' is already in the database."
    static QString codeTakenMessage(const QString &words, const QString &held, const QString &typed, const QString &other);

    // Save's steps of each window.
    struct SaveTarget
    {
        bool adding = true;    // the editor's record is added; else a stored one is changed
        bool onLoaded = false; // the record changed is the loaded one, which guards the write
        // The rows changed are stored with this code, which the code typed respells (the same code
        // under the code rule, in other letters): the code column is rewritten with the code typed.
        // Empty: the rows are those of the code typed, and the code column keeps its value.
        QString respelledCode = {};
    };
    // After the required fields: false stops Save (the window has said why).
    virtual bool checkEditor() { return true; }
    // Whether Save adds or changes. By default it adds without a held record; with one it changes
    // it, its name respelt or (where the column can change) replaced by the one typed; a name that
    // cannot change makes Save add a new record, the held one left as it is.
    virtual SaveTarget saveTarget();
    // The question before the write: its message and explanation, which name the record by its
    // recordWord and savedName.
    virtual QPair<QString, QString> saveQuestion(bool adding) const;
    // How Save's question names the record: by default the code typed.
    virtual QString savedName(bool adding) const;
    // The message for a failed write, from the database's text.
    virtual QString saveFailureMessage(bool adding, const QString &error, bool commitFailed) const;
    // After a committed write, before the look-up runs again.
    virtual void saved(bool adding) { Q_UNUSED(adding) }

    // Controls placed in the content area at their rectangles.
    QWidget *content() const { return m_content; }
    AnchoredPlacement *placement() const { return m_placement; }
    QLineEdit *addField(const char *name, const QRect &rect, const QString &tag);
    QLabel *addLabel(const char *name, const QRect &rect, const QString &text);
    // A multi-line field (remarks, descriptions) in the fields' font; Tab moves on from it.
    MultiLineField *addTextBox(const char *name, const QRect &rect, const QString &tag, bool scrollBarShown);
    // The vertical line between the look-up and the editor: a plain black line, or a sunken one.
    QFrame *addSeparator(const char *name, const QRect &rect, bool sunken,
                         AnchoredPlacement::Edges edges = AnchoredPlacement::TopLeft);
    // Takes every "'" out of the field's text (code fields, when they are left).
    static void removeApostrophes(QLineEdit *field);
    // Puts a code field's text in capitals, as codes are stored, letter by letter: a capital never
    // makes the text longer ("ß" stays "ß"), so a code typed within its field's limit stays within
    // it. When column names the loaded record's code that the field shows, that code typed in any
    // case keeps its stored form: a code stored in small letters (a reload and the import keep
    // case) is never turned into another code by leaving the field or saving the record.
    void toCapitals(QLineEdit *field, const QString &column = QString()) const;
    // Calls the handler when the field loses the focus.
    void onLostFocus(QWidget *field, std::function<void()> handler);
    // Replaces a field's whole text as one edit, which Undo takes back (setText would clear the
    // field's undo history).
    static void replaceText(QLineEdit *field, const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildFrame();
    const CodeColumn &nameColumn() const;
    // The question before a write that changes or keeps the held record's name: the change of the
    // name itself names both, and a name that cannot change is said to stay before the question
    // for the write Save makes instead.
    QPair<QString, QString> renamingQuestion(const SaveTarget &target) const;
    // The changes of the held record's name and one-row codes that a change of it stores, as its
    // question names them ("the IATA code from 'IB' to 'XY'"); none when it keeps them.
    QStringList renamedValues() const;
    // A one-row code typed over the held record's that another row holds: the user is told, naming
    // both codes, the field takes the focus, and true is returned. A Save never makes a second row
    // of a code from a stored record.
    bool codeTaken();
    // The editor's record becomes that one (none: no record). Each limited field is held to its
    // column's limit, or to the length of the record's value where that is longer.
    void setRecord(std::optional<LoadedRecord> record);
    void fill(const CodeLookup::Request &request);
    void selectLookupText();
    // Lists again when another window or a reload replaced rows of this window's table.
    void refreshAfterOthersChange(CodeTable table, QObject *source);
    // Lists the last look-up again and finds the loaded record again by its stored values, or
    // lets it go: with keepTyping an editor typed over keeps the typing as a new record (the user
    // is told), otherwise, and when the editor shows the record as loaded, the editor is emptied.
    void refresh(bool keepTyping);
    void findRecordAgain(bool keepTyping);
    // The texts of the editor's fields, to tell typing from the record as it was loaded.
    QStringList editorTexts() const;
    // The text of an editor field, and setting it.
    static QString fieldText(const QWidget *field);
    static void setFieldText(QWidget *field, const QString &text);

    struct Binding
    {
        QWidget *field = nullptr;
        const CodeColumn *column = nullptr;
        QString emptyMessage;
    };
    QList<Binding> m_bindings; // in the order of the table's columns

    std::optional<LoadedRecord> m_record;
    QStringList m_loadedTexts; // editorTexts() as the record was loaded or last written

    std::optional<CodeLookup::Request> m_lookup; // the last look-up, which a heading press re-sorts
    std::optional<CodeLookup::Request> m_listed; // what filled the list last
    // The look-up that waits for long work to end, the latest asked for: one runs, not every one.
    std::optional<CodeLookup::Request> m_waiting;

    CodeWindowDescription m_d;
    const CodeTableInfo &m_table;
    QWidget *m_content = nullptr;
    AnchoredPlacement *m_placement = nullptr;
    QHash<QObject *, std::function<void()>> m_lostFocus;
    int m_promptDepth = 0;
    bool m_backFromPrompt = false;
};
