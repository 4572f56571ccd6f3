// The code-window frame: the form shared by the five code windows, the look-up, the list fill,
// the heading re-sort, the pick-back and the editor's button states.

#include "codes/codewindow.h"

#include "core/menubar1.h"
#include "core/vexa.h"
#include "platform/anchoredplacement.h"
#include "platform/listbox.h"
#include "platform/uifonts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

// The pictures are built into the library; a static library must register them itself.
static void initCodePictures()
{
    Q_INIT_RESOURCE(codes);
}

namespace {

const QColor kShade(0xE8, 0xE9, 0xFF);

} // namespace

// The description is copied into m_d first because buildFrame and the sizing below read every
// rectangle, caption and size from it. The description's sizes are for the content area only, so
// the menu bar's height is added to each. For example, a designed size of 600x400 with a 22-pixel
// menu bar resizes the window to 600x422.
CodeWindow::CodeWindow(const CodeWindowDescription &description) : m_d(description)
{
    initCodePictures();
    setObjectName(m_d.name);
    setWindowTitle(m_d.title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The menu bar must exist before the sizing lines, because its size hint gives the height that
    // is added to every size.
    setMenuBar(App()->menuBar().createFor(this));
    buildFrame();
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(m_d.minimumSize + QSize(0, menuHeight));
    // Capping the height at QWIDGETSIZE_MAX minus the menu height keeps the sum within
    // QWIDGETSIZE_MAX. An unlimited maximum of QWIDGETSIZE_MAX first becomes QWIDGETSIZE_MAX-22,
    // and adding 22 brings it back to QWIDGETSIZE_MAX.
    setMaximumSize(m_d.maximumSize.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX - menuHeight)) +
                   QSize(0, menuHeight));
    resize(m_d.size + QSize(0, menuHeight));
}

CodeWindow::~CodeWindow() = default;

