/*
 * Stores list rows compactly: each row's cells lie back to back in one byte buffer, each as a
 * variable-length byte count followed by its UTF-8 bytes. A row records only where its first cell
 * starts and how many cells it has, and reading walks the cells from there. A changed row is never
 * edited in place: its new cells are appended at the end, and its old bytes are counted in
 * m_garbage until dropGarbage() copies the live rows into a fresh buffer.
 */
#include "platform/listrows.h"

namespace {

// Reads a length written by appendLength: seven bits a byte, lowest first.
size_t readLength(const char *&p)
{
    // Example: 300 arrives as 0xAC 0x02. The first byte gives 44 and its high bit says more
    // follows; the second adds 2 << 7 = 256, giving 300.
    size_t length = 0;
    int shift = 0;
    unsigned char byte;
    do {
        byte = static_cast<unsigned char>(*p++);
        length |= size_t(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return length;
}

// The first maxChars characters of a longer text and "…", never splitting a surrogate pair.
QString cutAt(const QString &text, qsizetype maxChars)
{
    qsizetype end = maxChars;
    // Only called with a text longer than maxChars. If the character before the cut is the first
    // half of a pair, the cut moves one earlier so the pair is dropped whole.
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}

} // namespace

void ListRows::appendLength(size_t length)
{
    while (length >= 0x80) {
        m_bytes.push_back(char((length & 0x7F) | 0x80));
        length >>= 7;
    }
    m_bytes.push_back(char(length));
}

void ListRows::addRow(qint64 key)
{
    Row row;
    row.offset = m_bytes.size();
    row.cells = 0;
    m_rows.push_back(row);
    m_keys.set(m_rows.size() - 1, key);
}

void ListRows::appendText(QByteArrayView utf8)
{
    appendLength(size_t(utf8.size()));
    m_bytes.append(utf8.data(), size_t(utf8.size()));
}

void ListRows::appendText(QStringView text)
{
    // Most cells are plain ASCII: those are written without a converted copy.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            appendText(QByteArrayView(text.toUtf8()));
            return;
        }
    }
    // Pure ASCII takes one byte per character, so the character count is also the byte count
    // written as the length.
    appendLength(size_t(text.size()));
    for (const QChar c : text)
        m_bytes.push_back(char(c.unicode()));
}

void ListRows::addCell(QByteArrayView utf8)
{
    // Appends to the last row only, so addRow() must come first and nothing else may write to the
    // buffer in between, because a row's cells must stay contiguous. Cells past kMaxCells are
    // dropped silently.
    Row &row = m_rows.back();
    if (row.cells == kMaxCells)
        return;
    appendText(utf8);
    ++row.cells;
}

void ListRows::addCell(QStringView text)
{
    Row &row = m_rows.back();
    if (row.cells == kMaxCells)
        return;
    appendText(text);
    ++row.cells;
}

void ListRows::reserve(qsizetype rows, qsizetype bytes)
{
    m_rows.reserve(size_t(rows));
    m_bytes.reserve(size_t(bytes));
}

void ListRows::squeeze()
{
    m_rows.squeeze();
    m_bytes.squeeze();
    m_keys.squeeze();
    m_checks.squeeze();
}

const char *ListRows::cellAt(const Row &row, int column, size_t &length) const
{
    const char *p = m_bytes.data() + row.offset;
    // There is no end test: callers keep column below the row's cell count, so the walk stops at
    // it.
    for (int c = 0;; ++c) {
        length = readLength(p);
        if (c == column)
            return p;
        p += length;
    }
}

QString ListRows::cell(qsizetype row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    if (column < 0 || column >= int(r.cells))
        return QString();
    size_t length = 0;
    const char *p = cellAt(r, column, length);
    return QString::fromUtf8(p, qsizetype(length));
}

QString ListRows::cellPrefix(qsizetype row, int column, qsizetype maxChars) const
{
    const Row &r = m_rows[size_t(row)];
    if (column < 0 || column >= int(r.cells))
        return QString();
    size_t length = 0;
    const char *p = cellAt(r, column, length);
    // maxChars characters take at most four bytes each: a longer cell is decoded only that far,
    // which always gives more than maxChars characters.
    const size_t limit = size_t(maxChars) * 4;
    if (length <= limit) {
        QString text = QString::fromUtf8(p, qsizetype(length));
        if (text.size() <= maxChars)
            return text;
        return cutAt(text, maxChars);
    }
    return cutAt(QString::fromUtf8(p, qsizetype(limit)), maxChars);
}

