// The code-window frame: the form shared by the five code windows, the look-up, the list fill,
// the heading re-sort, the pick-back and the editor's button states.

#include "windows/codes/codewindow.h"

#include "base/workapart.h"
#include "controls/anchoredplacement.h"
#include "controls/editfield.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/typinglimit.h"
#include "controls/uifonts.h"
#include "data/codes/codefinds.h"
#include "data/codes/codelist.h"
#include "data/codes/coderecord.h"
#include "data/common/codecase.h"
#include "data/common/coderule.h"
#include "data/common/messagequote.h"
#include "windows/codes/codelistrequests.h"
#include "windows/codes/picktargets.h"
#include "windows/general/appservices.h"
#include "windows/general/menubar1.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <utility>

// The pictures are built into the library; a static library must register them itself.
static void initCodePictures()
{
    Q_INIT_RESOURCE(codes);
}

namespace {

const QColor kShade(0xE8, 0xE9, 0xFF);

} // namespace

CodeWindow::CodeWindow(const CodeWindowDescription &description) : m_d(description), m_table(codeTableInfo(description.table))
{
    initCodePictures();
    setObjectName(m_d.name);
    setWindowTitle(m_d.title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMenuBar(MenuBar1::shared()->createFor(this));
    buildFrame();
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(m_d.minimumSize + QSize(0, menuHeight));
    setMaximumSize(m_d.maximumSize.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX - menuHeight)) + QSize(0, menuHeight));
    resize(m_d.size + QSize(0, menuHeight));
    connect(&App()->changes(), &ChangeNotice::codesReplaced, this, &CodeWindow::refreshAfterOthersChange);
}

CodeWindow::~CodeWindow() = default;

void CodeWindow::buildFrame()
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    setCentralWidget(m_content);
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
    auto captions = [](const QList<CodeLookup::Column> &columns) {
        QStringList rows;
        for (const CodeLookup::Column &c : columns)
            rows << c.caption;
        return rows;
    };

    lookupItem = popup("lookupItem", m_d.lookupItemRect, captions(m_d.lookup.lookupItems), m_d.lookupItemTag);
    lookupCondition =
        popup("lookupCondition", m_d.lookupConditionRect,
              {QStringLiteral("is"), QStringLiteral("contains"), QStringLiteral("begins with"), QStringLiteral("ends with")},
              m_d.lookupConditionTag);
    lookupCondition->setCurrentIndex(1);
    lookupValue = addField("lookupValue", m_d.lookupValueRect, m_d.lookupValueTag);
    lookupButton = new QPushButton(QStringLiteral("Lookup"), m_content);
    lookupButton->setObjectName(m_d.lookupButtonName);
    lookupButton->setToolTip(m_d.lookupButtonTag);
    lookupButton->setDefault(true);
    lookupButton->setAutoDefault(false);
    m_placement->place(lookupButton, m_d.lookupButtonRect);
    StaticText1 = addLabel("StaticText1", m_d.sortLabelRect, QStringLiteral("Sort by:"));
    sortField = popup("sortField", m_d.sortFieldRect, captions(m_d.lookup.sortItems), m_d.sortFieldTag);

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
    resultList->setColumnCount(int(m_d.headings.size()) + (m_table.keyPosition > 0 ? 1 : 0));
    QStringList headings = m_d.headings;
    if (m_table.keyPosition > 0)
        headings << QStringLiteral("rowID");
    resultList->setHeadings(headings);
    resultList->setColumnWidths(m_d.widths);
    resultList->setShadeColor(kShade);
    resultList->setFont(UiFonts::system(11));
    // Headings a size smaller, so that those of the narrow code columns show whole.
    resultList->horizontalHeader()->setFont(UiFonts::system(10));
    if (m_d.horizontalScrollBar) {
        // The list scrolls sideways, so no column need cut its heading: none is narrower than the
        // widest heading.
        int widest = 0;
        for (int c = 0; c < int(m_d.headings.size()); ++c)
            widest = std::max(widest, resultList->horizontalHeader()->sectionSizeHint(c));
        resultList->horizontalHeader()->setMinimumSectionSize(widest);
    }
    if (m_d.rowHeight > 0)
        resultList->setDefaultRowHeight(m_d.rowHeight);
    resultList->setHorizontalScrollBarPolicy(m_d.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    resultList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_placement->place(resultList, m_d.listRect,
                       m_d.listTiedToAllEdges ? AnchoredPlacement::Edges(Edge::All)
                                              : AnchoredPlacement::Edges(Edge::Left | Edge::Top | Edge::Bottom));

    const QStringList captionsOfButtons = {QStringLiteral("Add"), QStringLiteral("Save"), QStringLiteral("Delete")};
    QPushButton **buttons[] = {&addButton, &saveButton, &deleteButton};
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
    connect(sortField, &QComboBox::currentIndexChanged, this, &CodeWindow::pushLookup);
    connect(resultList, &ListBox::headerPressed, this, &CodeWindow::resultHeaderPressed);
    connect(resultList, &ListBox::rowDoubleClicked, this, &CodeWindow::resultDoubleClick);
    connect(resultList, &ListBox::change, this, [this] {
        selectionChanged();
        m_loadedTexts = editorTexts();
    });
    lookupValue->installEventFilter(this);
}

