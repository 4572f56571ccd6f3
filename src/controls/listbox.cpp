#include "controls/listbox.h"

#include "base/listrows.h"
#include "base/utf8.h"
#include "base/workapart.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

// The rows behind a ListBox: text cells, a key and check-box states per row, kept compact.
class ListBoxModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(shownRows()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows.size())
            return {};
        switch (role) {
        case Qt::DisplayRole: {
            // A cell of millions of characters (a flight number from a foreign file) would take
            // seconds to measure and paint on every repaint: the list shows its start.
            const QString text = rows.cellPrefix(index.row(), index.column(), ListBox::kShownChars);
            return formats(index.column()) ? shownPrefix(formatter(index.row(), index.column(), text)) : text;
        }
        case Qt::BackgroundRole:
            return QBrush(shade.isValid() && index.row() % 2 == 0 ? shade : QColor(Qt::white));
        case Qt::TextAlignmentRole:
            return int(alignment(index.column()));
        case Qt::CheckStateRole:
            if (isCheckColumn(index.column()))
                return (rows.checks(index.row()) >> index.column()) & 1 ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }

    // Only the view calls this, when the user toggles a check box.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || !isCheckColumn(index.column()))
            return false;
        setCheck(index.row(), index.column(), value.toInt() == Qt::Checked);
        if (onUserToggle)
            onUserToggle(index.row(), index.column());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.isValid() && isCheckColumn(index.column()))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            // A heading of millions of characters (a free query's expression) shows its start, as a
            // cell does.
            return shownPrefix(headings.value(section));
        }
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return int(alignment(section));
        return {};
    }

    // A text as the list shows it: its first ListBox::kShownChars characters, followed by "…"
    // when it holds more (a formatter may give a long text for a short stored one).
    static QString shownPrefix(const QString &text)
    {
        if (text.size() <= ListBox::kShownChars)
            return text;
        const bool pair = text.at(ListBox::kShownChars - 1).isHighSurrogate();
        return text.left(ListBox::kShownChars - (pair ? 1 : 0)) + QChar(0x2026);
    }

    QString shown(int row, int column) const
    {
        return formats(column) ? formatter(row, column, rows.cell(row, column)) : rows.cell(row, column);
    }

    bool formats(int column) const { return formatter && formattedColumns.contains(column); }

    Qt::Alignment alignment(int column) const { return alignments.value(column, Qt::AlignLeft) | Qt::AlignVCenter; }

    bool isCheckColumn(int column) const { return column >= 0 && column < 64 && ((checkColumns >> column) & 1); }

    void setCheck(int row, int column, bool on)
    {
        const quint64 bit = quint64(1) << column;
        const quint64 checks = rows.checks(row);
        rows.setChecks(row, on ? (checks | bit) : (checks & ~bit));
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i, {Qt::CheckStateRole});
    }

    void changeLayout(const std::function<void()> &change)
    {
        beginResetModel();
        filled = -1;
        change();
        endResetModel();
    }

    // The rows the view knows of: while a fill adds rows at the end, those it began with.
    qsizetype shownRows() const { return filled >= 0 ? filled : rows.size(); }

    // Ends a fill: the rows added since it began are shown.
    void showEveryRow()
    {
        const qsizetype shown = shownRows();
        if (rows.size() > shown) {
            beginInsertRows(QModelIndex(), int(shown), int(rows.size() - 1));
            filled = -1;
            endInsertRows();
        }
        filled = -1;
    }

    void insertRowAt(int row, const QStringList &cells, qint64 key)
    {
        beginInsertRows(QModelIndex(), row, row);
        rows.insert(row, cells, key);
        endInsertRows();
    }

    void removeRowAt(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        rows.remove(row);
        endRemoveRows();
    }

    // Puts the rows in the given order (order[i] is the old position of the row that goes to i);
    // persistent indexes, and so the selection, follow their rows.
    void reorder(const std::vector<int> &order)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> newPosition(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            newPosition[size_t(order[i])] = int(i);
        rows.reorder(order);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before)
            after.append(index(newPosition[i.row()], i.column()));
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    void moveRowTo(int from, int to)
    {
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
        rows.move(from, to);
        endMoveRows();
    }

    ListRows rows;
    // While a fill adds rows at the end: the rows shown so far; -1 otherwise.
    qsizetype filled = -1;
    QStringList headings;
    QHash<int, Qt::Alignment> alignments; // horizontal alignment of the columns that are not left-aligned
    int columns = 1;
    quint64 checkColumns = 0;
    QColor shade = QColor(0xE8, 0xE9, 0xFF);
    std::function<void(int, int)> onUserToggle;
    ListBox::CellFormatter formatter;
    QList<int> formattedColumns;
};