void CodeWindow::buildFrame()
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    setCentralWidget(m_content);
    // Every control below is placed through this object with a rectangle measured in the designed
    // content size m_d.size.
    m_placement = new AnchoredPlacement(m_content, m_d.size);
    using Edge = AnchoredPlacement::Edge;

    auto popup = [this](const char *name, const QRect &rect, const QStringList &rows, const QString &tag) {
        auto *combo = new QComboBox(m_content);
        combo->setObjectName(QString::fromLatin1(name));
        combo->addItems(rows);
        combo->setToolTip(tag);
        combo->setFont(UiFonts::system(12));
        m_placement->place(combo, rect);
        return combo;
    };
    // Captions are kept in the order of the columns, so row i of a popup stands for column i of
    // the lookup texts.
    auto captions = [](const QList<CodeLookup::Column> &columns) {
        QStringList rows;
        for (const CodeLookup::Column &c : columns)
            rows << c.caption;
        return rows;
    };

    lookupItem = popup("lookupItem", m_d.lookupItemRect, captions(m_d.lookup.lookupItems), m_d.lookupItemTag);
    lookupCondition = popup("lookupCondition", m_d.lookupConditionRect,
                            {QStringLiteral("is"), QStringLiteral("contains"), QStringLiteral("begins with"),
                             QStringLiteral("ends with")},
                            m_d.lookupConditionTag);
    // Row 1 is "contains", the condition a new window starts with.
    lookupCondition->setCurrentIndex(1);
    lookupValue = addField("lookupValue", m_d.lookupValueRect, m_d.lookupValueTag);
    lookupButton = new QPushButton(QStringLiteral("Lookup"), m_content);
    lookupButton->setObjectName(m_d.lookupButtonName);
    lookupButton->setToolTip(m_d.lookupButtonTag);
    // Lookup is the default button, but no button is auto-default. Return is therefore handled in
    // keyPressEvent and never moves to whichever button has the focus.
    lookupButton->setDefault(true);
    lookupButton->setAutoDefault(false);
    m_placement->place(lookupButton, m_d.lookupButtonRect);
    StaticText1 = addLabel("StaticText1", m_d.sortLabelRect, QStringLiteral("Sort by:"));
    sortField = popup("sortField", m_d.sortFieldRect, captions(m_d.lookup.sortItems), m_d.sortFieldTag);

    // Canvas1 is created only when a picture is given; otherwise it stays nullptr.
    if (!m_d.picture.isEmpty()) {
        Canvas1 = new QLabel(m_content);
        Canvas1->setObjectName(QStringLiteral("Canvas1"));
        Canvas1->setPixmap(QPixmap(m_d.picture));
        Canvas1->setFocusPolicy(Qt::NoFocus);
        m_placement->place(Canvas1, m_d.canvasRect);
    }

    resultList = new ListBox(m_content);
    resultList->setObjectName(m_d.listName);
    resultList->setToolTip(m_d.listTag);
    // When the rows carry a key, one extra column headed "rowID" is added. For example, three
    // headings with keyPosition 1 give four columns.
    resultList->setColumnCount(int(m_d.headings.size()) + (m_d.keyPosition > 0 ? 1 : 0));
    QStringList headings = m_d.headings;
    if (m_d.keyPosition > 0)
        headings << QStringLiteral("rowID");
    resultList->setHeadings(headings);
    resultList->setColumnWidths(m_d.widths);
    resultList->setShadeColor(kShade);
    resultList->setFont(UiFonts::system(11));
    // Headings a size smaller, so that those of the narrow code columns show whole.
    resultList->horizontalHeader()->setFont(UiFonts::system(10));
    // A row height of zero or less leaves the list's own default row height.
    if (m_d.rowHeight > 0)
        resultList->setDefaultRowHeight(m_d.rowHeight);
    resultList->setHorizontalScrollBarPolicy(m_d.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    resultList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // When the list is not tied to the right edge, its width stays fixed as the window is resized.
    m_placement->place(resultList, m_d.listRect,
                       m_d.listTiedToAllEdges ? AnchoredPlacement::Edges(Edge::All)
                                              : AnchoredPlacement::Edges(Edge::Left | Edge::Top | Edge::Bottom));

    const QStringList captionsOfButtons = {QStringLiteral("Add"), QStringLiteral("Save"), QStringLiteral("Delete")};
    QPushButton **buttons[] = {&addButton, &saveButton, &deleteButton};
    // Only as many buttons are made as there are names, up to three, and missing ones stay
    // nullptr. A shorter list of rectangles or tags yields an empty QRect or an empty tooltip
    // through value().
    for (int i = 0; i < 3 && i < m_d.buttonNames.size(); ++i) {
        auto *b = new QPushButton(captionsOfButtons.at(i), m_content);
        b->setObjectName(m_d.buttonNames.at(i));
        b->setToolTip(m_d.buttonTags.value(i));
        b->setFont(UiFonts::smallSystem());
        b->setAutoDefault(false);
        m_placement->place(b, m_d.buttonRects.value(i));
        *buttons[i] = b;
    }

    connect(lookupButton, &QPushButton::clicked, this, &CodeWindow::pushLookup);
    // Changing the sort field reruns the whole look-up. A heading press, by contrast, only
    // re-sorts the last statement.
    connect(sortField, &QComboBox::currentIndexChanged, this, &CodeWindow::pushLookup);
    connect(resultList, &ListBox::headerPressed, this, &CodeWindow::resultHeaderPressed);
    connect(resultList, &ListBox::rowDoubleClicked, this, &CodeWindow::resultDoubleClick);
    // selectionChanged is virtual, so each window's own override receives the list's change
    // signal.
    connect(resultList, &ListBox::change, this, [this] { selectionChanged(); });
    lookupValue->installEventFilter(this);
}

QLineEdit *CodeWindow::addField(const char *name, const QRect &rect, const QString &tag)
{
    auto *field = new QLineEdit(m_content);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(tag);
    field->setFont(UiFonts::smallSystem(12));
    m_placement->place(field, rect);
    return field;
}

QLabel *CodeWindow::addLabel(const char *name, const QRect &rect, const QString &text)
{
    auto *label = new QLabel(text, m_content);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A caption wider than its place is drawn a size smaller rather than cut.
    QFont font = UiFonts::smallSystem();
    // The font shrinks one pixel at a time until the text fits, but never below 9 pixels. A
    // caption still too wide at 9 pixels is drawn at 9 pixels anyway.
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(text) > rect.width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    m_placement->place(label, rect);
    return label;
}

void CodeWindow::removeApostrophes(QLineEdit *field)
{
    // The text is replaced only when it holds an apostrophe, so a field without one keeps its
    // cursor and selection.
    if (field->text().contains(QLatin1Char('\'')))
        field->setText(QString(field->text()).remove(QLatin1Char('\'')));
}