QLineEdit *CodeWindow::addField(const char *name, const QRect &rect, const QString &tag)
{
    auto *field = new EditField(m_content);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(tag);
    field->setFont(UiFonts::smallSystem(12));
    m_placement->place(field, rect);
    return field;
}

MultiLineField *CodeWindow::addTextBox(const char *name, const QRect &rect, const QString &tag, bool scrollBarShown)
{
    auto *field = new MultiLineField(m_content);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(tag);
    field->setFont(UiFonts::smallSystem(12));
    field->setTabChangesFocus(true);
    if (scrollBarShown)
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_placement->place(field, rect);
    return field;
}

QFrame *CodeWindow::addSeparator(const char *name, const QRect &rect, bool sunken, AnchoredPlacement::Edges edges)
{
    auto *line = new QFrame(m_content);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    if (sunken)
        line->setFrameShadow(QFrame::Sunken);
    else
        line->setStyleSheet(QStringLiteral("color: black"));
    m_placement->place(line, rect, edges);
    return line;
}

QLabel *CodeWindow::addLabel(const char *name, const QRect &rect, const QString &text)
{
    auto *label = new QLabel(text, m_content);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A caption wider than its place keeps the font of its neighbours: its place grows to the left,
    // away from the field that it names.
    const QFont font = UiFonts::smallSystem();
    label->setFont(font);
    QRect place = rect;
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width > rect.width())
        place.setLeft(rect.right() + 1 - width);
    m_placement->place(label, place);
    return label;
}

void CodeWindow::removeApostrophes(QLineEdit *field)
{
    if (field->text().contains(QLatin1Char('\'')))
        replaceText(field, QString(field->text()).remove(QLatin1Char('\'')));
}

void CodeWindow::toCapitals(QLineEdit *field, const QString &column) const
{
    // The loaded code as stored stays as it is; typed in other letters, it is the new spelling.
    const QString stored = m_record && !column.isEmpty() ? m_record->value(column).toString() : QString();
    const QString text = !stored.isEmpty() && field->text() == stored ? stored : CodeCase::capitals(field->text());
    if (field->text() != text)
        replaceText(field, text);
}

void CodeWindow::replaceText(QLineEdit *field, const QString &text)
{
    field->selectAll();
    field->insert(text);
}

void CodeWindow::onLostFocus(QWidget *field, std::function<void()> handler)
{
    m_lostFocus.insert(field, std::move(handler));
    field->installEventFilter(this);
}

