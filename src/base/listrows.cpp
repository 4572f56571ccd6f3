/*
 * Keeps rows of text cells in one byte buffer: each row is its cell count, then each cell's byte
 * length and UTF-8 bytes, every number written seven bits a byte. While rows are only added at the
 * end they lie back to back, and only each group's first row has its start stored; other rows are
 * reached by stepping over rows. Setting a cell, inserting before the end, removing, moving or
 * reordering first calls placeEachRow, which gives each row its own offset; only clear returns to
 * the back-to-back form. Keys and checks sit in arrays parallel to the rows, and the bytes of
 * rewritten or removed rows stay as garbage until dropGarbage compacts the buffer.
 */
#include "base/listrows.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Reads a length written by appendLength: seven bits a byte, lowest first.
size_t readLength(const char *&p)
{
    // Stops at the first byte without its high bit and leaves the caller's pointer just past it.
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
    // Example: maxChars 3 with a surrogate pair at positions 2 and 3 cuts at 2, dropping the pair
    // whole. The text must hold at least maxChars characters.
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}

} // namespace

// Writes a length in as few bytes as it takes: seven bits a byte, lowest first.
void ListRows::appendLength(size_t length)
{
    // Example: 300 is written as 0xAC, its low seven bits with the high bit marking more to come,
    // then 0x02.
    while (length >= 0x80) {
        m_bytes.push_back(char((length & 0x7F) | 0x80));
        length >>= 7;
    }
    m_bytes.push_back(char(length));
}

size_t ListRows::offset(size_t row) const
{
    if (!m_inPlace)
        return m_rows[row].offset | (size_t(m_high.at(row)) << 32);
    // From the last row read when it stands between the group's first row and this one.
    size_t at = row - row % kGroup;
    size_t place = m_groupStarts[row / kGroup];
    if (m_lastRead > at && m_lastRead <= row && m_lastRead < m_count) {
        at = m_lastRead;
        place = m_lastReadPlace;
    }
    for (; at < row; ++at)
        place += bytesAt(place);
    m_lastRead = row;
    m_lastReadPlace = place;
    return place;
}

void ListRows::swap(ListRows &other) noexcept
{
    std::swap(m_inPlace, other.m_inPlace);
    std::swap(m_count, other.m_count);
    std::swap(m_groupStarts, other.m_groupStarts);
    std::swap(m_lastRead, other.m_lastRead);
    std::swap(m_lastReadPlace, other.m_lastReadPlace);
    std::swap(m_rows, other.m_rows);
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_high, other.m_high);
    std::swap(m_building, other.m_building);
    std::swap(m_keys, other.m_keys);
    std::swap(m_checks, other.m_checks);
    std::swap(m_garbage, other.m_garbage);
}

void ListRows::setOffset(size_t row, size_t offset)
{
    m_rows[row].offset = quint32(offset);
    m_high.set(row, quint32(offset >> 32));
}

void ListRows::appendPlace(size_t start)
{
    if (m_inPlace) {
        if (m_count % kGroup == 0)
            m_groupStarts.push_back(start);
        ++m_count;
        return;
    }
    m_rows.push_back(Row());
    setOffset(m_rows.size() - 1, start);
}

void ListRows::placeEachRow()
{
    if (!m_inPlace)
        return;
    m_rows.reserve(m_count);
    size_t place = 0;
    for (size_t row = 0; row < m_count; ++row) {
        if (row % kGroup == 0)
            place = m_groupStarts[row / kGroup];
        m_rows.push_back(Row());
        setOffset(row, place);
        place += bytesAt(place);
    }
    m_groupStarts = {};
    m_count = 0;
    m_inPlace = false;
}

void ListRows::addRow(qint64 key)
{
    // An empty row with cell count 0; m_building marks it as the row that addCell appends to.
    m_building = m_bytes.size();
    appendPlace(m_building);
    m_keys.set(size_t(size()) - 1, key);
    appendLength(0);
}

void ListRows::addRow(qint64 key, const QByteArrayView *cells, qsizetype count)
{
    count = std::min<qsizetype>(count, kMaxCells);
    // The row is laid out apart, then copied to the end of the buffer at once.
    QVarLengthArray<char, 1024> row;
    const auto length = [&row](size_t value) {
        while (value >= 0x80) {
            row.append(char((value & 0x7F) | 0x80));
            value >>= 7;
        }
        row.append(char(value));
    };
    length(size_t(count));
    for (qsizetype c = 0; c < count; ++c) {
        length(size_t(cells[c].size()));
        row.append(cells[c].data(), cells[c].size());
    }
    m_building = m_bytes.size();
    appendPlace(m_building);
    m_keys.set(size_t(size()) - 1, key);
    m_bytes.append(row.constData(), size_t(row.size()));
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
        // Below 0x80 each UTF-16 unit is one UTF-8 byte, so the length is text.size(); a single
        // wider character sends the whole text through toUtf8.
        if (c.unicode() >= 0x80) {
            appendText(QByteArrayView(text.toUtf8()));
            return;
        }
    }
    appendLength(size_t(text.size()));
    for (const QChar c : text)
        m_bytes.push_back(char(c.unicode()));
}