QStringList ListRows::cells(qsizetype row) const
{
    const Row &r = m_rows[size_t(row)];
    QStringList result;
    result.reserve(int(r.cells));
    const char *p = m_bytes.data() + r.offset;
    // Uses one pass over the row instead of cellAt() per column, which would rescan from the row
    // start each time.
    for (int c = 0; c < int(r.cells); ++c) {
        const size_t length = readLength(p);
        result.append(QString::fromUtf8(p, qsizetype(length)));
        p += length;
    }
    return result;
}

size_t ListRows::rowBytes(const Row &row) const
{
    if (row.cells == 0)
        return 0;
    size_t length = 0;
    const char *last = cellAt(row, int(row.cells) - 1, length);
    // Measures from the row's first length byte to the end of its last cell, so the length
    // prefixes are included.
    return size_t(last + length - (m_bytes.data() + row.offset));
}

// Writes the cells at the end of the buffer and points the row at them.
void ListRows::appendRow(const QStringList &cells, Row &row)
{
    row.offset = m_bytes.size();
    row.cells = 0;
    for (const QString &cell : cells) {
        if (row.cells == kMaxCells)
            break;
        appendText(QStringView(cell));
        ++row.cells;
    }
}

void ListRows::setCell(qsizetype row, int column, const QString &text)
{
    if (column < 0 || column >= kMaxCells)
        return;
    Row &r = m_rows[size_t(row)];
    // Example: a row with two cells and column 4 becomes five cells, with columns 2 and 3 empty.
    QStringList cells = this->cells(row);
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    // The old size is counted before the row points elsewhere. The copy keeps key and checks,
    // while appendRow() sets a new offset and count.
    m_garbage += rowBytes(r);
    Row changed = r;
    appendRow(cells, changed);
    m_rows[size_t(row)] = changed;
    dropGarbage();
}

void ListRows::insert(qsizetype row, const QStringList &cells, qint64 key)
{
    Row r;
    r.offset = 0;
    r.cells = 0;
    appendRow(cells, r);
    put(size_t(row), {r, key, 0});
}

ListRows::WholeRow ListRows::take(size_t row)
{
    const WholeRow taken{m_rows[row], m_keys.at(row), m_checks.at(row)};
    m_rows.erase(row);
    m_keys.erase(row);
    m_checks.erase(row);
    return taken;
}

void ListRows::put(size_t row, const WholeRow &whole)
{
    m_rows.insert(row, whole.row);
    m_keys.insert(row, whole.key);
    m_checks.insert(row, whole.checks);
}

void ListRows::remove(qsizetype row)
{
    m_garbage += rowBytes(take(size_t(row)).row);
    dropGarbage();
}

void ListRows::move(qsizetype from, qsizetype to)
{
    // The target position counts after the removal: with rows A B C, move(0, 2) gives B C A.
    put(size_t(to), take(size_t(from)));
}

void ListRows::reorder(const std::vector<int> &order)
{
    PlainArray<Row> sorted;
    sorted.reserve(order.size());
    for (const int old : order)
        sorted.push_back(m_rows[size_t(old)]);
    // The buffer stays as it is, because each row carries its own offset.
    m_rows = std::move(sorted);
    m_keys.reorder(order);
    m_checks.reorder(order);
}

void ListRows::clear()
{
    m_rows = {};
    m_bytes = {};
    m_keys.clear();
    m_checks.clear();
    m_garbage = 0;
}

void ListRows::dropGarbage()
{
    // Compacts only when at least 4096 bytes are unused and they make up half the buffer or more:
    // 5000 of 10000 compacts, 4000 of 10000 does not.
    if (m_garbage < 4096 || m_garbage * 2 < m_bytes.size())
        return;
    PlainArray<char> bytes;
    bytes.reserve(m_bytes.size() - m_garbage);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        const size_t length = rowBytes(r);
        const size_t offset = bytes.size();
        bytes.append(m_bytes.data() + r.offset, length);
        r.offset = offset;
    }
    m_bytes = std::move(bytes);
    m_garbage = 0;
}