void CodeWindow::open()
{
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
    const CodeLookup::Asked asked =
        CodeLookup::request(m_d.lookup, m_d.table, lookupItem->currentText(), lookupCondition->currentText(),
                            sortField->currentText(), lookupValue->text());
    if (!asked.error.isEmpty()) {
        message(asked.error);
        return;
    }
    m_lookup = asked.request;
    fill(asked.request);
    afterLookup();
    if (m_d.focusAfterLookup) {
        lookupValue->setFocus();
        selectLookupText();
    }
}

void CodeWindow::resultHeaderPressed(int column, bool shift)
{
    if (column < 0 || column >= m_d.headingSortColumns.size() || !m_lookup)
        return;
    CodeLookup::Request resort = *m_lookup;
    resort.sortColumn = m_d.headingSortColumns.at(column);
    resort.descending = shift;
    fill(resort);
}

void CodeWindow::fill(const CodeLookup::Request &request)
{
    // The rowid is the row's key and the text of the hidden last column. A look-up the database
    // refuses leaves the list as it was.
    std::optional<ListRows> rows = listCodeRows(App()->database(), request, m_d.fields);
    if (!rows) {
        // Long work running apart may hold the file: the look-up waits its turn, without holding
        // the windows, and runs once the work has ended; the latest one asked for meanwhile
        // alone, as it lists what the others would have listed before it.
        if (WorkApart::running() && !std::exchange(m_waiting, request))
            WorkApart::whenIdle([window = QPointer<CodeWindow>(this)] {
                if (!window || !window->m_waiting)
                    return;
                const CodeLookup::Request waiting = *std::exchange(window->m_waiting, std::nullopt);
                window->fill(waiting);
                window->afterLookup();
            });
        return;
    }
    m_listed = request;
    // A refill leaves the editor as it is: it is no selection change.
    const QSignalBlocker quiet(resultList);
    resultList->setRows(std::move(*rows));
    resultList->setListIndex(-1);
}

void CodeWindow::selectLookupText()
{
    lookupValue->setSelection(0, int(lookupValue->text().size()));
}

void CodeWindow::resultDoubleClick(int row)
{
    const std::optional<PickKey> key = pickKeyForCaller(caller);
    if (!key || !m_d.servedKeys.contains(*key) || row < 0 || row >= resultList->listCount())
        return;
    const PickTarget target = PickTargets::deliver(*key, resultList->cell(row, m_d.codeColumn));
    if (!target.delivered)
        return;
    caller.clear();
    close();
    if (target.focus)
        target.focus->setFocus();
}

void CodeWindow::activated()
{
    using Run = CodeWindowDescription::Run;
    if (m_d.lookupAtActivation == Run::Always || (m_d.lookupAtActivation == Run::WhenCallerEmpty && caller.isEmpty()))
        pushLookup();
    if (m_d.disableSaveDeleteAtActivation) {
        saveButton->setEnabled(false);
        deleteButton->setEnabled(false);
    }
}

void CodeWindow::setEditState(EditState state)
{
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
    ++m_promptDepth;
    const QString answer = App()->prompts().ask(q);
    --m_promptDepth;
    return answer == action;
}

void CodeWindow::message(const QString &text)
{
    ++m_promptDepth;
    App()->prompts().msgBox(text);
    --m_promptDepth;
}

CodeWindow::Outcome CodeWindow::afterWrite(const CodeWrite::Result &result, QString *error, bool *commitFailed)
{
    if (commitFailed)
        *commitFailed = result.commitFailed;
    switch (result.outcome) {
    case Outcome::Done:
        // The editor shows what is stored now.
        if (result.onRecord && m_record && loadRecord(m_record->rowid()))
            m_loadedTexts = editorTexts();
        break;
    case Outcome::Gone:
        message(LoadedRecord::goneMessage());
        refresh(false);
        break;
    case Outcome::Failed:
        if (error)
            *error = result.error;
        break;
    }
    return result.outcome;
}

