#pragma once

#include "base/plainarray.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <vector>

// The rows of a list, kept compact: every row's cells are UTF-8 text laid one after another in
// one buffer (the row's cell count, then each cell after its length). While rows are only added
// at the end they lie back to back in the buffer, and only every 16th row's place is kept: a row
// is found by stepping over the rows before it in its group. The first other change gives every
// row its own place (the low 32 bits per row; the higher bits, past 4 GB of text, apart). A 64-bit
// key and check-box bits per row are kept apart too, only by lists that need them. Rows are
// built at the end with addRow() and addCell(), straight from a statement's text without a
// QString per cell; a cell becomes a QString only when it is read.
class ListRows
{
public:
    ListRows() = default;
    ListRows(const ListRows &) = default;
    ListRows &operator=(const ListRows &) = default;
    // A list moved from is left empty.
    ListRows(ListRows &&other) noexcept { swap(other); }
    ListRows &operator=(ListRows &&other) noexcept
    {
        ListRows taken(std::move(other));
        swap(taken);
        return *this;
    }

    // Starts a new row at the end; the cells added next belong to it.
    void addRow(qint64 key = 0);
    void addCell(QByteArrayView utf8);
    void addCell(QStringView text);
    // A whole row at the end, from its cells' UTF-8 text: the same as addRow() and addCell() for
    // each cell, written in one go.
    void addRow(qint64 key, const QByteArrayView *cells, qsizetype count);
    void reserve(qsizetype rows, qsizetype bytes);

    qsizetype size() const { return qsizetype(m_inPlace ? m_count : m_rows.size()); }
    bool isEmpty() const { return size() == 0; }

    // Reading; row and column must exist (a missing column reads as "").
    int cellCount(qsizetype row) const;
    QString cell(qsizetype row, int column) const;
    // The row's cells as views of their UTF-8 text where it is stored, valid until the rows change.
    using CellViews = QVarLengthArray<QByteArrayView, 32>;
    void cellViews(qsizetype row, CellViews &views) const;
    // The cell's first maxChars characters, followed by "…" when the cell holds more; only that
    // much of the cell is read.
    QString cellPrefix(qsizetype row, int column, qsizetype maxChars) const;
    QStringList cells(qsizetype row) const;
    qint64 key(qsizetype row) const { return m_keys.at(size_t(row)); }
    void setKey(qsizetype row, qint64 key) { m_keys.set(size_t(row), key); }
    quint64 checks(qsizetype row) const { return m_checks.at(size_t(row)); }
    void setChecks(qsizetype row, quint64 checks) { m_checks.set(size_t(row), checks); }

    // Changes to single rows; the text of a changed or removed row is dropped from the buffer
    // once it would make up half of it.
    void setCell(qsizetype row, int column, const QString &text);
    void insert(qsizetype row, const QStringList &cells, qint64 key);
    void remove(qsizetype row);
    void move(qsizetype from, qsizetype to);
    // Puts the rows in the given order: order[i] is the old position of the row that goes to i.
    void reorder(const std::vector<int> &order);
    void clear();
    // Gives back the room reserved beyond the rows, once a list is filled.
    void squeeze();

    // The bytes held, for measuring.
    qsizetype bufferBytes() const { return qsizetype(m_bytes.size()); }

private:
    // A row's place in the buffer, below 4 GB: four bytes a row.
    struct Row
    {
        quint32 offset;
    };
    static constexpr int kMaxCells = 0xFFFF;
    // The rows of a group laid back to back, of which only the first one's place is kept.
    static constexpr size_t kGroup = 16;

    // One value per row kept apart from the rows, so that only lists that use it pay for it:
    // the rows from size() on read as 0, and it stays empty while every value is 0.
    template <class T>
    class RowValues
    {
    public:
        T at(size_t row) const { return row < m_values.size() ? m_values[row] : T(); }
        void set(size_t row, T value)
        {
            if (row >= m_values.size()) {
                if (value == T())
                    return;
                m_values.resize(row + 1);
            }
            m_values[row] = value;
        }
        void insert(size_t row, T value)
        {
            if (row < m_values.size())
                m_values.insert(row, value);
            else
                set(row, value);
        }
        void erase(size_t row)
        {
            if (row < m_values.size())
                m_values.erase(row);
        }
        void reorder(const std::vector<int> &order)
        {
            if (m_values.empty())
                return;
            PlainArray<T> sorted;
            sorted.reserve(order.size());
            for (const int old : order)
                sorted.push_back(at(size_t(old)));
            m_values = std::move(sorted);
        }
        void squeeze() { m_values.squeeze(); }
        void clear() { m_values = {}; }

    private:
        PlainArray<T> m_values;
    };

    // A row with what is kept apart from it, for moving it.
    struct WholeRow
    {
        Row row;
        quint32 high;
        qint64 key;
        quint64 checks;
    };
    void swap(ListRows &other) noexcept;
    WholeRow take(size_t row);
    void put(size_t row, const WholeRow &whole);

    size_t offset(size_t row) const;
    void setOffset(size_t row, size_t offset);
    // Gives every row its own place, before a change that takes rows out of their order in the buffer.
    void placeEachRow();
    // Counts a row just written at the end of the buffer, starting at start.
    void appendPlace(size_t start);
    void appendLength(size_t length);
    void appendText(QByteArrayView utf8);
    void appendText(QStringView text);
    template <class Text>
    void addCellText(Text text);
    // The cell's text and length, or nullptr when the row has no such cell.
    const char *cellAt(size_t row, int column, size_t &length) const;
    size_t rowBytes(size_t row) const { return bytesAt(offset(row)); }
    // The bytes of the row that starts at this place of the buffer.
    size_t bytesAt(size_t place) const;
    // Writes a row of these cells at the end of the buffer; returns where it starts.
    size_t appendRow(const QStringList &cells);
    void dropGarbage();

    // While m_inPlace, rows lie back to back in list order: m_groupStarts holds the place of rows
    // 0, 16, 32 ..., and the last row read is remembered, so that reading rows in turn steps over
    // one row only. Otherwise m_rows holds each row's place.
    bool m_inPlace = true;
    size_t m_count = 0;
    PlainArray<quint64> m_groupStarts;
    mutable size_t m_lastRead = 0;
    mutable size_t m_lastReadPlace = 0;
    PlainArray<Row> m_rows;
    PlainArray<char> m_bytes;
    RowValues<quint32> m_high; // the row's place in the buffer from bit 32 on
    size_t m_building = 0;     // where the row that addCell() adds to starts
    RowValues<qint64> m_keys;
    RowValues<quint64> m_checks; // bit c: the check box of column c is set
    size_t m_garbage = 0;        // bytes of the buffer that no row uses any more
};