template <class Text>
void ListRows::addCellText(Text text)
{
    // The row's cell count leads its text, in one byte below 128 cells and in more from then on:
    // the row is the last text in the buffer, so only its own bytes move to make room.
    const char *start = m_bytes.data() + m_building;
    // start and p are used only before appendText, which may move the buffer; the data pointer is
    // taken again afterwards.
    const char *p = start;
    const size_t cells = readLength(p);
    // A row already at kMaxCells takes no more cells; the text is dropped.
    if (cells >= size_t(kMaxCells))
        return;
    const size_t width = size_t(p - start);
    // Example: going from 127 to 128 cells widens the count from one byte to two; since the count
    // grows by one, it widens by at most one byte.
    const size_t newWidth = cells + 1 < 0x80 ? 1 : cells + 1 < 0x4000 ? 2 : 3;
    appendText(text);
    // One byte is added at the end, and everything after the old count, the new text included,
    // shifts right to make room.
    if (newWidth > width) {
        m_bytes.push_back(0);
        char *data = m_bytes.data();
        std::memmove(data + m_building + newWidth, data + m_building + width, m_bytes.size() - 1 - m_building - width);
    }
    char *q = m_bytes.data() + m_building;
    size_t count = cells + 1;
    // 128 is written 0x80 0x01: seven bits a byte, the high bit on each byte but the last.
    for (size_t i = 0; i < newWidth; ++i, count >>= 7)
        q[i] = char((count & 0x7F) | (i + 1 < newWidth ? 0x80 : 0));
}

void ListRows::addCell(QByteArrayView utf8)
{
    addCellText(utf8);
}

void ListRows::addCell(QStringView text)
{
    addCellText(text);
}

void ListRows::reserve(qsizetype rows, qsizetype bytes)
{
    if (m_inPlace)
        m_groupStarts.reserve((size_t(rows) + kGroup - 1) / kGroup);
    else
        m_rows.reserve(size_t(rows));
    m_bytes.reserve(size_t(bytes));
}

void ListRows::squeeze()
{
    m_groupStarts.squeeze();
    m_rows.squeeze();
    m_bytes.squeeze();
    m_high.squeeze();
    m_keys.squeeze();
    m_checks.squeeze();
}

int ListRows::cellCount(qsizetype row) const
{
    const char *p = m_bytes.data() + offset(size_t(row));
    return int(readLength(p));
}

const char *ListRows::cellAt(size_t row, int column, size_t &length) const
{
    const char *p = m_bytes.data() + offset(row);
    const size_t cells = readLength(p);
    // A column outside the row gives nullptr, so the loop below always reaches column.
    if (column < 0 || size_t(column) >= cells)
        return nullptr;
    for (int c = 0;; ++c) {
        length = readLength(p);
        if (c == column)
            return p;
        p += length;
    }
}

QString ListRows::cell(qsizetype row, int column) const
{
    size_t length = 0;
    const char *p = cellAt(size_t(row), column, length);
    return p ? QString::fromUtf8(p, qsizetype(length)) : QString();
}

void ListRows::cellViews(qsizetype row, CellViews &views) const
{
    const char *p = m_bytes.data() + offset(size_t(row));
    const size_t cells = readLength(p);
    views.resize(qsizetype(cells));
    for (size_t c = 0; c < cells; ++c) {
        const size_t length = readLength(p);
        views[qsizetype(c)] = QByteArrayView(p, qsizetype(length));
        p += length;
    }
}

QString ListRows::cellPrefix(qsizetype row, int column, qsizetype maxChars) const
{
    size_t length = 0;
    const char *p = cellAt(size_t(row), column, length);
    if (!p)
        return QString();
    // maxChars characters take at most four bytes each: a longer cell is decoded only that far,
    // which always gives more than maxChars characters.
    const size_t limit = size_t(maxChars) * 4;
    if (length <= limit) {
        QString text = QString::fromUtf8(p, qsizetype(length));
        if (text.size() <= maxChars)
            return text;
        return cutAt(text, maxChars);
    }
    // The cell is longer than the limit, so the ellipsis is always added.
    return cutAt(QString::fromUtf8(p, qsizetype(limit)), maxChars);
}