namespace {

struct WidthEntry
{
    enum Kind { Pixels, Percent, Share } kind = Share;
    double value = 1;
};

WidthEntry parseWidth(const QString &text)
{
    const QString t = text.trimmed();
    WidthEntry e;
    if (t.isEmpty())
        return e;
    bool ok = false;
    if (t.endsWith(QLatin1Char('%'))) {
        e.kind = WidthEntry::Percent;
        e.value = t.chopped(1).trimmed().toDouble(&ok);
    } else if (t.endsWith(QLatin1Char('*'))) {
        e.kind = WidthEntry::Share;
        const QString n = t.chopped(1).trimmed();
        e.value = n.isEmpty() ? 1 : n.toDouble(&ok);
        ok = ok || n.isEmpty();
    } else {
        e.kind = WidthEntry::Pixels;
        e.value = t.toDouble(&ok);
    }
    if (!ok)
        return WidthEntry();
    e.value = qMax(0.0, e.value);
    return e;
}

QVector<WidthEntry> parseWidths(const QString &widths, int columnCount)
{
    const QStringList parts = widths.split(QLatin1Char(','));
    QVector<WidthEntry> entries;
    for (int c = 0; c < columnCount; ++c)
        entries.append(c < parts.size() ? parseWidth(parts.at(c)) : WidthEntry());
    return entries;
}

bool hidesColumn(const WidthEntry &e)
{
    return e.kind != WidthEntry::Share && e.value == 0;
}

} // namespace

namespace {

// Paints a cell with no more of its text than the cell can show. The style lays out the whole
// text it is given before it elides it, which for a cell of thousands of characters (a blob, a long
// remark) takes milliseconds a cell and, over a screen of such cells, holds a paint for hundreds.
// A line of the text is cut once its start is wider than the whole cell: the style elides it
// within that start all the same. The lines after the few the row can show are dropped.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        shown.text = visiblePart(shown.text, shown.font, shown.rect);
        const QWidget *widget = shown.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
    }

    static QString visiblePart(const QString &text, const QFont &font, const QRect &cell)
    {
        constexpr qsizetype kShort = 256;
        if (text.size() <= kShort || cell.width() <= 0)
            return text;
        const QFontMetricsF metrics(font);
        // The lines the row shows, and the next one, which decides how the last of them is elided.
        const qsizetype lines = qsizetype(cell.height() / std::max(1.0, metrics.lineSpacing())) + 2;
        // The style breaks lines there only.
        const auto breaks = [](QChar c) { return c == u'\n' || c == QChar::LineSeparator; };
        qsizetype line = 0;
        for (qsizetype start = 0; start < text.size() && line < lines; ++line) {
            qsizetype end = start;
            while (end < text.size() && !breaks(text.at(end)))
                ++end;
            for (qsizetype length = 16; length < end - start; length *= 2) {
                // Never between the two halves of a pair.
                const qsizetype cut = start + length - (text.at(start + length - 1).isHighSurrogate() ? 1 : 0);
                if (metrics.horizontalAdvance(text.mid(start, cut - start)) > cell.width())
                    return text.left(cut);
            }
            start = end + 1;
            if (line + 1 == lines)
                return text.left(std::min(start, text.size()));
        }
        return text;
    }
};

} // namespace

