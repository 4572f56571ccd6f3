#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

// The rows of a list, kept compact: every row's cells are UTF-8 text laid one after another in
// one buffer (each cell after its length), and per row only its place in the buffer, its cell
// count, a 64-bit key and its check-box bits. Rows are built at the end with addRow() and
// addCell(), straight from a statement's text without a QString per cell; a cell becomes a
// QString only when it is read.
class ListRows
{
public:
    // Starts a new row at the end; the cells added next belong to it.
    void addRow(qint64 key = 0);
    void addCell(QByteArrayView utf8);
    void addCell(QStringView text);
    void reserve(qsizetype rows, qsizetype bytes);

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // Reading; row and column must exist (a missing column reads as "").
    int cellCount(qsizetype row) const { return int(m_rows[size_t(row)].cells); }
    QString cell(qsizetype row, int column) const;
    // The cell's first maxChars characters, followed by "…" when the cell holds more; only that
    // much of the cell is read.
    QString cellPrefix(qsizetype row, int column, qsizetype maxChars) const;
    QStringList cells(qsizetype row) const;
    qint64 key(qsizetype row) const { return m_rows[size_t(row)].key; }
    void setKey(qsizetype row, qint64 key) { m_rows[size_t(row)].key = key; }
    quint64 checks(qsizetype row) const { return m_rows[size_t(row)].checks; }
    void setChecks(qsizetype row, quint64 checks) { m_rows[size_t(row)].checks = checks; }

    // Changes to single rows; the text of a changed or removed row is dropped from the buffer
    // once it would make up half of it.
    void setCell(qsizetype row, int column, const QString &text);
    void insert(qsizetype row, const QStringList &cells, qint64 key);
    void remove(qsizetype row);
    void move(qsizetype from, qsizetype to);
    // Puts the rows in the given order: order[i] is the old position of the row that goes to i.
    void reorder(const std::vector<int> &order);
    void clear();

    // The bytes held, for measuring.
    qsizetype bufferBytes() const { return qsizetype(m_bytes.size()); }

private:
    struct Row
    {
        qint64 key = 0;
        quint64 checks = 0; // bit c: the check box of column c is set
        quint64 offset : 48;
        quint64 cells : 16;
    };
    static constexpr int kMaxCells = 0xFFFF;

    void appendLength(size_t length);
    void appendText(QByteArrayView utf8);
    void appendText(QStringView text);
    const char *cellAt(const Row &row, int column, size_t &length) const;
    size_t rowBytes(const Row &row) const;
    void appendRow(const QStringList &cells, Row &row);
    void dropGarbage();

    // A byte buffer grown with realloc: a large one is moved by remapping its pages instead of
    // being copied, so that growing it never holds the old and the new buffer at once.
    class Bytes
    {
    public:
        Bytes() = default;
        Bytes(const Bytes &other) { append(other.m_data, other.m_size); }
        Bytes(Bytes &&other) noexcept { swap(other); }
        Bytes &operator=(Bytes other) noexcept
        {
            swap(other);
            return *this;
        }
        ~Bytes() { std::free(m_data); }

        const char *data() const { return m_data; }
        size_t size() const { return m_size; }
        void push_back(char c)
        {
            if (m_size == m_capacity)
                grow(m_size + 1);
            m_data[m_size++] = c;
        }
        void append(const char *bytes, size_t count)
        {
            if (count == 0)
                return;
            if (m_size + count > m_capacity)
                grow(m_size + count);
            std::memcpy(m_data + m_size, bytes, count);
            m_size += count;
        }
        void reserve(size_t capacity)
        {
            if (capacity > m_capacity)
                setCapacity(capacity);
        }

    private:
        void swap(Bytes &other) noexcept
        {
            std::swap(m_data, other.m_data);
            std::swap(m_size, other.m_size);
            std::swap(m_capacity, other.m_capacity);
        }
        void grow(size_t needed) { setCapacity(std::max(needed, m_capacity + m_capacity / 2 + 256)); }
        void setCapacity(size_t capacity)
        {
            void *grown = std::realloc(m_data, capacity);
            if (!grown)
                throw std::bad_alloc();
            m_data = static_cast<char *>(grown);
            m_capacity = capacity;
        }

        char *m_data = nullptr;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

    std::vector<Row> m_rows;
    Bytes m_bytes;
    size_t m_garbage = 0; // bytes of the buffer that no row uses any more
};