QStringList ListRows::cells(qsizetype row) const
{
    const char *p = m_bytes.data() + offset(size_t(row));
    const size_t cells = readLength(p);
    QStringList result;
    result.reserve(qsizetype(cells));
    for (size_t c = 0; c < cells; ++c) {
        const size_t length = readLength(p);
        result.append(QString::fromUtf8(p, qsizetype(length)));
        p += length;
    }
    return result;
}

size_t ListRows::bytesAt(size_t place) const
{
    const char *start = m_bytes.data() + place;
    const char *p = start;
    const size_t cells = readLength(p);
    // Since C++17 the right side of += is evaluated first, so the length is added after readLength
    // has moved p past the length's own bytes.
    for (size_t c = 0; c < cells; ++c)
        p += readLength(p);
    return size_t(p - start);
}

size_t ListRows::appendRow(const QStringList &cells)
{
    const size_t start = m_bytes.size();
    const qsizetype count = std::min<qsizetype>(cells.size(), kMaxCells);
    appendLength(size_t(count));
    for (qsizetype c = 0; c < count; ++c)
        appendText(QStringView(cells.at(c)));
    return start;
}

void ListRows::setCell(qsizetype row, int column, const QString &text)
{
    if (column < 0 || column >= kMaxCells)
        return;
    placeEachRow();
    QStringList cells = this->cells(row);
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    // Counted before setOffset points the row at its rewritten copy, which goes at the end of the
    // buffer with missing columns padded empty.
    m_garbage += rowBytes(size_t(row));
    setOffset(size_t(row), appendRow(cells));
    dropGarbage();
}

void ListRows::insert(qsizetype row, const QStringList &cells, qint64 key)
{
    // A row added at the end keeps the rows back to back.
    if (m_inPlace && size_t(row) == m_count) {
        m_building = appendRow(cells);
        appendPlace(m_building);
        m_keys.set(size_t(row), key);
        return;
    }
    placeEachRow();
    const size_t start = appendRow(cells);
    // The row's bytes still go to the end of the buffer; only its entry, with checks 0, goes in at
    // the index.
    put(size_t(row), {Row{quint32(start)}, quint32(start >> 32), key, 0});
}

ListRows::WholeRow ListRows::take(size_t row)
{
    const WholeRow taken{m_rows[row], m_high.at(row), m_keys.at(row), m_checks.at(row)};
    m_rows.erase(row);
    m_high.erase(row);
    m_keys.erase(row);
    m_checks.erase(row);
    return taken;
}

void ListRows::put(size_t row, const WholeRow &whole)
{
    m_rows.insert(row, whole.row);
    m_high.insert(row, whole.high);
    m_keys.insert(row, whole.key);
    m_checks.insert(row, whole.checks);
}

void ListRows::remove(qsizetype row)
{
    placeEachRow();
    m_garbage += rowBytes(size_t(row));
    take(size_t(row));
    dropGarbage();
}

void ListRows::move(qsizetype from, qsizetype to)
{
    placeEachRow();
    // to counts after the row is taken out: moving 0 to 2 in A B C D gives B C A D.
    put(size_t(to), take(size_t(from)));
}

void ListRows::reorder(const std::vector<int> &order)
{
    placeEachRow();
    PlainArray<Row> sorted;
    sorted.reserve(order.size());
    // order[i] is the old index of new row i: {2, 0, 1} turns A B C into C A B; the bytes
    // themselves stay put.
    for (const int old : order)
        sorted.push_back(m_rows[size_t(old)]);
    m_rows = std::move(sorted);
    m_high.reorder(order);
    m_keys.reorder(order);
    m_checks.reorder(order);
}

void ListRows::clear()
{
    m_inPlace = true;
    m_count = 0;
    m_groupStarts = {};
    m_lastRead = 0;
    m_lastReadPlace = 0;
    m_rows = {};
    m_bytes = {};
    m_high.clear();
    m_keys.clear();
    m_checks.clear();
    m_garbage = 0;
    m_building = 0;
}

void ListRows::dropGarbage()
{
    // Compacts only when garbage reaches 4096 bytes and half the buffer: in 10000 bytes, 5000 of
    // garbage compacts and 4000 does not.
    if (m_garbage < 4096 || m_garbage * 2 < m_bytes.size())
        return;
    PlainArray<char> bytes;
    bytes.reserve(m_bytes.size() - m_garbage);
    // Each row's offset is read from the old buffer before setOffset changes it; the rows end back
    // to back in row order but keep offsets of their own.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const size_t length = rowBytes(row);
        const size_t start = bytes.size();
        bytes.append(m_bytes.data() + offset(row), length);
        setOffset(row, start);
    }
    m_bytes = std::move(bytes);
    m_garbage = 0;
}