ListBox::ListBox(QWidget *parent) : QTableView(parent), m_model(new ListBoxModel(this))
{
    m_model->onUserToggle = [this](int row, int column) { emit cellAction(row, column); };
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(16);

    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionPressed, this, [this](int column) { emit headerPressed(column, m_headerShift); });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) { noteUserWidth(column, width); });

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::syncChange);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowDoubleClicked(index.row()); });
}

ListBox::~ListBox() = default;

void ListBox::setColumnCount(int columns)
{
    columns = qMax(1, columns);
    if (columns == m_model->columns)
        return;
    m_model->changeLayout([&] { m_model->columns = columns; });
    syncChange();
    applyColumnWidths();
}

int ListBox::columnCount() const
{
    return m_model->columns;
}

void ListBox::setHeadings(const QStringList &headings)
{
    m_model->headings = headings;
    emit m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columns - 1);
}

void ListBox::setHeading(int column, const QString &text)
{
    while (m_model->headings.size() <= column)
        m_model->headings.append(QString());
    m_model->headings[column] = text;
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
}

QString ListBox::heading(int column) const
{
    return m_model->headings.value(column);
}

void ListBox::setColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

QVector<int> ListBox::computeColumnWidths(const QString &widths, int columnCount, int totalWidth)
{
    const QVector<WidthEntry> entries = parseWidths(widths, columnCount);
    QVector<int> result(columnCount, 0);
    int fixed = 0;
    double shares = 0;
    int lastShare = -1;
    for (int c = 0; c < columnCount; ++c) {
        const WidthEntry &e = entries.at(c);
        if (e.kind == WidthEntry::Pixels)
            result[c] = qRound(e.value);
        else if (e.kind == WidthEntry::Percent)
            result[c] = qRound(totalWidth * e.value / 100.0);
        else {
            shares += e.value;
            if (e.value > 0)
                lastShare = c;
            continue;
        }
        fixed += result[c];
    }
    if (lastShare < 0)
        return result;
    // The rest goes to the share columns; the last one takes what rounding leaves.
    const int rest = qMax(0, totalWidth - fixed);
    int given = 0;
    for (int c = 0; c < lastShare; ++c) {
        if (entries.at(c).kind == WidthEntry::Share) {
            result[c] = int(rest * entries.at(c).value / shares);
            given += result[c];
        }
    }
    result[lastShare] = rest - given;
    return result;
}

void ListBox::applyColumnWidths()
{
    const int columns = m_model->columns;
    const QVector<WidthEntry> entries = parseWidths(m_columnWidths, columns);
    // A width the user dragged replaces the column's entry by that many pixels.
    QStringList effective = m_columnWidths.split(QLatin1Char(','));
    for (auto it = m_userWidths.cbegin(); it != m_userWidths.cend(); ++it) {
        while (effective.size() <= it.key())
            effective.append(QString());
        effective[it.key()] = QString::number(it.value());
    }
    const QVector<int> widths = computeColumnWidths(effective.join(QLatin1Char(',')), columns, viewport()->width());
    m_applyingWidths = true;
    for (int c = 0; c < columns; ++c) {
        const bool hide = hidesColumn(entries.at(c));
        setColumnHidden(c, hide);
        if (!hide)
            setColumnWidth(c, widths.at(c));
    }
    m_applyingWidths = false;
}

void ListBox::noteUserWidth(int column, int width)
{
    // Only a resize made with the mouse on the headings is the user's.
    if (m_applyingWidths || !m_headerMouseDown || column < 0 || column >= m_model->columns)
        return;
    m_userWidths.insert(column, width);
    m_userWidthsChanged = true;
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void ListBox::addRow(const QStringList &cells, qint64 key)
{
    insertRow(m_model->rows.size(), cells, key);
}

void ListBox::insertRow(int row, const QStringList &cells, qint64 key)
{
    row = qBound(0, row, int(m_model->rows.size()));
    m_model->insertRowAt(row, cells, key);
    syncChange();
}

void ListBox::removeRow(int row)
{
    if (row < 0 || row >= m_model->rows.size())
        return;
    m_model->removeRowAt(row);
    syncChange();
}

void ListBox::deleteAllRows()
{
    setRows({}, {});
}

void ListBox::setRows(QVector<QStringList> rows, QVector<qint64> keys)
{
    ListRows built;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        built.addRow(keys.value(r));
        for (const QString &cell : std::as_const(rows[r]))
            built.addCell(QStringView(cell));
    }
    rows = {};
    setRows(std::move(built));
}