void CodeWindow::deleteRecord(const Deletion &deletion)
{
    if (deletion.keyEmpty) {
        message(deletion.emptyMessage);
        return;
    }
    // Nothing is deleted while the editor holds no stored record.
    if (!deletion.stored)
        return;
    bool deleted = false;
    if (confirm(deletion.question, deletion.explanation, QStringLiteral("Delete it"))) {
        const QString refused = deletion.refusal ? deletion.refusal() : QString();
        Outcome outcome = Outcome::Failed;
        if (!refused.isEmpty()) {
            message(refused);
        } else {
            QString error;
            outcome =
                afterWrite(deletion.write ? deletion.write()
                                          : CodeWrite::remove(App()->database(), App()->changes(), m_d.table, m_record, this),
                           &error);
            if (outcome == Outcome::Failed)
                message(deletion.failureMessage ? deletion.failureMessage(error) : error);
        }
        if (outcome != Outcome::Done && deletion.failureEnds)
            return;
        if (outcome == Outcome::Done) {
            deleted = true;
            if (deletion.deleted)
                deletion.deleted();
        }
    }
    if (deletion.afterwards)
        deletion.afterwards(deleted);
    lookupValue->setFocus();
}

void CodeWindow::saveRecord()
{
    // Codes are saved in capitals, as leaving their fields puts them.
    for (const Binding &b : std::as_const(m_bindings))
        if (auto *line = qobject_cast<QLineEdit *>(b.field); line && b.column->letters == CodeColumn::Letters::KeyCode)
            toCapitals(line, b.column->name);
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.column->required && fieldText(b.field).isEmpty()) {
            message(b.emptyMessage);
            b.field->setFocus();
            return;
        }
    }
    if (!checkEditor())
        return;
    const SaveTarget target = saveTarget();
    const bool respelling = !target.adding && !target.respelledCode.isEmpty();
    const std::optional<LoadedRecord> &guard =
        target.adding || (m_table.everyRowOfCode && !target.onLoaded) ? std::nullopt : m_record;
    CodeWrite::Columns columns;
    for (const Binding &b : std::as_const(m_bindings)) {
        const bool respelled = respelling && b.column->name == m_table.codeColumn;
        if (target.adding ? b.column->added : (b.column->changed || respelled))
            columns << qMakePair(b.column->name, storedValue(*b.column, fieldText(b.field)));
    }
    // A value longer than its column allows is never stored: the field says which.
    for (const Binding &b : std::as_const(m_bindings)) {
        const auto column =
            std::find_if(columns.cbegin(), columns.cend(), [&b](const auto &c) { return c.first == b.column->name; });
        if (column == columns.cend())
            continue;
        if (const QString tooLong = CodeWrite::overLimit(m_d.table, {*column}, guard); !tooLong.isEmpty()) {
            message(tooLong);
            b.field->setFocus();
            return;
        }
    }
    if (codeTaken())
        return;
    const auto [question, explanation] = renamingQuestion(target);
    // Declining keeps what was typed.
    if (!confirm(question, explanation, target.adding ? QStringLiteral("Add it") : QStringLiteral("Change it")))
        return;
    Database &db = App()->database();
    CodeWrite::Result written;
    if (target.adding)
        written = CodeWrite::add(db, App()->changes(), m_d.table, columns, this);
    else if (m_table.everyRowOfCode)
        written = CodeWrite::changeEvery(db, App()->changes(), m_d.table,
                                         respelling ? target.respelledCode : fieldText(fieldFor(m_table.codeColumn)), guard,
                                         columns, this);
    else
        written = CodeWrite::change(db, App()->changes(), m_d.table, m_record, columns, this);
    QString error;
    bool commitFailed = false;
    const Outcome outcome = afterWrite(written, &error, &commitFailed);
    if (outcome == Outcome::Failed)
        message(saveFailureMessage(target.adding, error, commitFailed));
    if (outcome != Outcome::Done)
        return;
    // The editor holds the row it added: the next Save changes it.
    if (target.adding && written.rowid != 0 && loadRecord(written.rowid))
        m_loadedTexts = editorTexts();
    saved(target.adding);
    pushLookup();
}