void CodeWindow::onLostFocus(QWidget *field, std::function<void()> handler)
{
    // Each field holds a single handler, so registering the same field again replaces the earlier
    // handler.
    m_lostFocus.insert(field, std::move(handler));
    field->installEventFilter(this);
}

void CodeWindow::open()
{
    // The window's own opening runs first so that its editor exists when the look-up calls
    // afterLookup. Save and Delete are disabled after the look-up, overriding any state
    // afterLookup gave them.
    openEditor();
    using Run = CodeWindowDescription::Run;
    if (m_d.lookupAtOpen == Run::Always || (m_d.lookupAtOpen == Run::WhenCallerEmpty && caller.isEmpty()))
        pushLookup();
    if (m_d.disableSaveDeleteAtOpen) {
        saveButton->setEnabled(false);
        deleteButton->setEnabled(false);
    }
    selectLookupText();
    show();
}

void CodeWindow::Show()
{
    show();
    // Raising and activating the window brings it to the front, and the activation reaches
    // changeEvent, which can run activated().
    raise();
    activateWindow();
}

void CodeWindow::showWithLookupItem(int row)
{
    lookupItem->setCurrentIndex(row);
    Show();
}

void CodeWindow::pushLookup()
{
    // When the look-up cannot be built, only the message is shown. The list, mainQuery and
    // mainQueryValues all keep the previous look-up.
    const CodeLookup::Statement s = CodeLookup::build(m_d.lookup, lookupItem->currentText(),
                                                      lookupCondition->currentText(), sortField->currentText(),
                                                      lookupValue->text());
    if (!s.error.isEmpty()) {
        message(s.error);
        return;
    }
    // The statement and its values are kept so that a heading press can re-sort the same rows with
    // the same bound values.
    mainQuery = s.mainQuery;
    mainQueryValues = s.values;
    fill(s.sql(), s.values);
    afterLookup();
    if (m_d.focusAfterLookup) {
        lookupValue->setFocus();
        selectLookupText();
    }
}

void CodeWindow::resultHeaderPressed(int column, bool shift)
{
    // A press is ignored when the column has no entry in headingSortColumns, or when no look-up
    // has run yet.
    if (column < 0 || column >= m_d.headingSortColumns.size() || mainQuery.isEmpty())
        return;
    fill(CodeLookup::resortSql(mainQuery, m_d.headingSortColumns.at(column), shift), mainQueryValues);
}

void CodeWindow::fill(const QString &sql, const QVariantList &values)
{
    // Each field is located by name in the result, and a field the result lacks gives -1 and so an
    // empty cell. The key is read by position instead: keyPosition 1 reads result column 0.
    auto rs = App()->VexaDB->select(sql, values);
    // A statement the database refuses leaves the list as it was.
    if (!rs)
        return;
    QVector<int> columns;
    for (const QString &field : std::as_const(m_d.fields))
        columns << rs->columnIndex(field);
    const int rowCount = rs->recordCount();
    QVector<QStringList> rows;
    QVector<qint64> keys;
    rows.reserve(rowCount);
    if (m_d.keyPosition > 0)
        keys.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QStringList cells;
        cells.reserve(columns.size());
        for (int c : std::as_const(columns))
            cells << (c >= 0 ? rs->value(r, c).toString() : QString());
        rows.append(std::move(cells));
        if (m_d.keyPosition > 0)
            keys.append(rs->value(r, m_d.keyPosition - 1).toLongLong());
    }
    // A refill leaves the editor as it is: it is no selection change.
    const QSignalBlocker quiet(resultList);
    resultList->setRows(std::move(rows), std::move(keys));
    resultList->setListIndex(-1);
}

void CodeWindow::selectLookupText()
{
    lookupValue->setSelection(0, int(lookupValue->text().size()));
}

void CodeWindow::resultDoubleClick(int row)
{
    // When the caller matches none of the served values, or the row is out of range, nothing
    // happens. If delivery fails, the window stays open and caller is kept.
    const int served = CodeLookup::matchCaller(m_d.servedCallers, caller);
    if (served < 0 || row < 0 || row >= resultList->listCount())
        return;
    const PickTarget target = deliverPickedCode(m_d.servedCallers.at(served), resultList->cell(row, m_d.codeColumn));
    if (!target.delivered)
        return;
    caller.clear();
    // The window closes before the target field takes the focus, so the field's window ends up
    // focused.
    close();
    if (target.focus)
        target.focus->setFocus();
}