void ListBox::setRows(ListRows rows)
{
    beginFill(std::move(rows));
    endFill();
}

void ListBox::beginFill(ListRows firstRows)
{
    m_model->changeLayout([&] {
        // The old rows go first, so that the list never holds them and a third copy at once.
        m_model->rows.clear();
        m_model->rows = std::move(firstRows);
    });
    m_model->filled = m_model->rows.size();
    syncChange();
    applyColumnWidths();
}

ListRows &ListBox::fillRows()
{
    return m_model->rows;
}

void ListBox::endFill(ListRows rows)
{
    // The view reads only the rows it was shown, which the new rows hold alike.
    Q_ASSERT(rows.size() >= m_model->shownRows());
    m_model->rows = std::move(rows);
    endFill();
}

void ListBox::endFill()
{
    m_model->showEveryRow();
    m_model->rows.squeeze();
}

int ListBox::listCount() const
{
    return int(m_model->shownRows());
}

QString ListBox::cell(int row, int column) const
{
    if (row < 0 || row >= m_model->rows.size())
        return QString();
    return m_model->shown(row, column);
}

void ListBox::setCellFormatter(CellFormatter formatter, const QList<int> &columns)
{
    m_model->formatter = std::move(formatter);
    m_model->formattedColumns = columns;
    if (m_model->rowCount() > 0)
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(m_model->rowCount() - 1, m_model->columns - 1),
                                  {Qt::DisplayRole});
}

bool ListBox::formatsColumn(int column) const
{
    return m_model->formats(column);
}

const ListRows &ListBox::storedRows() const
{
    return m_model->rows;
}

void ListBox::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_model->rows.size() || column < 0)
        return;
    m_model->rows.setCell(row, column, text);
    const QModelIndex i = m_model->index(row, column);
    emit m_model->dataChanged(i, i, {Qt::DisplayRole});
}

qint64 ListBox::rowKey(int row) const
{
    return row >= 0 && row < m_model->rows.size() ? m_model->rows.key(row) : 0;
}

void ListBox::setRowKey(int row, qint64 key)
{
    if (row >= 0 && row < m_model->rows.size())
        m_model->rows.setKey(row, key);
}

void ListBox::moveRow(int from, int to)
{
    const int count = listCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    m_model->moveRowTo(from, to);
    syncChange();
}

namespace {

// A cell's sort key in 16 bytes: its number when the whole text reads as one, else its UTF-8
// text where the list keeps it (no copy per row).
struct SortKey
{
    union
    {
        double number;
        const char *text;
    };
    quint32 length;
    bool isNumber;
    bool ascii;
};
static_assert(sizeof(SortKey) == 16);

// Whether an ASCII character can stand in a text that reads as a finite number: blanks around
// it, digits, signs, points, commas and an exponent.
bool inNumber(uchar c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',' || c == 'e' || c == 'E' || c == ' '
           || (c >= '\t' && c <= '\r');
}

SortKey sortKey(QByteArrayView utf8)
{
    // Whether the bytes are all ASCII, eight at a time up to the first that is not; and whether
    // they may read as a number at all, which the first letter of a name, a remark or a blob rules out.
    const qsizetype size = utf8.size();
    qsizetype at = 0;
    for (quint64 eight = 0; at + 8 <= size; at += 8) {
        std::memcpy(&eight, utf8.data() + at, 8);
        if (eight & 0x8080808080808080ULL)
            break;
    }
    const bool ascii = std::all_of(utf8.begin() + at, utf8.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
    const bool mayBeNumber = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        const auto b = static_cast<uchar>(c);
        return b >= 0x80 || inNumber(b);
    });
    bool isNumber = false;
    double number = 0;
    if (mayBeNumber && ascii && utf8.size() <= 64) {
        // A short ASCII cell is read as a number without a QString of its own.
        QChar text[64];
        std::copy(utf8.begin(), utf8.end(), text);
        number = QLocale::c().toDouble(QStringView(text, utf8.size()).trimmed(), &isNumber);
    } else if (mayBeNumber) {
        number = QLocale::c().toDouble(QString::fromUtf8(utf8).trimmed(), &isNumber);
    }
    SortKey key;
    key.isNumber = isNumber && std::isfinite(number);
    if (key.isNumber)
        key.number = number;
    else
        key.text = utf8.data();
    key.length = quint32(utf8.size());
    key.ascii = ascii;
    return key;
}

int asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Reads a cell's UTF-8 text as the UTF-16 units QString::fromUtf8 makes of it, one at a time and
// without a copy: a byte that begins no well-formed sequence reads as U+FFFD (and only that byte is
// used up), and a byte order mark at the very start is dropped. Each unit comes with its case
// folding as QString's case-insensitive comparison sees it: a unit by itself, the second unit of
// a pair as the whole code point it ends.
class Utf16Units
{
public:
    Utf16Units(const uchar *at, const uchar *end, bool atStart) : m_at(at), m_end(end)
    {
        if (atStart && end - at >= 3 && at[0] == 0xEF && at[1] == 0xBB && at[2] == 0xBF)
            m_at += 3;
    }

    bool atEnd() const { return m_at == m_end && !m_low; }

    // The next unit as it is (raw) and folded; not at the end.
    void next(char16_t &raw, char32_t &folded)
    {
        if (m_low) {
            raw = m_low;
            folded = m_lowFolded;
            m_low = 0;
            return;
        }
        const uchar b = *m_at;
        if (b < 0x80) {
            ++m_at;
            raw = b;
            folded = char32_t(asciiLower(char(b)));
            return;
        }
        const char32_t c = Utf8::decode(m_at, m_end);
        if (c > 0xFFFF) {
            raw = QChar::highSurrogate(c);
            folded = raw;
            m_low = QChar::lowSurrogate(c);
            m_lowFolded = QChar::toCaseFolded(c);
            return;
        }
        raw = char16_t(c);
        folded = QChar::toCaseFolded(c);
    }

private:
    const uchar *m_at;
    const uchar *m_end;
    char16_t m_low = 0;
    char32_t m_lowFolded = 0;
};

// Texts compare as QString compares them, case ignored first, then as they are (UTF-16 order),
// without converting them: the bytes both share are skipped, and the units are read from the
// last place before the first difference where both texts begin a character. Plain ASCII, which
// most cells are, is compared byte by byte.
int compareTexts(const SortKey &x, const SortKey &y)
{
    const quint32 n = std::min(x.length, y.length);
    if (!x.ascii || !y.ascii) {
        const auto *a = reinterpret_cast<const uchar *>(x.text);
        const auto *b = reinterpret_cast<const uchar *>(y.text);
        quint32 from = quint32(std::mismatch(a, a + n, b).first - a);
        if (from == n && x.length == y.length)
            return 0;
        // A byte that continues a sequence may belong to one that began before it; any other
        // byte (or the end) begins a unit in both texts, as the bytes before it are the same.
        const auto begins = [](const uchar *text, quint32 length, quint32 at) {
            return at >= length || !Utf8::isContinuation(text[at]);
        };
        while (from > 0 && !(begins(a, x.length, from) && begins(b, y.length, from)))
            --from;
        Utf16Units units[2] = {{a + from, a + x.length, from == 0}, {b + from, b + y.length, from == 0}};
        int asIs = 0;
        for (;;) {
            const bool endA = units[0].atEnd();
            const bool endB = units[1].atEnd();
            if (endA || endB)
                return endA == endB ? asIs : endA ? -1 : 1;
            char16_t rawA, rawB;
            char32_t foldedA, foldedB;
            units[0].next(rawA, foldedA);
            units[1].next(rawB, foldedB);
            if (foldedA != foldedB)
                return foldedA < foldedB ? -1 : 1;
            if (asIs == 0 && rawA != rawB)
                asIs = rawA < rawB ? -1 : 1;
        }
    }
    // The bytes both share compare equal either way.
    const quint32 from = quint32(std::mismatch(x.text, x.text + n, y.text).first - x.text);
    for (quint32 i = from; i < n; ++i) {
        const int a = asciiLower(x.text[i]);
        const int b = asciiLower(y.text[i]);
        if (a != b)
            return a - b;
    }
    if (x.length != y.length)
        return x.length < y.length ? -1 : 1;
    return std::memcmp(x.text + from, y.text + from, n - from);
}