const CodeColumn &CodeWindow::nameColumn() const
{
    const CodeColumn *column = m_table.column(m_d.nameColumn.isEmpty() ? m_table.codeColumn : m_d.nameColumn);
    Q_ASSERT(column);
    return *column;
}

QString CodeWindow::heldName() const
{
    return recordText(nameColumn().name);
}

CodeWindow::Renaming CodeWindow::renaming() const
{
    if (!m_record)
        return Renaming::None;
    const CodeColumn &column = nameColumn();
    const QString typed = fieldText(fieldFor(column.name));
    const QString held = heldName();
    if (typed == held)
        return Renaming::None;
    return column.code && CodeRule::key(typed) == CodeRule::key(held) ? Renaming::Respelt : Renaming::Other;
}

CodeWindow::SaveTarget CodeWindow::saveTarget()
{
    if (!hasRecord())
        return {true, false};
    switch (renaming()) {
    case Renaming::None:
        break;
    case Renaming::Respelt:
        // The same code in the letters typed: the code column is rewritten with them.
        return {false, true, nameColumn().name == m_table.codeColumn ? heldName() : QString()};
    case Renaming::Other:
        if (!nameColumn().changed)
            return {true, false};
        break;
    }
    return {false, true};
}

namespace {

// A code as a question names it: quoted, or "none" for an empty one.
QString quotedOrNone(const QString &code)
{
    return code.isEmpty() ? QStringLiteral("none") : QLatin1Char('\'') + MessageQuote::quoted(code) + QLatin1Char('\'');
}

// "a", "a and b", "a, b and c".
QString listed(QStringList parts)
{
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

QStringList CodeWindow::renamedValues() const
{
    QStringList parts;
    if (!m_record)
        return parts;
    // Names (an airline's has no limit) are quoted in part when long.
    const CodeColumn &name = nameColumn();
    const QString held = MessageQuote::quoted(heldName());
    if (renaming() != Renaming::None)
        parts << QStringLiteral("the %1 '%2' to '%3'")
                     .arg(m_d.nameWords, held, MessageQuote::quoted(fieldText(fieldFor(name.name))));
    for (const Binding &b : m_bindings) {
        const CodeColumn &c = *b.column;
        const QString typed = fieldText(b.field);
        const QString stored = recordText(c.name);
        if (!c.oneRow || !c.changed || &c == &name || typed == stored)
            continue;
        // The first code named says whose it is, unless the name changed before it.
        const QString whose = parts.isEmpty() ? QStringLiteral(" of '%1'").arg(held) : QString();
        parts << QStringLiteral("the %1%2 from %3 to %4").arg(c.words, whose, quotedOrNone(stored), quotedOrNone(typed));
    }
    return parts;
}

QPair<QString, QString> CodeWindow::renamingQuestion(const SaveTarget &target) const
{
    QPair<QString, QString> asked = saveQuestion(target.adding);
    // The held record takes the name and codes typed: the question names the old and the new ones.
    if (!target.adding && target.onLoaded) {
        if (const QStringList renamed = renamedValues(); !renamed.isEmpty())
            asked.first = QStringLiteral("Change ") + listed(renamed) + QLatin1Char('?');
        return asked;
    }
    if (renaming() == Renaming::None)
        return asked;
    // The held record keeps its name; Save writes another record, which its question names.
    asked.first =
        QStringLiteral("The %1 '%2' cannot be changed.\n\n").arg(m_d.nameWords, MessageQuote::quoted(heldName())) + asked.first;
    return asked;
}

QString CodeWindow::codeTakenMessage(const QString &words, const QString &held, const QString &typed, const QString &other)
{
    const QString change = held.isEmpty() ? QStringLiteral("The %1 cannot be set to '%2'").arg(words, MessageQuote::quoted(typed))
                                          : QStringLiteral("The %1 '%2' cannot be changed to '%3'")
                                                .arg(words, MessageQuote::quoted(held), MessageQuote::quoted(typed));
    return change + QStringLiteral(": the %1 '%2' is already in the database.").arg(words, MessageQuote::quoted(other));
}

bool CodeWindow::codeTaken()
{
    if (!m_record)
        return false;
    for (const Binding &b : std::as_const(m_bindings)) {
        const CodeColumn &c = *b.column;
        const QString typed = fieldText(b.field);
        const QString held = recordText(c.name);
        // The held code respelt still names the held record; an empty code names none.
        if (!c.oneRow || typed.isEmpty() || CodeRule::key(typed) == CodeRule::key(held))
            continue;
        const std::optional<QString> other = codeOfAnotherRow(App()->database(), m_d.table, c.name, typed, m_record->rowid());
        if (!other)
            continue;
        message(codeTakenMessage(c.words, held, typed, *other));
        b.field->setFocus();
        return true;
    }
    return false;
}

QPair<QString, QString> CodeWindow::saveQuestion(bool adding) const
{
    const QString &word = m_d.recordWord;
    if (adding)
        return {QStringLiteral("Do you wish to add %1 \n\n'%2' to the database? ").arg(word, savedName(true)),
                QStringLiteral("Cancel this action if you are not trying to add a new %1.").arg(word)};
    return {QStringLiteral("Change an existing %1\n\n'%2' is already in the database. Do you want to change its entry?")
                .arg(word, savedName(false)),
            QStringLiteral("Cancel if you are NOT trying to update an already existing %1.").arg(word)};
}

QString CodeWindow::savedName(bool adding) const
{
    Q_UNUSED(adding)
    return fieldText(fieldFor(m_table.codeColumn));
}

QString CodeWindow::saveFailureMessage(bool adding, const QString &error, bool commitFailed) const
{
    Q_UNUSED(adding)
    Q_UNUSED(commitFailed)
    return error;
}

void CodeWindow::bindField(QWidget *field, const QString &column, const QString &emptyMessage)
{
    const CodeColumn *c = m_table.column(column);
    Q_ASSERT(c);
    if (!c)
        return;
    auto *line = qobject_cast<QLineEdit *>(field);
    if (line && c->maxLength > 0)
        limitTyping(line, c->maxLength);
    if (line && c->letters != CodeColumn::Letters::AsTyped)
        onLostFocus(line, [this, line] { codeFieldLeft(line); });
    // Kept in the order of the table's columns (c points into them), which is the order Save
    // checks them in.
    Binding binding{field, c, emptyMessage};
    auto at = std::find_if(m_bindings.begin(), m_bindings.end(), [c](const Binding &b) { return b.column > c; });
    m_bindings.insert(at, binding);
}

void CodeWindow::codeFieldLeft(QLineEdit *field)
{
    const CodeColumn *column = columnOf(field);
    if (!column)
        return;
    // Codes that are looked up by hold no apostrophe and keep the loaded record's stored case.
    if (column->letters == CodeColumn::Letters::KeyCode) {
        removeApostrophes(field);
        toCapitals(field, column->name);
    } else if (column->letters == CodeColumn::Letters::Capitals) {
        toCapitals(field);
    }
}

QWidget *CodeWindow::fieldFor(const QString &column) const
{
    for (const Binding &b : m_bindings)
        if (b.column->name.compare(column, Qt::CaseInsensitive) == 0)
            return b.field;
    return nullptr;
}

const CodeColumn *CodeWindow::columnOf(const QWidget *field) const
{
    for (const Binding &b : m_bindings)
        if (b.field == field)
            return b.column;
    return nullptr;
}

void CodeWindow::showRecord()
{
    for (const Binding &b : std::as_const(m_bindings))
        setFieldText(b.field, recordText(b.column->name));
}

void CodeWindow::clearFieldTexts()
{
    // Emptied as a record fills them, leaving nothing to undo: QLineEdit::clear() would keep the
    // record's text as a step that Ctrl+Z brings back into the emptied editor.
    for (const Binding &b : std::as_const(m_bindings))
        setFieldText(b.field, QString());
}

QString CodeWindow::fieldText(const QWidget *field)
{
    if (auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (auto *box = qobject_cast<const MultiLineField *>(field))
        return box->text();
    return QString();
}

void CodeWindow::setFieldText(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *box = qobject_cast<MultiLineField *>(field))
        box->setText(text);
}

void CodeWindow::refillCodeLists()
{
    CodeListRequests::instance().refill(m_d.table);
}

bool CodeWindow::loadRecord(qint64 rowid)
{
    setRecord(readCodeRecord(App()->database(), m_d.table, rowid));
    return m_record.has_value();
}

void CodeWindow::setRecord(std::optional<LoadedRecord> record)
{
    m_record = std::move(record);
    for (const Binding &b : std::as_const(m_bindings))
        if (auto *line = qobject_cast<QLineEdit *>(b.field); line && b.column->maxLength > 0)
            limitTyping(line, b.column->maxLength, int(recordText(b.column->name).size()));
}

QString CodeWindow::recordText(const char *column) const
{
    return recordText(QString::fromLatin1(column));
}

QString CodeWindow::recordText(const QString &column) const
{
    return m_record ? m_record->value(column).toString() : QString();
}

void CodeWindow::refreshAfterOthersChange(CodeTable table, QObject *source)
{
    if (source != this && m_d.table == table)
        refresh(true);
}

void CodeWindow::refresh(bool keepTyping)
{
    // A window that has listed nothing yet lists nothing now either.
    if (m_listed) {
        fill(*m_listed);
        afterLookup();
    }
    findRecordAgain(keepTyping);
}

void CodeWindow::findRecordAgain(bool keepTyping)
{
    if (!m_record)
        return;
    std::optional<LoadedRecord> again = findCodeRecordAgain(App()->database(), m_d.table, *m_record);
    if (!again) {
        // Gone: nothing can be written over it any more. What the user typed over it stays, to be
        // saved as a new record; an editor that shows only the record as loaded is emptied.
        setRecord(std::nullopt);
        if (keepTyping && editorTexts() != m_loadedTexts) {
            message(typedRecordGoneMessage());
            setEditState(EditState::NewRecord);
            addButton->setEnabled(true);
            return;
        }
        clearEditor();
        setEditState(EditState::NoRecord);
        return;
    }
    const qint64 rowid = again->rowid();
    setRecord(std::move(again));
    // The listed row of the record stands selected again; the editor keeps what it shows.
    for (int row = 0; row < resultList->listCount(); ++row) {
        if (resultList->rowKey(row) == rowid) {
            const QSignalBlocker quiet(resultList);
            resultList->setListIndex(row);
            break;
        }
    }
}

QString CodeWindow::typedRecordGoneMessage() const
{
    return QStringLiteral("The record you were changing was changed or removed elsewhere (by a reload, an update or "
                          "another window).\n\nThe editor keeps what you typed: click Save to add it as a new record, "
                          "or Add to drop it.");
}

QStringList CodeWindow::editorTexts() const
{
    // Every field of the editor: the single-line fields (the look-up value aside) and the
    // multi-line ones, in the order the window created them.
    QStringList texts;
    for (QObject *child : m_content->children()) {
        if (auto *field = qobject_cast<QLineEdit *>(child); field && field != lookupValue)
            texts << field->text();
        else if (auto *box = qobject_cast<MultiLineField *>(child))
            texts << box->text();
    }
    return texts;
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
        auto handler = m_lostFocus.value(watched);
        if (handler && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            handler();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CodeWindow::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter that no control took pushes Lookup, the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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