void CodeWindow::activated()
{
    using Run = CodeWindowDescription::Run;
    if (m_d.lookupAtActivation == Run::Always ||
        (m_d.lookupAtActivation == Run::WhenCallerEmpty && caller.isEmpty()))
        pushLookup();
    if (m_d.disableSaveDeleteAtActivation) {
        saveButton->setEnabled(false);
        deleteButton->setEnabled(false);
    }
}

void CodeWindow::setEditState(EditState state)
{
    // NoRecord enables Add only; Record enables all three buttons; NewRecord enables Save only.
    addButton->setEnabled(state != EditState::NewRecord);
    saveButton->setEnabled(state != EditState::NoRecord);
    deleteButton->setEnabled(state == EditState::Record);
}

bool CodeWindow::confirm(const QString &message, const QString &explanation, const QString &action)
{
    Question q;
    q.message = message;
    q.explanation = explanation;
    q.actionCaption = QStringLiteral("Cancel");
    q.alternateCaption = action;
    q.escapeCaption = QStringLiteral("Cancel");
    // m_promptDepth stays raised while the dialog is up, so changeEvent does not treat the
    // resulting activation changes as the window being activated.
    ++m_promptDepth;
    const QString answer = App()->prompts().ask(q);
    --m_promptDepth;
    // The result is true only when the answer is the action's caption; "Cancel" from the default
    // button or from Escape gives false.
    return answer == action;
}

void CodeWindow::message(const QString &text)
{
    ++m_promptDepth;
    App()->prompts().msgBox(text);
    --m_promptDepth;
}

QString CodeWindow::writeAll(const QList<SqlStep> &steps, bool *commitFailed)
{
    Database &db = *App()->VexaDB;
    bool ok = true;
    // The steps stop at the first failing statement. When every statement succeeds, commitFailed
    // receives true, so a non-empty return with commitFailed true means the commit itself failed.
    for (const SqlStep &step : steps)
        if (!(ok = db.execute(step.sql, step.values)))
            break;
    if (commitFailed)
        *commitFailed = ok;
    if (ok && db.commit())
        return QString();
    // The error text is read before the rollback, and the rollback runs whether a statement or the
    // commit failed.
    const QString error = db.errorMessage();
    db.rollback();
    return error;
}

QList<CodeWindow::SqlStep> CodeWindow::columnUpdates(const QString &table, const QList<QPair<QString, QVariant>> &columns,
                                                     qint64 rowid)
{
    QList<SqlStep> steps;
    for (const auto &[column, value] : columns)
        steps.append({QStringLiteral("update %1 set %2 = ? where rowID = ?").arg(table, column), {value, rowid}});
    return steps;
}

bool CodeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lookupValue) {
        // Getting the focus or a press selects the whole text; the press then goes on as usual,
        // so the selection is made once the field has taken it.
        if (event->type() == QEvent::FocusIn)
            selectLookupText();
        else if (event->type() == QEvent::MouseButtonPress)
            QTimer::singleShot(0, this, [this] { selectLookupText(); });
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the field, not the window (another window, a dialog or a menu coming up).
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // value() returns an empty function for any field without a handler, and an empty function
        // tests false.
        auto handler = m_lostFocus.value(watched);
        if (handler && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            handler();
    }
    // No event is consumed here; every event still reaches its target.
    return QMainWindow::eventFilter(watched, event);
}

void CodeWindow::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter that no control took pushes Lookup, the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter are consumed even when Lookup is disabled, so the base class never sees
        // them.
        if (lookupButton->isEnabled())
            lookupButton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CodeWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Suppose confirm raises the depth to 1 and its dialog takes the activation: the flag is set
    // here. When the dialog closes and the window is active again, the next branch clears the flag
    // and skips activated().
    if (!isActiveWindow()) {
        // Losing the activation to one of the window's own dialogs: coming back is no activation.
        if (m_promptDepth > 0)
            m_backFromPrompt = true;
        return;
    }
    if (m_backFromPrompt || m_promptDepth > 0) {
        m_backFromPrompt = false;
        return;
    }
    activated();
}