// A cell's place, as a key not yet read: sortedOrder reads it.
SortKey placeOf(QByteArrayView utf8)
{
    SortKey key{};
    key.text = utf8.data();
    key.length = quint32(utf8.size());
    return key;
}

// The order that sorts the rows by their cells, given by their places (placeOf): order[i] is the
// row that goes to i. Each place becomes the cell's key where it stands.
std::vector<int> sortedOrder(PlainArray<SortKey> keys, Qt::SortOrder order)
{
    const int count = int(keys.size());
    for (size_t r = 0; r < keys.size(); ++r)
        keys[r] = sortKey(QByteArrayView(keys[r].text, keys[r].length));
    std::vector<int> sorted(count);
    std::iota(sorted.begin(), sorted.end(), 0);
    const auto less = [&](int a, int b) {
        const SortKey &x = keys[size_t(a)];
        const SortKey &y = keys[size_t(b)];
        // Numbers come before texts, so that the order stays consistent in a mixed column.
        if (x.isNumber != y.isNumber)
            return x.isNumber;
        if (x.isNumber)
            return x.number < y.number;
        return compareTexts(x, y) < 0;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(sorted.begin(), sorted.end(), less);
    else
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return less(b, a); });
    return sorted;
}

} // namespace

void ListBox::sortByColumn(int column, Qt::SortOrder order, Sorting sorting)
{
    const int count = listCount();
    if (column < 0 || count < 2)
        return;
    const bool apart = sorting == Apart;
    std::optional<WorkApart::Underway> underway;
    if (apart)
        underway.emplace();
    // Each cell is read once. A column the list formats is sorted by its cells as shown, gathered
    // for the sort; the others by the stored text, where the list keeps it. A sort on a thread of
    // its own meets no reading of the list's rows there, which the paints here do meanwhile: the
    // cells' places are gathered here, and it reads only their bytes, which stay put as nothing
    // changes the rows meanwhile. The gathering pauses every few tens of milliseconds.
    QElapsedTimer sincePause;
    sincePause.start();
    const auto pauseAt = [&](int r) {
        if (apart && r % 1024 == 0 && sincePause.elapsed() >= 40) {
            WorkApart::turnEventLoop();
            sincePause.start();
        }
    };
    const bool formatted = formatsColumn(column);
    ListRows shown;
    for (int r = 0; formatted && r < count; ++r) {
        pauseAt(r);
        shown.addRow();
        shown.addCell(QStringView(cell(r, column)));
    }
    const ListRows &source = formatted ? shown : m_model->rows;
    const int at = formatted ? 0 : column;
    PlainArray<SortKey> places;
    places.reserve(size_t(count));
    ListRows::CellViews cells;
    for (int r = 0; r < count; ++r) {
        pauseAt(r);
        source.cellViews(r, cells);
        places.push_back(placeOf(at < cells.size() ? cells.at(at) : QByteArrayView()));
    }
    std::vector<int> sorted;
    if (apart)
        runApart([&] { sorted = sortedOrder(std::move(places), order); });
    else
        sorted = sortedOrder(std::move(places), order);
    shown.clear();
    m_model->reorder(sorted);
    // The same row is still selected, wherever it now stands.
    m_lastIndex = listIndex();
}

void ListBox::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0)
        return;
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == Qt::AlignLeft || !horizontal)
        m_model->alignments.remove(column);
    else
        m_model->alignments.insert(column, horizontal);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

Qt::Alignment ListBox::columnAlignment(int column) const
{
    return m_model->alignment(column) & Qt::AlignHorizontal_Mask;
}

int ListBox::listIndex() const
{
    const QItemSelection selection = selectionModel()->selection();
    return selection.isEmpty() ? -1 : selection.first().top();
}

void ListBox::setListIndex(int row)
{
    if (row < 0 || row >= listCount()) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
    } else {
        selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    syncChange();
}

QString ListBox::text() const
{
    return cell(listIndex(), 0);
}

void ListBox::syncChange()
{
    const int index = listIndex();
    if (index == m_lastIndex)
        return;
    m_lastIndex = index;
    emit change();
}

void ListBox::setCheckColumn(int column, bool on)
{
    Q_ASSERT(column >= 0 && column < 64);
    if (column < 0 || column >= 64)
        return;
    const quint64 bit = quint64(1) << column;
    m_model->checkColumns = on ? (m_model->checkColumns | bit) : (m_model->checkColumns & ~bit);
    if (listCount() > 0)
        emit m_model->dataChanged(m_model->index(0, column), m_model->index(listCount() - 1, column));
}

bool ListBox::isCheckColumn(int column) const
{
    return m_model->isCheckColumn(column);
}

bool ListBox::cellCheck(int row, int column) const
{
    if (row < 0 || row >= m_model->rows.size() || column < 0 || column >= 64)
        return false;
    return (m_model->rows.checks(row) >> column) & 1;
}

void ListBox::setCellCheck(int row, int column, bool checked)
{
    if (row < 0 || row >= m_model->rows.size() || column < 0 || column >= 64)
        return;
    m_model->setCheck(row, column, checked);
}

void ListBox::setShadeColor(const QColor &color)
{
    m_model->shade = color;
    viewport()->update();
}

QColor ListBox::shadeColor() const
{
    return m_model->shade;
}

void ListBox::setDefaultRowHeight(int pixels)
{
    verticalHeader()->setDefaultSectionSize(pixels);
}

int ListBox::scrollPosition() const
{
    return verticalScrollBar()->value();
}

void ListBox::setScrollPosition(int row)
{
    verticalScrollBar()->setValue(row);
}

bool ListBox::eventFilter(QObject *watched, QEvent *event)
{
    // The header reports presses through sectionPressed, which carries no modifiers: note Shift here.
    // While a button is down on the headings, a column resize is the user's.
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            m_headerShift = static_cast<QMouseEvent *>(event)->modifiers() & Qt::ShiftModifier;
            m_headerMouseDown = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_headerMouseDown = false;
            // Once the user lets go of a resized heading, the share columns take what is left.
            if (m_userWidthsChanged) {
                m_userWidthsChanged = false;
                QMetaObject::invokeMethod(this, &ListBox::applyColumnWidths, Qt::QueuedConnection);
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    // A required selection is never given up: not by Ctrl+click, nor by a click outside the rows.
    if (m_selectionRequired && (!index.isValid() || (command & QItemSelectionModel::Deselect)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_dragRow = m_dragReorder && event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    QTableView::mousePressEvent(event);
    // A click below the last row leaves no row selected, unless a selection is required.
    if (!index.isValid() && event->button() == Qt::LeftButton && !m_selectionRequired)
        setListIndex(-1);
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragRow < 0 || !(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Dragging moves the pressed row live to the row under the pointer.
    const int y = event->position().toPoint().y();
    int target = rowAt(y);
    if (target < 0)
        target = y < 0 ? 0 : listCount() - 1;
    if (target != m_dragRow) {
        moveRow(m_dragRow, target);
        m_dragRow = target;
        scrollTo(m_model->index(target, 0));
    }
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragRow = -1;
    QTableView::mouseReleaseEvent(event);
}
